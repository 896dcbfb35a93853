#include "tests/support/CellsGuard.h"

namespace drim::test {

CellsGuard::CellsGuard() : mode_(xxGetLogMode()), log_(xxGetSNlog()), counter_(xxGetCounter()) {}

CellsGuard::CellsGuard(LogMode m) : CellsGuard() { xxSetLogMode(m); }

CellsGuard::~CellsGuard() {
  xxSetLogMode(mode_);
  xxSetSNlog(log_);
  xxSetCounter(counter_);
}

}  // namespace drim::test
