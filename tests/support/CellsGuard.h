// A scoped guard of the three process-wide cells, so that a test that sets
// the log mode, fills the termination log or steps the counter leaves them
// as it found them.
#pragma once

#include <string>
#include <vector>

#include "model/Cells.h"

namespace drim::test {

class CellsGuard {
 public:
  CellsGuard();                   // saves the log mode, the termination log and the counter
  explicit CellsGuard(LogMode m);  // saves them, then sets the log mode m
  ~CellsGuard();                  // restores all three
  CellsGuard(const CellsGuard&) = delete;
  CellsGuard& operator=(const CellsGuard&) = delete;

 private:
  LogMode mode_;
  std::vector<std::string> log_;  // oldest first
  int counter_;
};

}  // namespace drim::test
