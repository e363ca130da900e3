#include "exchange/csv_commands.h"

#include <optional>
#include <string>
#include <vector>

#include "browse/build_dish_list.h"
#include "browse/list_view.h"
#include "exchange/import_lists.h"
#include "session/taken_files.h"
#include "store/csv_table.h"
#include "store/files.h"
#include "store/typed_name.h"
#include "text/sjis.h"
#include "text/text.h"
#include "tui/window.h"

namespace exchange {
namespace {

using text::sjis::Sj;

constexpr int kRow = 24;
constexpr int kFieldPlaces = 12;  // a longer name scrolls within them

// Asks for the file in the prompt box under the command's request on the message line. `typed`
// holds the name as typed (blank-padded), offered again at the next prompt; nullopt
// after ESC or a name of blanks only. A name with bytes no file name may hold is refused and
// asked again.
std::optional<TypedFile> AskFile(session::Program& p, std::string& typed, const char8_t* request) {
  for (;;) {
    p.msg.ShowMessage(Sj(request), kRow, p.palette.slot[7], p.palette.slot[4]);
    const std::string got = tui::PromptBox(p.windows, 10, 30, 20, kFieldPlaces, store::kTypedNameBytes, typed,
                                           Sj(u8"ﾌｧｲﾙ名"), Sj(u8"ESC:戻る"));
    p.msg.ClearTextLines(kRow, kRow);
    p.con.ShowCursor(false);
    if (got.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    typed = got;

    // The offered "MIZORAN.CSV " names MIZORAN.CSV: the blanks that pad the field, and any
    // typed before the name, are no part of it.
    TypedFile file;
    file.name = text::Trim(got);
    if (!store::IsCleanName(file.name)) {
      p.msg.Acknowledge(Sj(u8"ファイル名に使えない文字があります."), kRow);
      continue;
    }
    // "~/" is the home folder, as a shell has it: a file saved in Downloads is reached
    // without typing the whole path.
    const std::string expanded = store::ExpandHome(file.name);
    if (!store::FitsOnDisk(expanded)) {
      p.msg.Acknowledge(Sj(u8"名前が長すぎます."), kRow);
      continue;
    }
    file.path = store::HostPath(expanded);
    return file;
  }
}

// Where a command ends: rows 1 to 24 cleared; the menu that ran the command draws its bar.
void ClearSubScreen(session::Program& p) { p.msg.ClearLines(1, kRow); }

}  // namespace

session::Outcome ImportCsv(session::Program& p) {
  p.msg.SubScreenTitle(Sj(u8"ＣＳＶ入力"));
  // After a file that brought nothing in, its name is offered again, to be mended rather than
  // typed anew.
  std::string typed = p.import_name.empty() ? "MIZORAN.CSV " : p.import_name;
  bool accepted = false;
  for (;;) {
    const std::optional<TypedFile> file =
        AskFile(p, typed, u8"11入力するファイル名を入力してください.");
    if (!file) break;
    const store::FileKind kind = store::KindOf(file->path);
    if (kind == store::FileKind::kMissing) {
      p.msg.Acknowledge(Sj(u8"そのファイルはありません."), kRow);
      continue;
    }
    if (kind != store::FileKind::kRegular) {
      p.msg.Acknowledge(file->name + Sj(u8" はファイルではありません."), kRow);
      continue;
    }
    p.msg.ShowWait(Sj(u8"入力中"), kRow);
    // Read a piece at a time: a file of thousands of dishes is never held whole.
    store::FileSource source(file->path);
    if (!source.status().ok()) {
      p.msg.Acknowledge(source.status().message(), kRow);
      continue;
    }
    const store::CsvImport imported = store::ImportCsv(*p.table, source, session::kDishLimit);
    p.msg.ShowWait("", kRow);
    if (!imported.status.ok()) {
      p.msg.Acknowledge(imported.status.message(), kRow);
      break;
    }
    if (imported.unread_after_end) p.msg.Acknowledge(Sj(u8"1A の後ろは読みませんでした."), kRow);
    AfterImport(p, imported);
    p.record_count = p.table->Count();
    browse::ListImported(p, kRow, imported.dishes);
    accepted = true;
    break;
  }
  p.import_name = accepted ? "" : typed;
  ClearSubScreen(p);
  browse::LastPage(p);
  return session::Outcome::kRedrawFrame;
}

std::optional<TypedFile> AskOutputFile(session::Program& p, std::string& typed, const char8_t* request) {
  for (;;) {
    const std::optional<TypedFile> file = AskFile(p, typed, request);
    if (!file) return std::nullopt;
    // Text written over a file of the ledger (the dishes, the configuration, a master list)
    // would destroy it, whatever name leads to it.
    if (const auto taken = session::TakenAs(p, file->path)) {
      p.msg.Acknowledge(store::NamedMessage(file->name, session::RefusalOf(*taken)), kRow);
      continue;
    }
    const store::FileKind kind = store::KindOf(file->path);
    if (kind == store::FileKind::kFolder || kind == store::FileKind::kOther) {
      p.msg.Acknowledge(store::NamedMessage(file->name, Sj(u8" はファイルではありません.")), kRow);
      continue;
    }
    const store::Status writable = store::RefuseWriteProtected(file->name, file->path);
    if (!writable.ok()) {
      p.msg.Acknowledge(writable.message(), kRow);
      continue;
    }
    if (kind == store::FileKind::kRegular &&
        !p.msg.AskYesNo(Sj(u8"上書きしてもいいですか."), kRow)) {
      continue;
    }
    return file;
  }
}

bool WriteOutputFile(session::Program& p, const TypedFile& file, std::string_view content) {
  return WriteOutputFile(p, file, [&](const store::PieceWriter& write) { write(content); });
}

bool WriteOutputFile(session::Program& p, const TypedFile& file, const store::Producer& produce) {
  const store::Status written = store::ReplaceFile(file.path, produce);
  p.msg.ShowWait("", kRow);
  if (!written.ok()) p.msg.Acknowledge(written.message(), kRow);
  return written.ok();
}

session::Outcome ExportCsv(session::Program& p) {
  p.msg.SubScreenTitle(Sj(u8"ＣＳＶ出力"));
  if (p.table->Count() == 0 || p.list.empty()) {
    p.msg.Acknowledge(Sj(u8"データがありません."), kRow);
  } else {
    std::string typed = "MIZORAN.CSV ";
    if (const std::optional<TypedFile> file =
            AskOutputFile(p, typed, u8"11出力するファイル名を入力してください.")) {
      p.msg.ShowWait(Sj(u8"出力中"), kRow);
      // Written as it is read: the file of thousands of dishes is never held whole.
      store::CsvExport exported;
      const bool written = WriteOutputFile(p, *file, [&](const store::PieceWriter& write) {
        exported = store::ExportCsv(*p.table, p.list.numbers(), write);
      });
      if (written && exported.unfaithful > 0) {
        p.msg.Acknowledge(std::to_string(exported.unfaithful) +
                              Sj(u8"件の献立は改行か 1A を含むため元どおりには読み戻せません."),
                          kRow);
      }
    }
  }
  ClearSubScreen(p);
  browse::DrawListRows(p);
  return session::Outcome::kRedrawFrame;
}

}  // namespace exchange
