// A run stopped by a signal: the temporary files and folders it removes and
// the outside program it stops before it ends by that signal.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace drim {

// While it lives: SIGINT, SIGTERM and SIGHUP (each unless it was ignored
// when the program started, as under nohup) stop the running outside
// program, remove every armed temporary path and end the program by the same
// signal; SIGXFSZ is ignored, so that a file-size limit fails the write with
// its error. The signals are held on the thread that makes it: the thread
// that does the work calls takeStopSignals(), so that the handler only ever
// interrupts the thread that arms and disarms.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  sigset_t oldMask_;
};

// Lets the calling thread receive the stop signals.
void takeStopSignals();

// The stop signals held on this thread while it lives, so that a path made
// within is armed before a stop can come.
class StopHeld {
 public:
  StopHeld();
  ~StopHeld();
  StopHeld(const StopHeld&) = delete;
  StopHeld& operator=(const StopHeld&) = delete;
  const sigset_t& before() const { return old_; }  // the mask without the hold

 private:
  sigset_t old_;
};

// A temporary file, or a folder with all it holds, that a stop removes while
// this is armed. Arm it within a StopHeld right after making the path.
class StopRemoves {
 public:
  enum class Kind { File, Folder };
  StopRemoves() = default;
  ~StopRemoves() { disarm(); }
  StopRemoves(const StopRemoves&) = delete;
  StopRemoves& operator=(const StopRemoves&) = delete;
  void arm(const std::string& path, Kind kind);
  void disarm();

 private:
  int slot_ = -1;
};

// The outside program running while this lives (started within a StopHeld):
// a stop passes its signal on to it, or to its process group when it leads
// one, gives it a moment to end, then kills it. If this ends while the
// program was not waited for, the program is killed and waited for.
class StopsWithUs {
 public:
  StopsWithUs(pid_t pid, bool group);
  ~StopsWithUs();
  StopsWithUs(const StopsWithUs&) = delete;
  StopsWithUs& operator=(const StopsWithUs&) = delete;
  // Waits for the program; its exit status, 128 + N after signal N, -1 when lost.
  int wait();

 private:
  pid_t pid_;
  bool group_;
  bool waited_ = false;
};

// Signals whose handling a started program gets back to the default
// (SIGXFSZ, ignored here).
sigset_t signalsToDefault();

}  // namespace drim
