// The outside program ends with us.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "io/Stop.h"

using namespace drim;

namespace {

// Whether the process runs (a zombie has ended).
bool runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto paren = line.rfind(')');
  return paren != std::string::npos && line.compare(paren + 2, 1, "Z") != 0;
}

}  // namespace

// A program left unwaited (the run ended by an error while it ran) is killed
// and waited for, with what it started in its process group.
TEST(Stop, UnwaitedProgramEndsWithUs) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setpgid(0, 0);
    const pid_t started = ::fork();
    if (started == 0) ::pause();
    (void)!::write(fds[1], &started, sizeof started);
    ::pause();
    ::_exit(0);
  }
  ::setpgid(pid, pid);
  pid_t started = 0;
  ASSERT_EQ(::read(fds[0], &started, sizeof started), static_cast<ssize_t>(sizeof started));
  ::close(fds[0]);
  ::close(fds[1]);
  ASSERT_TRUE(runs(started));
  { const StopsWithUs running(pid, true); }
  EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  for (int i = 0; i < 100 && runs(started); ++i) ::usleep(10000);
  EXPECT_FALSE(runs(started));
}
