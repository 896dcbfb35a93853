// Outside programs and working files.
#include "driver/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "model/Types.h"

// The parent's environment, handed unchanged to every spawned program.
extern char** environ;

namespace drim {

namespace {

// Pointers into argv's strings, ended by nullptr as posix_spawnp needs; they are valid only while
// argv lives unchanged.
std::vector<char*> cArgs(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  out.reserve(argv.size() + 1);
  for (const auto& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// Waits through EINTR; gives the exit status, or 128 plus the signal number when killed (137 for
// signal 9), or -1 when waitpid fails.
int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace

// With outFile, the child's stdout is created or truncated on it; the other streams are inherited.
// -1 means the spawn call failed.
int runProgram(const std::vector<std::string>& argv, const std::string& outFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  auto args = cArgs(argv);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  return waitFor(pid);
}

std::string readProgram(const std::vector<std::string>& argv) {
  int fds[2];
  if (pipe(fds) != 0) throw Error("pipe: " + std::string(std::strerror(errno)));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stdin comes from /dev/null so the child never waits for input; the pipe's write end becomes
  // its stdout, and both original ends are closed in the child.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  auto args = cArgs(argv);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must close before reading, or read would never see end of file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw Error(argv[0] + ": cannot be started: " + std::strerror(rc));
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  close(fds[0]);
  int status = waitFor(pid);
  // Any nonzero status, including 128+N for a signal, ends the run, discarding the output read.
  if (status != 0)
    throw Error(argv[0] + ": failed with exit status " + std::to_string(status));
  return out;
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/drim.XXXXXX";
  // mkdtemp fills in the XXXXXX and creates the directory; path_ then names it for the destructor.
  if (!mkdtemp(templ.data()))
    throw Error("cannot make a temporary directory: " + std::string(std::strerror(errno)));
  path_ = templ;
}

TempDir::~TempDir() {
  // The outcome of removing is ignored; out of memory, the folder stays.
  try {
    std::error_code ec;
    // The error_code overload reports failure without throwing.
    std::filesystem::remove_all(path_, ec);
  } catch (...) {
  }
}

}  // namespace drim
