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
#include <utility>

#include "io/NotedError.h"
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

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

namespace {

// Starts argv[0] from the search path with stdin from /dev/null (a program
// that reads its input must not take the caller's stream) and stdout on
// outFd (-1: ours). Gives the process, or the error of starting it.
std::pair<pid_t, int> spawn(const std::vector<std::string>& argv, int outFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  auto args = cArgs(argv);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return {rc == 0 ? pid : -1, rc};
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

int runProgram(const std::vector<std::string>& argv, int outFd) {
  if (outFd < 0) std::cout.flush();  // its output comes after what we printed
  const pid_t pid = spawn(argv, outFd).first;
  return pid < 0 ? -1 : waitFor(pid);
}

int relayProgram(const std::vector<std::string>& argv) {
  std::cout.flush();
  const auto [in, out] = makePipe();
  const pid_t pid = spawn(argv, out).first;
  ::close(out);
  // A failed write of ours is kept by the stream and reported later; the
  // program's output is still read to its end, so that it never blocks.
  drainPipe(in, [](const char* p, size_t n) { std::cout.write(p, static_cast<std::streamsize>(n)); });
  return pid < 0 ? -1 : waitFor(pid);
}

std::string readProgram(const std::vector<std::string>& argv, std::vector<std::string> advice) {
  const auto [in, out] = makePipe();
  const auto [pid, rc] = spawn(argv, out);
  ::close(out);
  if (pid < 0) {
    ::close(in);
    throw Error(argv[0] + ": cannot be started: " + std::strerror(rc));
  }
  std::string text;
  drainPipe(in, [&text](const char* p, size_t n) { text.append(p, n); });
  const int status = waitFor(pid);
  if (status != 0)
    throw NotedError(argv[0] + ": failed with exit status " + std::to_string(status), {}, std::move(advice));
  return text;
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/drim.XXXXXX";
  if (!mkdtemp(templ.data()))
    throw Error("cannot make a temporary directory: " + std::string(std::strerror(errno)));
  path_ = templ;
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
