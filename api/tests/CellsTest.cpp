// The fixed entry points over the thread's analysis: the counter's steps,
// the termination log newest first, and the logging and the colours by the
// thread's log mode.
#include <gtest/gtest.h>

#include "api/Cells.h"
#include "tests/support/CellsGuard.h"

using namespace drim;
using namespace drim::test;

TEST(Cells, CounterWrapsAt100AndRestartsAfterAReset) {
  CellsGuard cells;
  xxSetCounter(0);
  for (int i = 1; i <= 99; ++i) ASSERT_EQ(xxCountUp(), i);
  EXPECT_EQ(xxCountUp(), 0);  // the 100th draw
  EXPECT_EQ(xxGetCounter(), 0);
  EXPECT_EQ(xxCountUp(), 1);
  xxSetCounter(99);
  EXPECT_EQ(xxCountUp(), 0);
  EXPECT_EQ(xxSetCounter(0), 0);  // a reset, as each overlap computation makes
  EXPECT_EQ(xxCountUp(), 1);
  // Whatever was stored, the next draw is back in 0..99.
  EXPECT_EQ(xxSetCounter(-5), -5);
  EXPECT_EQ(xxCountUp(), 96);
  EXPECT_EQ(xxSetCounter(250), 250);
  EXPECT_EQ(xxCountUp(), 51);
}

TEST(Cells, TerminationLogKeepsTheOrderOfTheMessages) {
  CellsGuard cells(LogMode::Plain);
  xxResetSNlog();
  EXPECT_EQ(xxGetSNlog(), std::vector<std::string>{""});  // one empty entry, not none
  testing::internal::CaptureStdout();
  EXPECT_EQ(lprt("a", 7), 7);
  lpr("b");
  EXPECT_EQ(lpr("c", std::string("v")), "v");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Newest first through the accessor, oldest first as text.
  EXPECT_EQ(xxGetSNlog(), (std::vector<std::string>{"c", "b", "a\n", ""}));
  EXPECT_EQ(currentAnalysis().log.text, "a\nbc");
  // A stored log is given back as stored, and lpr goes in front of it.
  EXPECT_EQ(xxSetSNlog({"y", "x"}), (std::vector<std::string>{"y", "x"}));
  lpr("z");
  EXPECT_EQ(xxGetSNlog(), (std::vector<std::string>{"z", "y", "x"}));
  EXPECT_EQ(currentAnalysis().log.text, "xyz");
  xxResetSNlog();
  EXPECT_EQ(xxGetSNlog(), std::vector<std::string>{""});
}

TEST(Cells, OutsidePlainModeLprPrintsAtOnceAndLogsNothing) {
  for (LogMode mode : {LogMode::Terminal, LogMode::TeX}) {
    CellsGuard cells(mode);
    xxResetSNlog();
    testing::internal::CaptureStdout();
    lpr("m");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "m");  // nothing added
    testing::internal::CaptureStdout();
    EXPECT_EQ(lprt("x", 3), 3);
    EXPECT_EQ(xxlpr("hidden", 4), 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "x\n");
    EXPECT_EQ(xxGetSNlog(), std::vector<std::string>{""});
  }
}

TEST(Cells, LogModeIsStoredAndGivenBack) {
  CellsGuard cells;
  EXPECT_EQ(xxSetLogMode(LogMode::TeX), LogMode::TeX);
  EXPECT_EQ(xxGetLogMode(), LogMode::TeX);
  EXPECT_EQ(xxSetLogMode(LogMode::Plain), LogMode::Plain);
  EXPECT_EQ(xxGetLogMode(), LogMode::Plain);
}

TEST(Cells, GuardRestoresAllThreeCells) {
  CellsGuard outer;
  xxSetCounter(17);
  const LogMode mode = xxGetLogMode();
  const std::vector<std::string> log = xxGetSNlog();
  {
    CellsGuard cells(mode == LogMode::Plain ? LogMode::TeX : LogMode::Plain);
    EXPECT_NE(xxGetLogMode(), mode);
    xxSetSNlog({"x"});
    xxSetCounter(3);
  }
  EXPECT_EQ(xxGetLogMode(), mode);
  EXPECT_EQ(xxGetSNlog(), log);
  EXPECT_EQ(xxGetCounter(), 17);
}

TEST(Cells, AnsiFollowsTheThreadsLogMode) {
  const struct {
    LogMode mode;
    std::string highlight, red;
  } cases[] = {{LogMode::Terminal, "\x1b[34ma\x1b[0m", "\x1b[31ma\x1b[0m"},
               {LogMode::TeX, "\\h{a}", "a"},
               {LogMode::Plain, "|a|", "a"}};
  for (const auto& k : cases) {
    CellsGuard cells(k.mode);
    EXPECT_EQ(ansi(Color::Match, "a"), k.highlight);
    EXPECT_EQ(ansi(Color::Red, "a"), k.red);
  }
}
