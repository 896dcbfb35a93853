/*
 * Takes the log mode, a copy of the termination log's entries and the name counter's value at
 * construction and writes all three back in the destructor.
 */
#include "tests/support/CellsGuard.h"

namespace drim::test {

CellsGuard::CellsGuard()
    : mode_(currentAnalysis().mode), log_(currentAnalysis().log.entries()), counter_(threadNames().value()) {}

// Delegates first, so the old mode is saved before m replaces it.
CellsGuard::CellsGuard(LogMode m) : CellsGuard() { currentAnalysis().mode = m; }

CellsGuard::~CellsGuard() {
  currentAnalysis().mode = mode_;
  setLog(currentAnalysis(), log_);
  threadNames().set(counter_);
}

}  // namespace drim::test
