#include "fep/remote.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "store/fd.h"

namespace fep {

namespace {

// The tools answer with a digit, an engine name or the list of engines; more than this is no
// answer worth keeping.
constexpr size_t kOutputKept = 4096;

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// Owns the spawn attributes and file actions so that every way out releases them.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// One read from the non-blocking pipe; true when it brought bytes. End of file or an error
// closes our side of the matter (open becomes false).
bool ReadSome(int fd, std::string& output, bool& open) {
  char buf[256];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) {
    open = false;
    return false;
  }
  // Read on past the kept bytes, so a chatty tool never blocks on a full pipe.
  size_t room = kOutputKept - std::min(kOutputKept, output.size());
  output.append(buf, std::min(room, static_cast<size_t>(n)));
  return true;
}

}  // namespace

std::string FindOnPath(std::string_view path_list, std::string_view name) {
  size_t start = 0;
  while (start <= path_list.size()) {
    size_t colon = path_list.find(':', start);
    if (colon == std::string_view::npos) colon = path_list.size();
    std::string_view entry = path_list.substr(start, colon - start);
    start = colon + 1;
    if (entry.empty() || entry.front() != '/') continue;
    std::string candidate(entry);
    if (candidate.back() != '/') candidate += '/';
    candidate += name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return "";
}

namespace {

// Starts program with the fixed arguments in a process group of its own: standard input and
// error on /dev/null, standard output on out_fd (or /dev/null when it is -1). The result of
// posix_spawn.
int Spawn(const std::string& program, const std::vector<std::string>& args, int out_fd,
          pid_t& pid) {
  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  if (out_fd >= 0)
    posix_spawn_file_actions_adddup2(&setup.actions, out_fd, 1);
  else
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
  // Whatever a library of ours opened without close-on-exec (the terminal, the database)
  // stays ours.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

  // A process group of its own, so that a kill reaches whatever the tool started; signals the
  // program ignores or blocks are given back their defaults.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP, SIGCHLD})
    sigaddset(&defaults, sig);
  posix_spawnattr_setflags(&setup.attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&setup.attr, 0);
  posix_spawnattr_setsigmask(&setup.attr, &none);
  posix_spawnattr_setsigdefault(&setup.attr, &defaults);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
}

}  // namespace

RunResult RunBriefly(const std::string& program, const std::vector<std::string>& args,
                     bool capture, std::chrono::milliseconds limit) {
  RunResult result;
  int ends[2] = {-1, -1};
  if (capture && ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return result;
  const store::Fd out(ends[0]);
  pid_t pid = -1;
  int rc;
  {
    // Our copy of the write end lives only until the child has its own: the pipe must read as
    // ended once the child and whatever it started are gone.
    const store::Fd child_out(ends[1]);
    rc = Spawn(program, args, child_out.get(), pid);
  }
  if (rc != 0) return result;
  result.started = true;

  // Waits on the child's pidfd and its output together; without pidfds (an old kernel, a
  // sandbox) the wait falls back to short naps.
  const store::Fd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  bool out_open = capture;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) {
      result.finished = true;
      if (done == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
      break;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;

    pollfd fds[2];
    nfds_t n = 0;
    if (pidfd.get() >= 0) fds[n++] = {pidfd.get(), POLLIN, 0};
    if (out_open) fds[n++] = {out.get(), POLLIN, 0};
    int wait_ms = static_cast<int>(left.count());
    if (pidfd.get() < 0) wait_ms = std::min(wait_ms, 5);
    if (::poll(fds, n, wait_ms) < 0 && errno != EINTR) break;
    if (out_open) ReadSome(out.get(), result.output, out_open);
  }

  if (!result.finished) {
    ::kill(-pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  // What the tool wrote just before it ended is still in the pipe. Only what is there is
  // read: something the tool left running may hold the pipe open.
  while (out_open && ReadSome(out.get(), result.output, out_open)) {
  }
  return result;
}

}  // namespace fep
