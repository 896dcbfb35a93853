// A stopped run: a fixed table of temporary paths and the running outside
// program, read by the handler with async-signal-safe calls only.
#include "io/Stop.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>

#include "model/Types.h"

namespace drim {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A run holds a few temporary paths at a time: an answer being written, a
// working folder and the file being written into it.
constexpr int kSlots = 16;

enum : int { kFree = 0, kFile = 1, kFolder = 2 };

struct Slot {
  volatile std::sig_atomic_t kind;
  char path[PATH_MAX];
};

Slot slots[kSlots];

volatile std::sig_atomic_t childPid = 0;
volatile std::sig_atomic_t childGroup = 0;

// What the handlers replace, put back when StopSignals ends.
struct sigaction previous[std::size(kStopSignals)];
bool handled[std::size(kStopSignals)];
struct sigaction previousXfsz;
volatile std::sig_atomic_t xfszChanged = 0;

sigset_t stopSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kStopSignals) sigaddset(&set, s);
  return set;
}

void pause10ms() {
  timespec t{0, 10'000'000};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// The program gets the signal first and two seconds to end by itself (a
// prover removing its own files), then it and all it started are killed.
void stopChild(int sig) {
  const pid_t pid = childPid;
  if (pid <= 0) return;
  const pid_t target = childGroup ? -pid : pid;
  ::kill(target, sig);
  int status;
  bool ended = false;
  for (int i = 0; i < 200 && !ended; ++i) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    ended = r == pid || (r < 0 && errno != EINTR);
    if (!ended) pause10ms();
  }
  // A group outlives its leader while what it started runs; an ended
  // program's own number may already be another's.
  if (!ended || childGroup) ::kill(target, SIGKILL);
  while (!ended && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Removes what the folder holds (a working folder holds files, perhaps an
// empty folder that a prover left), then itself.
void removeFolder(const char* path) {
  const int dfd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dfd >= 0) {
    alignas(dirent64) char buf[4096];
    // Removing while reading may skip names: read again until a pass finds none.
    for (int pass = 0; pass < 8; ++pass) {
      bool removed = false;
      ::lseek(dfd, 0, SEEK_SET);
      for (;;) {
        const ssize_t n = ::getdents64(dfd, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t off = 0; off < n;) {
          const auto* e = reinterpret_cast<const dirent64*>(buf + off);
          off += e->d_reclen;
          const char* name = e->d_name;
          if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
          if (::unlinkat(dfd, name, 0) == 0 || ::unlinkat(dfd, name, AT_REMOVEDIR) == 0) removed = true;
        }
      }
      if (!removed) break;
    }
    ::close(dfd);
  }
  ::rmdir(path);
}

extern "C" void onStop(int sig) {
  stopChild(sig);
  for (Slot& s : slots) {
    const int kind = s.kind;
    std::atomic_signal_fence(std::memory_order_acquire);
    if (kind == kFile)
      ::unlink(s.path);
    else if (kind == kFolder)
      removeFolder(s.path);
  }
  // End by the same signal, as without the handler: the caller sees 128 + N.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(sig, &dfl, nullptr);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  ::raise(sig);
  ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
  ::_exit(128 + sig);
}

}  // namespace

StopSignals::StopSignals() {
  struct sigaction sa {};
  sa.sa_handler = onStop;
  sa.sa_mask = stopSet();
  for (size_t i = 0; i < std::size(kStopSignals); ++i) {
    ::sigaction(kStopSignals[i], nullptr, &previous[i]);
    // An ignored signal stays ignored (nohup, a script's background job).
    handled[i] = previous[i].sa_handler != SIG_IGN;
    if (handled[i]) ::sigaction(kStopSignals[i], &sa, nullptr);
  }
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ign, &previousXfsz);
  xfszChanged = previousXfsz.sa_handler != SIG_IGN;
  const sigset_t set = stopSet();
  ::pthread_sigmask(SIG_BLOCK, &set, &oldMask_);
}

StopSignals::~StopSignals() {
  for (size_t i = 0; i < std::size(kStopSignals); ++i)
    if (handled[i]) ::sigaction(kStopSignals[i], &previous[i], nullptr);
  ::sigaction(SIGXFSZ, &previousXfsz, nullptr);
  xfszChanged = 0;
  ::pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

void takeStopSignals() {
  const sigset_t set = stopSet();
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

StopHeld::StopHeld() {
  const sigset_t set = stopSet();
  ::pthread_sigmask(SIG_BLOCK, &set, &old_);
}

StopHeld::~StopHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void StopRemoves::arm(const std::string& path, Kind kind) {
  disarm();
  DRIM_ASSERT(path.size() < PATH_MAX, "temporary path too long: " + path);
  for (int i = 0; i < kSlots; ++i)
    if (slots[i].kind == kFree) {
      std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
      std::atomic_signal_fence(std::memory_order_release);
      slots[i].kind = kind == Kind::File ? kFile : kFolder;
      slot_ = i;
      return;
    }
  DRIM_ASSERT(false, "more than " + std::to_string(kSlots) + " temporary paths at once");
}

void StopRemoves::disarm() {
  if (slot_ < 0) return;
  slots[slot_].kind = kFree;
  slot_ = -1;
}

StopsWithUs::StopsWithUs(pid_t pid, bool group) : pid_(pid), group_(group) {
  childGroup = group;
  childPid = pid;
}

StopsWithUs::~StopsWithUs() {
  if (!waited_) {
    ::kill(group_ ? -pid_ : pid_, SIGKILL);
    wait();
  }
}

int StopsWithUs::wait() {
  int status = 0;
  pid_t r;
  while ((r = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  waited_ = true;
  childPid = 0;
  if (r < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

sigset_t signalsToDefault() {
  sigset_t set;
  sigemptyset(&set);
  if (xfszChanged) sigaddset(&set, SIGXFSZ);
  return set;
}

}  // namespace drim
