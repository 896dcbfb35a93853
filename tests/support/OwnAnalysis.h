// An analysis of the test's own, current on this thread for the guard's
// lifetime: what still reads the current analysis (the colours of the log
// mode) reads it, and the thread's own analysis is never touched.
#pragma once

#include "model/Cells.h"

namespace drim::test {

class OwnAnalysis {
 public:
  explicit OwnAnalysis(LogMode m) : use_(a_) { a_.mode = m; }
  OwnAnalysis(const OwnAnalysis&) = delete;
  OwnAnalysis& operator=(const OwnAnalysis&) = delete;
  Analysis& analysis() { return a_; }

 private:
  Analysis a_;
  UseAnalysis use_;
};

}  // namespace drim::test
