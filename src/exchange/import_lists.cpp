#include "exchange/import_lists.h"

#include <array>

#include "edit/master_learning.h"
#include "edit/master_select.h"
#include "session/master_file.h"
#include "text/sjis.h"
#include "text/text.h"

namespace exchange {
namespace {

using text::sjis::Sj;

constexpr int kRow = 24;
// What row 24 shows beside "[RET:確認] ", and beside " RET:はい ESC:いいえ".
constexpr size_t kNoticeRoom = 69, kQuestionRoom = 60;

// One master list and the texts of the new dishes it lacks.
struct NewEntries {
  edit::Master master;
  const char8_t* name;
  store::MasterList list;
  std::vector<std::string> missing;
};

void OfferForLists(session::Program& p, const store::CsvImport& imported) {
  const std::array<std::pair<edit::Master, const std::vector<std::string>*>, 3> used = {
      {{edit::Master::kJanru, &imported.janru}, {edit::Master::kBook, &imported.book},
       {edit::Master::kZairyou, &imported.zairyou}}};
  static const char8_t* const kNames[] = {u8"ジャンル", u8"ブック", u8"材料"};
  std::vector<NewEntries> kinds;
  for (size_t i = 0; i < used.size(); ++i) {
    const auto& [m, texts] = used[i];
    if (texts->empty()) continue;
    NewEntries k{m, kNames[i], store::MasterList(edit::KindOf(m)), {}};
    // A list that cannot be read is said and left alone.
    const store::Status loaded = session::LoadMaster(p, edit::FileOf(p, m), edit::KindOf(m), k.list);
    if (!loaded.ok()) p.msg.Acknowledge(loaded.message(), kRow);
    if (!loaded.ok() || k.list.unusable) continue;
    k.missing = edit::MissingEntries(k.list.entries, *texts);
    if (!k.missing.empty()) kinds.push_back(std::move(k));
  }
  if (kinds.empty()) return;

  std::string counts;
  for (const NewEntries& k : kinds) {
    if (!counts.empty()) counts += ", ";
    counts += Sj(k.name) + " " + std::to_string(k.missing.size());
  }
  std::string question = Sj(u8"新しい") + counts + Sj(u8" を一覧に加えますか.");
  if (question.size() > kQuestionRoom) question = counts + Sj(u8" を一覧に加えますか.");
  if (!p.msg.AskYesNo(question, kRow)) return;

  std::vector<std::string> full;  // "材料 5 件" for each list that had no room for some
  for (NewEntries& k : kinds) {
    int no_room = 0;
    // Saved as every list is: through a link, and made again on the file as it is now when
    // someone changed it meanwhile.
    edit::SaveChanged(p, edit::FileOf(p, k.master), k.list, [&](store::MasterList& l) {
      no_room = edit::AppendMissing(l.entries, static_cast<size_t>(l.capacity), k.missing);
    });
    if (no_room > 0) full.push_back(Sj(k.name) + " " + std::to_string(no_room) + Sj(u8" 件"));
  }
  for (const std::string& notice : FullListsNotices(full)) p.msg.Acknowledge(notice, kRow);
}

}  // namespace

std::vector<std::string> FullListsNotices(const std::vector<std::string>& kinds) {
  if (kinds.empty()) return {};
  const std::string& tail = Sj(u8"は一覧がいっぱいのため加えませんでした.");
  std::string all;
  for (const std::string& k : kinds) all += (all.empty() ? "" : ", ") + k;
  if (all.size() + tail.size() <= kNoticeRoom) return {all + tail};
  std::vector<std::string> each;
  for (const std::string& k : kinds) each.push_back(k + tail);
  return each;
}

std::string UnusedColumnsNotice(const std::vector<std::string>& names) {
  const std::string& ellipsis = Sj(u8"…");
  std::string out = Sj(u8"使わなかった列: ");
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string next = (i > 0 ? ", " : "") + names[i];
    const bool last = i + 1 == names.size();
    // The last name needs room for its period, any other for what ends a cut list.
    if (out.size() + next.size() + (last ? 1 : 2 + ellipsis.size()) <= kNoticeRoom) {
      out += next;
      continue;
    }
    if (i == 0) {
      out += text::CutWhole(names[0], static_cast<int>(kNoticeRoom - out.size() - ellipsis.size()));
    } else {
      out += ", ";
    }
    return out + ellipsis;
  }
  return out + ".";
}

void AfterImport(session::Program& p, const store::CsvImport& imported) {
  if (!imported.unused_columns.empty()) p.msg.Acknowledge(UnusedColumnsNotice(imported.unused_columns), kRow);
  if (imported.cut_ingredients > 0)
    p.msg.Acknowledge(std::to_string(imported.cut_ingredients) +
                          Sj(u8"件の献立は材料が 6 つを超えたため 7 つ目から入れていません."),
                      kRow);
  OfferForLists(p, imported);
}

}  // namespace exchange
