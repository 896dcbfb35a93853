// Starting outside programs with argument lists (never a shell), and
// private temporary directories for their working files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/Stop.h"

namespace drim {

// Where a started program runs: in our process group, or leading one of its
// own (outside provers, which may start programs of their own: a stop of
// the run reaches them all).
enum class ProcessGroup { Ours, Own };

// The path of the executable regular file named name on the search path
// (PATH, else the system's default), as a program started by its name is
// found; none when there is none.
std::optional<std::string> findOnPath(const std::string& name);

// Runs argv[0] found on the search path with stdin from /dev/null, stderr
// inherited and stdout sent to the open file outFd (-1 keeps our own
// stdout); waits for it. Gives the exit status (128 + N for signal N), or -1
// when it could not be started. Never throws for the program's own failure.
int runProgram(const std::vector<std::string>& argv, int outFd = -1, ProcessGroup group = ProcessGroup::Ours);

// Runs argv as runProgram does, its stdout passed on to our standard output
// as it comes, so that a write that fails there is ours to report.
int relayProgram(const std::vector<std::string>& argv, ProcessGroup group = ProcessGroup::Ours);

// Runs argv with empty stdin and gives its whole stdout; ends the run when
// it cannot be started or exits non-zero, with the lines of advice after the
// message in the latter case.
std::string readProgram(const std::vector<std::string>& argv, std::vector<std::string> advice = {});

// A fresh private directory, removed with its contents when this ends or a
// stop ends the run.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  StopRemoves removes_;
};

}  // namespace drim
