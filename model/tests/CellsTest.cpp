#include <gtest/gtest.h>

#include "model/Cells.h"
#include "model/Types.h"

using namespace drim;

TEST(Cells, CounterWrapsAt100) {
  xxSetCounter(99);
  EXPECT_EQ(xxCountUp(), 0);
  xxSetCounter(0);
  EXPECT_EQ(xxCountUp(), 1);
}

TEST(Cells, LogModeTwoCollectsMessages) {
  xxSetLogMode(LogMode::Plain);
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
  xxSetLogMode(LogMode::Terminal);
  EXPECT_EQ(ansi(Color::Match, "s"), "\x1b[34ms\x1b[0m");
  EXPECT_EQ(ansi_(Color::Match, "s"), "s");
  xxSetLogMode(LogMode::TeX);
  EXPECT_EQ(ansi(Color::Match, "s"), "\\h{s}");
  testing::internal::CaptureStdout();
  lpr("m");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "m");
  xxSetLogMode(LogMode::Terminal);
}

TEST(Cells, CounterCountsUpFromAnyStoredValue) {
  xxSetCounter(0);
  for (int i = 1; i <= 99; ++i) EXPECT_EQ(xxCountUp(), i);
  EXPECT_EQ(xxCountUp(), 0);
  EXPECT_EQ(xxGetCounter(), 0);
  EXPECT_EQ(xxSetCounter(-5), -5);
  EXPECT_EQ(xxCountUp(), 96);  // stays in 0..99
  EXPECT_EQ(xxSetCounter(250), 250);
  EXPECT_EQ(xxCountUp(), 51);
  xxSetCounter(0);
}

TEST(Cells, ColoursPerLogMode) {
  const std::vector<std::pair<Color, std::string>> opens = {
      {Color::Reverse, "\x1b[7m"},         {Color::Bold, "\x1b[1m"},           {Color::Underline, "\x1b[4m"},
      {Color::Red, "\x1b[31m"},            {Color::Green, "\x1b[32m"},         {Color::GreenBold, "\x1b[32m\x1b[1m"},
      {Color::Blue, "\x1b[34m"},           {Color::RedUnderline, "\x1b[31m\x1b[4m"},
      {Color::RedBold, "\x1b[31m\x1b[1m"}, {Color::Magenta, "\x1b[35m"},       {Color::Cyan, "\x1b[36m"},
  };
  const LogMode old = xxGetLogMode();
  for (const auto& [c, open] : opens) {
    EXPECT_EQ(ansi_(c, "t"), open + "t\x1b[0m");
    xxSetLogMode(LogMode::Terminal);
    EXPECT_EQ(ansi(c, "t"), open + "t\x1b[0m");
    xxSetLogMode(LogMode::TeX);
    EXPECT_EQ(ansi(c, "t"), "t");
    xxSetLogMode(LogMode::Plain);
    EXPECT_EQ(ansi(c, "t"), "t");
  }
  xxSetLogMode(LogMode::Plain);
  EXPECT_EQ(ansiParts(Color::Match), std::make_pair(std::string("|"), std::string("|")));
  xxSetLogMode(static_cast<LogMode>(7));
  EXPECT_THROW(ansi(Color::Match, "t"), Error);
  EXPECT_EQ(ansi(Color::Red, "t"), "t");
  xxSetLogMode(old);
}

TEST(Cells, LogPassesValuesThrough) {
  const LogMode old = xxGetLogMode();
  xxSetLogMode(LogMode::Terminal);
  testing::internal::CaptureStdout();
  EXPECT_EQ(lprt("x", std::string("v")), "v");
  EXPECT_EQ(xxlpr("hidden", 3), 3);
  EXPECT_EQ(xxlprt("hidden", 4), 4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "x\n");
  xxSetLogMode(LogMode::Plain);
  xxSetSNlog({"b", "a"});
  lpr("c");
  EXPECT_EQ(xxGetSNlog(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(snLogText(), "abc");
  xxResetSNlog();
  EXPECT_EQ(snLogText(), "");
  EXPECT_EQ(setLogMode(LogMode::TeX), LogMode::TeX);
  EXPECT_EQ(xxGetLogMode(), LogMode::TeX);
  xxSetLogMode(old);
}
