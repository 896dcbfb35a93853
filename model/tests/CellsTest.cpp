#include <gtest/gtest.h>

#include "model/Cells.h"

using namespace drim;

TEST(Cells, CounterWrapsAt100) {
  xxSetCounter(99);
  EXPECT_EQ(xxCountUp(), 0);
  xxSetCounter(0);
  EXPECT_EQ(xxCountUp(), 1);
}

TEST(Cells, LogModeTwoCollectsMessages) {
  xxSetLogMode(2);
  xxResetSNlog();
  EXPECT_EQ(xxGetSNlog(), std::vector<std::string>{""});
  testing::internal::CaptureStdout();
  EXPECT_EQ(lprt("a", 7), 7);
  lpr("b");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(xxGetSNlog(), (std::vector<std::string>{"b", "a\n", ""}));
  EXPECT_EQ(snLogText(), "a\nb");
  EXPECT_EQ(ansi(Color::Green, "s"), "s");
  EXPECT_EQ(ansi(Color::Match, "s"), "|s|");
  xxSetLogMode(0);
  EXPECT_EQ(ansi(Color::Match, "s"), "\x1b[34ms\x1b[0m");
  EXPECT_EQ(ansi_(Color::Match, "s"), "s");
  xxSetLogMode(1);
  EXPECT_EQ(ansi(Color::Match, "s"), "\\h{s}");
  testing::internal::CaptureStdout();
  lpr("m");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "m");
  xxSetLogMode(0);
}
