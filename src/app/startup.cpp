#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/menu_bar.h"
#include "app/run.h"
#include "app/settings_screen.h"
#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "fep/fep.h"
#include "session/taken_files.h"
#include "store/files.h"
#include "store/typed_name.h"
#include "text/sjis.h"
#include "text/text.h"

namespace app {

using text::sjis::Sj;

namespace {

// Opens the dish table named by the settings, creating the database when no file of that name
// exists. Everything that is not a dish database file the program may use is refused here,
// before anything is written.
void OpenDishTable(Program& p) {
  const std::string& name = p.settings.mizoran_file;
  const std::string shown = text::sjis::ToUtf8(name);
  // The command line's name is checked before start-up; a name here comes from the file.
  if (store::Status checked = store::CheckName(name); !checked.ok()) {
    throw store::StoreError(config::kConfigFile, text::sjis::ToUtf8(checked.message()));
  }
  const std::string path = store::HostPath(name);
  // The exit writes the configuration by way of MIZORAN.CFB: a database under either name
  // would be overwritten, its dishes lost. A master list saved under the database's name
  // would replace every dish by its lines.
  using session::Taken;
  switch (session::TakenAs(p, path, {Taken::kConfiguration, Taken::kJanruList, Taken::kBookList,
                                     Taken::kZairyouList})
              .value_or(Taken::kOpenDatabase)) {
    case Taken::kConfiguration:
      throw store::StoreError(shown, "設定ファイルの名前です. 献立データベースには使えません");
    case Taken::kJanruList:
      throw store::StoreError(shown, "JANRUFILE の一覧ファイルと同じファイルです");
    case Taken::kBookList:
      throw store::StoreError(shown, "BOOKFILE の一覧ファイルと同じファイルです");
    case Taken::kZairyouList:
      throw store::StoreError(shown, "ZAIRYOUFILE の一覧ファイルと同じファイルです");
    default:
      break;
  }
  switch (store::KindOf(path)) {
    case store::FileKind::kMissing:
      store::DishTable::Create(path);
      break;
    case store::FileKind::kRegular:
      break;
    case store::FileKind::kFolder:
      throw store::StoreError(shown, "フォルダです. 献立データベースのファイル名を指定してください");
    case store::FileKind::kOther:
      throw store::StoreError(shown, "通常のファイルではありません");
  }
  // Before SQLite first opens the file, so a second run never reads or recovers it under
  // the first. A database made just now is already safe from a run in this folder.
  p.table_lock.Take(path, false, text::sjis::ToUtf8(p.settings.shown_file));
  p.table = std::make_unique<store::DishTable>(path);
  p.record_count = p.table->Count();
}

// The folder of the configuration (the current one) by its own name, as a user knows it.
std::string FolderName() {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) return ".";
  const std::string name = here.filename().string();
  return name.empty() ? here.string() : name;
}

}  // namespace

void LockFolder(store::RunLock& lock) { lock.Take(".", true, FolderName()); }

void StartUp(Program& p, const std::optional<std::string>& db_argument) {
  p.title = Sj(u8"『晩餐帳簿』 v1.00  for PC-9801");
  p.header = Sj(u8"  Num.         献立            ｼﾞｬﾝﾙ          ﾌﾞｯｸ        Page Tim ｶﾛﾘｰ  最終   ");

  p.con.Init();
  p.msg.ShowMessage("11" + p.title, 1, 0, 7);
  p.msg.ShowMessage(Sj(u8"11》起動処理中《 "), 3, 7, 0);
  p.con.Flush();

  // Temporary files of writes that a killed run left here. This must run once the folder's
  // lock is held: a second run must never take the files of one that is writing.
  store::RemoveStaleTemporaryFiles(".");
  p.fep.limit = fep::ToolLimit(std::getenv("BANSAN_FEP_TIMEOUT"));
  if (store::Status read = config::Read(p.settings); !read.ok()) {
    p.msg.Acknowledge(read.message(), 24);
    p.settings.keep_file = true;
  }
  // The argument names the dish database as a MIZORANFILE line would (trimmed, upper-cased),
  // whether or not the file has such a line. It reaches the file only once the database has
  // opened: a name refused at start-up must not stick for the runs after.
  const std::string argument = db_argument ? text::UpperSjis(text::Trim(*db_argument)) : "";
  if (!argument.empty()) p.settings.mizoran_file = p.settings.shown_file = argument;
  p.windows.Reset();
  SetColourSlots(p);

  OpenDishTable(p);
  if (!argument.empty() && !p.settings.keep_file) {
    p.settings.set_keys |= config::KeyBit(0);
    if (store::Status written = config::Write(p.settings); !written.ok()) {
      p.msg.Acknowledge(written.message(), 24);
    }
  }
  p.conditions = store::Conditions{};
  // Its notice (and the acknowledgement of a list cut at the limit) must be seen on a terminal
  // that leaves out row 25.
  browse::BuildDishList(p, p.con.ShownRows());

  p.con.Init();
  p.menu = session::MenuState{};
  DrawMenuBar(p);
  p.list.FirstPage();
  browse::DrawListRows(p);

  // Keys typed while start-up worked are thrown away; but where it asked for one (a notice
  // to acknowledge), the keys after the answer were typed for the list, and act.
  if (!p.con.waited_for_key()) {
    while (!p.con.PollKey().empty()) {
    }
  }
  p.con.StartInput();
}

session::Outcome ExitCommand(Program& p) {
  if (!p.msg.AskYesNo(Sj(u8"終了してもいいですか."), 24)) return session::Outcome::kRedrawFrame;
  p.msg.ShowWait(Sj(u8"終了処理中"), 24);
  p.table.reset();
  if (!p.settings.keep_file) {
    if (store::Status written = config::Write(p.settings); !written.ok()) {
      p.msg.Acknowledge(written.message(), 24);
      p.exit_status = 1;
      p.exit_error = text::sjis::ToUtf8(written.message());
    }
  }
  p.con.Colour(7);
  p.con.ClearScreen();
  return session::Outcome::kQuit;
}

}  // namespace app
