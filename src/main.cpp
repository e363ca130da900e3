// bansan: the command line, the choice of console, and the one place where errors end the run.
#include <csignal>
#include <iostream>
#include <new>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/program.h"
#include "app/run.h"
#include "ems/ems.h"
#include "store/dish_table.h"
#include "store/files.h"
#include "store/run_lock.h"
#include "tui/script.h"
#include "tui/script_console.h"
#include "text/sjis.h"
#include "tui/terminal_console.h"
#include "text/text.h"

namespace {

constexpr const char* kUsage =
    "使い方: bansan [DBFILE]\n"
    "        bansan --script KEYS [--clock \"YYYY-MM-DD HH:MM:SS\"] [--colours] [DBFILE]\n"
    "        bansan --help | --version\n"
    "\n"
    "晩餐帳簿: 献立の一覧・入力・検索を端末で行います. いまのフォルダの MIZORAN.CFG を読み,\n"
    "DBFILE (省略時は設定の MIZORANFILE, 既定 MIZORAN.MIZ) の献立データベースを開きます.\n"
    "  --script KEYS  端末を使わず KEYS のキー操作を実行し, 画面を標準出力に書きます\n"
    "  --clock TIME   スクリプトの時計を固定します (<TICK n> で進みます)\n"
    "  --colours      スナップショットに色を加えます\n";

struct Options {
  std::optional<std::string> script_file;
  std::optional<std::string> clock;
  bool colours = false;
  std::optional<std::string> db_file;
};

int UsageError(const std::string& why) {
  std::cerr << "bansan: " << why << "\n" << kUsage;
  return 2;
}

// A key script of this size is a mistake (a device that never ends, a wrong file).
constexpr size_t kMaxScript = size_t{1} << 30;

// Output that could not be written (a full disk, a closed pipe) is a failure of the run: the
// snapshots a test compares are missing.
int Finish(int status) {
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << "bansan: 標準出力に書き込めません\n";
  return status != 0 ? status : 1;
}

// The options of the command line, or the exit status when they end the run at once
// (--help, --version, a mistake).
std::optional<int> ReadOptions(const std::vector<std::string>& args, Options& opt) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return Finish(0);
    }
    if (a == "--version") {
      std::cout << "bansan " << BANSAN_VERSION << "\n";
      return Finish(0);
    }
    if (a == "--script" || a == "--clock") {
      if (i + 1 >= args.size()) return UsageError(a + " には値が必要です");
      (a == "--script" ? opt.script_file : opt.clock) = args[++i];
    } else if (a == "--colours") {
      opt.colours = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "--") {
      return UsageError("不明なオプション " + a);
    } else {
      if (a == "--") {
        if (++i >= args.size()) break;
      }
      if (opt.db_file) return UsageError("データファイルは一つだけ指定できます");
      opt.db_file = args[i];
    }
  }
  if (!opt.script_file && (opt.clock || opt.colours))
    return UsageError("--clock と --colours は --script と一緒に使います");
  return std::nullopt;
}

// The database named on the command line in Shift-JIS, as a configuration line would hold
// it, or the exit status of a name that cannot be one.
std::optional<int> ReadDbArgument(const Options& opt, std::optional<std::string>& db_argument) {
  if (!opt.db_file) return std::nullopt;
  db_argument = text::sjis::FromUtf8(*opt.db_file);
  if (!db_argument) return UsageError(*opt.db_file + ": シフトJISで表せない文字を含む名前です");
  // A line end in the name would add a line to the configuration, a NUL cut the name short.
  if (!text::Trim(*db_argument).empty()) {
    if (store::Status name = store::CheckName(*db_argument); !name.ok())
      return UsageError(text::sjis::ToUtf8(name.message()));
  }
  return std::nullopt;
}

// The key script and its clock, checked whole before anything runs, or the exit status of
// one that cannot be run.
std::optional<int> ReadScript(const Options& opt, std::optional<tui::ScriptText>& script_text,
                              std::optional<tui::DateTime>& clock) {
  if (!opt.script_file) return std::nullopt;
  std::string text;
  // A pipe is a fine source of keys; a folder is not.
  if (store::Status read = store::ReadFile(*opt.script_file, text, kMaxScript, true); !read.ok()) {
    std::cerr << "bansan: " << text::sjis::ToUtf8(read.message()) << "\n";
    return 2;
  }
  std::string error;
  if (!tui::CheckScript(text, error)) {
    std::cerr << "bansan: " << *opt.script_file << ": " << error << "\n";
    return 2;
  }
  script_text.emplace(std::move(text));
  if (opt.clock) {
    clock = tui::ParseDateTime(*opt.clock);
    if (!clock) return UsageError("--clock は \"YYYY-MM-DD HH:MM:SS\" の形で指定します");
  }
  return std::nullopt;
}

// The run itself, on the terminal or (with a script) on the script console, with the folder
// locked; the one place where the store's, the arrays' and the input's errors end it.
int RunProgram(std::optional<tui::ScriptText> script_text, std::optional<tui::DateTime> clock, bool colours,
               const std::optional<std::string>& db_argument) {
  int status = 0;
  store::RunLock folder_lock;  // held until the process ends
  std::string exit_error;
  try {
    app::LockFolder(folder_lock);
    std::unique_ptr<tui::Console> console;
    tui::ScriptConsole* script = nullptr;
    if (script_text) {
      auto s = std::make_unique<tui::ScriptConsole>(std::move(*script_text), clock, colours, std::cout);
      script = s.get();
      console = std::move(s);
    } else {
      console = std::make_unique<tui::TerminalConsole>();
    }
    {
      session::Program program(*console);
      app::Run(program, db_argument);
      status = program.exit_status;
      exit_error = program.exit_error;
    }
    if (script) script->Finish();
  } catch (const tui::InputEnded& ended) {
    status = ended.exit_status;
  } catch (const store::InUse& e) {
    // Another run has this folder or database; nothing was written.
    std::cerr << "bansan: " << e.what() << "\n";
    status = 1;
  } catch (const store::StoreError& e) {
    std::cerr << "bansan: " << e.file() << ": " << e.reason() << "\n";
    status = 1;
  } catch (const ems::EmsError& e) {
    // As the arrays have always ended a run: an empty line, then the message.
    std::cerr << "\n" << e.what() << "\n";
    status = 1;
  }
  // Said once the terminal is back, as the screen that showed it is gone.
  if (!exit_error.empty()) std::cerr << "bansan: " << exit_error << "\n";
  return Finish(status);
}

int Main(int argc, char** argv) {
  Options opt;
  if (const auto ended = ReadOptions(std::vector<std::string>(argv + 1, argv + argc), opt)) return *ended;
  std::optional<std::string> db_argument;
  if (const auto ended = ReadDbArgument(opt, db_argument)) return *ended;
  std::optional<tui::ScriptText> script_text;
  std::optional<tui::DateTime> clock;
  if (const auto ended = ReadScript(opt, script_text, clock)) return *ended;
  return RunProgram(std::move(script_text), clock, opt.colours, db_argument);
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit must fail like a full disk (the old file stays, the user
  // is told), not end the program on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  // Every failure ends here with a message, also one while the script is read or checked.
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "bansan: メモリが足りません\n";
  } catch (const std::exception& e) {
    std::cerr << "bansan: " << e.what() << "\n";
  }
  return 1;
}
