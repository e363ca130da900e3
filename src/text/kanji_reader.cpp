#include "text/kanji_reader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

extern "C" {
#include <libkakasi.h>
}

namespace text {

namespace {

constexpr char kInstalledWords[] = "/usr/share/kakasi/kanwadict";
constexpr char kInstalledVariants[] = "/usr/share/kakasi/itaijidict";
constexpr char kDictionaryStart[] = "KAKASI";

// The library is loaded with the dictionary, at the first find that reads a kanji: a run that
// never does so maps none of it. Its functions, each found by its own name.
struct Functions {
  decltype(&::kakasi_getopt_argv) getopt_argv = nullptr;
  decltype(&::kakasi_do) convert = nullptr;
  decltype(&::kakasi_free) free = nullptr;
};

// The functions, or nothing when the library cannot be loaded (a broken install).
std::optional<Functions> LoadLibrary() {
  void* handle = ::dlopen(BANSAN_KAKASI_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return std::nullopt;
  Functions f;
  f.getopt_argv = reinterpret_cast<decltype(f.getopt_argv)>(::dlsym(handle, "kakasi_getopt_argv"));
  f.convert = reinterpret_cast<decltype(f.convert)>(::dlsym(handle, "kakasi_do"));
  f.free = reinterpret_cast<decltype(f.free)>(::dlsym(handle, "kakasi_free"));
  if (f.getopt_argv == nullptr || f.convert == nullptr || f.free == nullptr) return std::nullopt;
  return f;  // loaded for the rest of the run
}

class Library final : public KanjiSource {
 public:
  std::optional<std::string> Read(std::string_view run) override {
    if (state_ == State::kUntried) Open();
    if (state_ != State::kOpen) return std::nullopt;
    Quiet();
    in_.assign(run);  // the library wants a C string it may write to
    char* out = lib_.convert(in_.data());
    if (out == nullptr) return std::string(run);
    std::string reading(out);
    lib_.free(out);
    return reading;
  }

  void Done() override { Loud(); }

 private:
  enum class State { kUntried, kOpen, kMissing };

  void Open() {
    state_ = State::kMissing;
    const KanjiDictionaryPaths paths = KanjiDictionaryPath();
    dictionary_ = OpenKanjiWords(paths.words);
    const int variants = OpenKanjiVariants(paths.variants);
    if (dictionary_ < 0 || variants < 0) {
      if (variants >= 0) ::close(variants);
      return;
    }
    const std::optional<Functions> lib = LoadLibrary();
    if (!lib) {
      ::close(variants);
      return;
    }
    lib_ = *lib;
    // The library opens its files by the names in these variables. It gets names of the
    // descriptors checked here, so it opens those very files whatever becomes of the paths
    // in the meantime.
    const Variable words{"KANWADICTPATH", FileOf(dictionary_, paths.words)};
    const Variable variant{"ITAIJIDICTPATH", FileOf(variants, paths.variants)};
    char program[] = "bansan", in[] = "-isjis", out[] = "-osjis", kanji[] = "-JH", every[] = "-p";
    char* argv[] = {program, in, out, kanji, every, nullptr};
    Quiet();
    const int status = lib_.getopt_argv(5, argv);
    // The first reading opens the table of variant kanji.
    char probe[] = "\x88\x9F";  // 亜
    lib_.free(lib_.convert(probe));
    ::close(variants);
    if (status == 0) state_ = State::kOpen;
  }

  // The name of a descriptor as a path, where /proc gives one; else the path itself.
  static std::string FileOf(int fd, const std::string& path) {
    const std::string name = "/dev/fd/" + std::to_string(fd);
    const int probe = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (probe < 0) return path;
    ::close(probe);
    return name;
  }

  // An environment variable set for as long as the library opens its files, then given back
  // what it was, for the programs the run starts (the input method's tool).
  class Variable {
   public:
    Variable(const char* name, const std::string& value) : name_(name) {
      if (const char* before = std::getenv(name); before != nullptr) before_ = before;
      setenv(name, value.c_str(), 1);
    }
    ~Variable() {
      if (before_) {
        setenv(name_, before_->c_str(), 1);
      } else {
        unsetenv(name_);
      }
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

   private:
    const char* name_;
    std::optional<std::string> before_;
  };

  // The library prints its complaints (a missing table of variant kanji, among others) on the
  // standard streams, which are the terminal the screen is drawn on. While it works they
  // point at the dictionary, which is open for reading only, so every write fails.
  void Quiet() {
    if (quiet_) return;
    std::fflush(stdout);
    std::fflush(stderr);
    saved_out_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    saved_err_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    dup2(dictionary_, STDOUT_FILENO);
    dup2(dictionary_, STDERR_FILENO);
    quiet_ = true;
  }

  void Loud() {
    if (!quiet_) return;
    // Whatever the library left in the buffers cannot be written; the streams forget it.
    std::fflush(stdout);
    std::fflush(stderr);
    for (auto [fd, saved] : {std::pair{STDOUT_FILENO, saved_out_}, std::pair{STDERR_FILENO, saved_err_}}) {
      if (saved >= 0) {
        dup2(saved, fd);
        ::close(saved);
      } else {
        ::close(fd);  // it was closed before
      }
    }
    std::clearerr(stdout);
    std::clearerr(stderr);
    quiet_ = false;
  }

  State state_ = State::kUntried;
  Functions lib_;
  std::string in_;
  int dictionary_ = -1;  // open for the rest of the run
  bool quiet_ = false;
  int saved_out_ = -1, saved_err_ = -1;
};

}  // namespace

KanjiDictionaryPaths KanjiDictionaryPath() {
  auto named = [](const char* first, const char* second, const char* installed) -> std::string {
    for (const char* name : {first, second})
      if (const char* value = std::getenv(name); value != nullptr) return value;
    return installed;
  };
  return {named("KANWADICTPATH", "KANWADICT", kInstalledWords),
          named("ITAIJIDICTPATH", "ITAIJIDICT", kInstalledVariants)};
}

namespace {

// Opens a regular file read-only, and when start is not empty only one that begins with it.
int OpenRegular(const std::string& path, std::string_view start) {
  // Not blocking: a FIFO of that name would otherwise wait here for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st {};
  std::string head(start.size(), '\0');
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()) || head != start) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int OpenKanjiWords(const std::string& path) { return OpenRegular(path, kDictionaryStart); }

int OpenKanjiVariants(const std::string& path) { return OpenRegular(path, ""); }

KanjiSource& KanjiLibrary() {
  static Library library;
  return library;
}

}  // namespace text
