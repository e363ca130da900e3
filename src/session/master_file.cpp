#include "session/master_file.h"

#include "session/taken_files.h"
#include "store/files.h"
#include "store/typed_name.h"
#include "text/sjis.h"

namespace session {

store::Status LoadMaster(const Program& p, const std::string& file, store::MasterKind kind,
                         store::MasterList& list) {
  auto refuse = [&](store::Status why) {
    list = store::MasterList(kind);
    list.unusable = true;
    return why;
  };
  // A NUL would end the name early and a lone lead byte become '?': the list would be
  // read from, and made as, another file than the one its name shows.
  if (store::Status named = store::CheckName(file); !named.ok()) return refuse(named);
  if (TakenAs(p, store::HostPath(file), {Taken::kConfiguration}))
    return refuse(store::Status::Error(file + text::sjis::Sj(u8" は環境設定ファイルです. 一覧には使えません")));
  return store::LoadMasterList(file, kind, list);
}

}  // namespace session
