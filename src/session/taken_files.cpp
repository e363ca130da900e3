/*
 * Gathers the host paths of the files the program depends on and tells whether a given path is one
 * of them. Both TakenAs forms search the ledger that TakenFiles builds anew from the settings and
 * the open table on each call, so a changed setting counts at once. RefusalOf turns the kind found
 * into the text for the message.
 */
#include "session/taken_files.h"

#include <algorithm>

#include "config/config.h"
#include "store/files.h"
#include "store/typed_name.h"
#include "text/sjis.h"

namespace session {

std::vector<TakenFile> TakenFiles(const Program& p) {
  const config::Settings& s = p.settings;
  std::vector<TakenFile> files;
  // Order decides the answer: when the next database is the very file now open, the search meets
  // this entry first and reports kOpenDatabase.
  if (p.table) files.push_back({Taken::kOpenDatabase, p.table->path()});
  files.push_back({Taken::kNextDatabase, store::HostPath(s.mizoran_file)});
  files.push_back({Taken::kConfiguration, store::HostPath(config::kConfigFile)});
  files.push_back({Taken::kConfiguration, store::HostPath(config::kConfigTemp)});
  files.push_back({Taken::kJanruList, store::HostPath(s.janru_file)});
  files.push_back({Taken::kBookList, store::HostPath(s.book_file)});
  files.push_back({Taken::kZairyouList, store::HostPath(s.zairyou_file)});
  return files;
}

std::optional<Taken> TakenAs(const Program& p, const std::string& host_path,
                             std::initializer_list<Taken> which) {
  auto asked = [&](Taken t) { return std::find(which.begin(), which.end(), t) != which.end(); };
  for (const TakenFile& f : TakenFiles(p)) {
    // Kinds not asked for are skipped before paths are compared, so a file listed under two kinds
    // is still found under the asked one.
    if (!asked(f.what)) continue;
    if (store::SameFile(host_path, f.path)) return f.what;
    if (f.what == Taken::kConfiguration && config::IsConfigurationFile(host_path)) return f.what;
  }
  return std::nullopt;
}

std::optional<Taken> TakenAs(const Program& p, const std::string& host_path) {
  return TakenAs(p, host_path,
                 {Taken::kOpenDatabase, Taken::kNextDatabase, Taken::kConfiguration, Taken::kJanruList,
                  Taken::kBookList, Taken::kZairyouList});
}

const std::string& RefusalOf(Taken what) {
  using text::sjis::Sj;
  switch (what) {
    case Taken::kOpenDatabase: return Sj(u8" は使用中の献立データファイルです.");
    case Taken::kNextDatabase: return Sj(u8" は次に開く献立データファイルです.");
    case Taken::kConfiguration: return Sj(u8" は環境設定ファイルです.");
    case Taken::kJanruList: return Sj(u8" はジャンルの一覧ファイルです.");
    case Taken::kBookList: return Sj(u8" はブックの一覧ファイルです.");
    case Taken::kZairyouList: break;
  }
  return Sj(u8" は材料の一覧ファイルです.");
}

}  // namespace session
