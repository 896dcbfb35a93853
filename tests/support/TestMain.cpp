// The unit tests' main: every test runs on the analysis stack, as the
// program's analysis does, so deep values reach the same bounds in tests.
#include <gtest/gtest.h>

#include "model/Depth.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  int status = 1;
  drim::onAnalysisStack([&] { status = RUN_ALL_TESTS(); });
  return status;
}
