// Answers spooled and written whole.
#include <gtest/gtest.h>

#include "io/Files.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

// A spooled answer larger than what it keeps in memory comes out whole, in
// order, in the output directory and on standard output alike.
TEST(Spool, LongTextComesOutWhole) {
  InTempDir d;
  std::string want;
  Spool text;
  for (int i = 0; want.size() < (3u << 20); ++i) {
    const std::string piece = "picture " + std::to_string(i) + std::string(static_cast<size_t>(i % 97), '-') + "\n";
    want += piece;
    text.put(piece);
    if (i == 1000) {  // a piece larger than the memory part, between small ones
      const std::string log(3u << 19, 'l');
      want += log;
      text.put(log);
    }
  }
  use_outdir("dir/sys.trs", OutDir("."), "cr", text);
  EXPECT_EQ(readFileText("sys.cr"), want);
  testing::internal::CaptureStdout();
  use_outdir("sys.trs", std::nullopt, "cr", text);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), want + "\n");
}
