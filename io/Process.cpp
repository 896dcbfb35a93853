// Outside programs and working files.
#include "io/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>

#include "io/NotedError.h"
#include "io/Stop.h"
#include "model/Types.h"

extern char** environ;

namespace drim {

namespace {

std::vector<char*> cArgs(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  out.reserve(argv.size() + 1);
  for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// A started program (none when it could not start: error tells why).
struct Started {
  std::unique_ptr<StopsWithUs> program;
  int error = 0;
  int wait() { return program ? program->wait() : -1; }
};

// Starts argv[0] from the search path with stdin from /dev/null (a program
// that reads its input must not take the caller's stream) and stdout on
// outFd (-1: ours), in a process group of its own when asked, so that a stop
// reaches all that it starts.
Started spawn(const std::vector<std::string>& argv, int outFd, ProcessGroup group) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  const StopHeld hold;
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  const sigset_t defaults = signalsToDefault();
  posix_spawnattr_setsigmask(&attr, &hold.before());
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (group == ProcessGroup::Own) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);
  auto args = cArgs(argv);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  Started out;
  if (rc == 0)
    out.program = std::make_unique<StopsWithUs>(pid, group == ProcessGroup::Own);
  else
    out.error = rc;
  return out;
}

// A pipe whose ends are closed in started programs (but the one given as
// their stdout).
std::pair<int, int> makePipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw Error("pipe: " + std::string(std::strerror(errno)));
  return {fds[0], fds[1]};
}

// Hands every chunk that the pipe gives to take, up to its end.
template <class F>
void drainPipe(int fd, F&& take) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0)
      take(buf, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR)
      break;
  }
  ::close(fd);
}

}  // namespace

std::optional<std::string> findOnPath(const std::string& name) {
  if (name.empty()) return std::nullopt;
  auto runnable = [](const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
  };
  if (name.find('/') != std::string::npos)
    return runnable(name) ? std::optional<std::string>(name) : std::nullopt;
  std::string path;
  if (const char* p = std::getenv("PATH")) {
    path = p;
  } else {
    path.resize(::confstr(_CS_PATH, nullptr, 0));
    ::confstr(_CS_PATH, path.data(), path.size());
    path.resize(path.find('\0') == std::string::npos ? path.size() : path.find('\0'));
  }
  for (size_t from = 0;;) {
    const size_t colon = path.find(':', from);
    std::string dir = path.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
    if (dir.empty()) dir = ".";  // an empty entry is the working folder
    const std::string candidate = dir + "/" + name;
    if (runnable(candidate)) return candidate;
    if (colon == std::string::npos) return std::nullopt;
    from = colon + 1;
  }
}

int runProgram(const std::vector<std::string>& argv, int outFd, ProcessGroup group) {
  if (outFd < 0) std::cout.flush();  // its output comes after what we printed
  return spawn(argv, outFd, group).wait();
}

int relayProgram(const std::vector<std::string>& argv, ProcessGroup group) {
  std::cout.flush();
  const auto [in, out] = makePipe();
  Started started = spawn(argv, out, group);
  ::close(out);
  // A failed write of ours is kept by the stream and reported later; the
  // program's output is still read to its end, so that it never blocks.
  drainPipe(in, [](const char* p, size_t n) { std::cout.write(p, static_cast<std::streamsize>(n)); });
  return started.wait();
}

std::string readProgram(const std::vector<std::string>& argv, std::vector<std::string> advice) {
  const auto [in, out] = makePipe();
  Started started = spawn(argv, out, ProcessGroup::Ours);
  ::close(out);
  if (!started.program) {
    ::close(in);
    throw Error(argv[0] + ": cannot be started: " + std::strerror(started.error));
  }
  std::string text;
  drainPipe(in, [&text](const char* p, size_t n) { text.append(p, n); });
  const int status = started.wait();
  if (status != 0)
    throw NotedError(argv[0] + ": failed with exit status " + std::to_string(status), {}, std::move(advice));
  return text;
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/drim.XXXXXX";
  const StopHeld hold;
  if (!mkdtemp(templ.data()))
    throw Error("cannot make a temporary directory: " + std::string(std::strerror(errno)));
  path_ = templ;
  removes_.arm(path_, StopRemoves::Kind::Folder);
}

TempDir::~TempDir() {
  // The outcome of removing is ignored; out of memory, the folder stays.
  try {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  } catch (...) {
  }
}

}  // namespace drim
