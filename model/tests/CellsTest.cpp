// The process-wide cells: the counter's steps, the termination log's order,
// and what the logging and the colours give in each log mode.
#include <gtest/gtest.h>

#include "model/Cells.h"
#include "model/Types.h"
#include "tests/support/CellsGuard.h"

using namespace drim;
using namespace drim::test;

namespace {
const std::string kEsc = "\x1b";
}  // namespace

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
  EXPECT_EQ(snLogSize(), 1u);
  EXPECT_EQ(snLogText(), "");
  testing::internal::CaptureStdout();
  EXPECT_EQ(lprt("a", 7), 7);
  lpr("b");
  EXPECT_EQ(lpr("c", std::string("v")), "v");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Newest first through the accessor, oldest first as text.
  EXPECT_EQ(xxGetSNlog(), (std::vector<std::string>{"c", "b", "a\n", ""}));
  EXPECT_EQ(snLogText(), "a\nbc");
  EXPECT_EQ(snLogText(2), "bc");
  EXPECT_EQ(snLogText(9), "");
  // A stored log is given back as stored, and lpr goes in front of it.
  EXPECT_EQ(xxSetSNlog({"y", "x"}), (std::vector<std::string>{"y", "x"}));
  lpr("z");
  EXPECT_EQ(xxGetSNlog(), (std::vector<std::string>{"z", "y", "x"}));
  EXPECT_EQ(snLogText(), "xyz");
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

// The texts below are those the answers show: the highlighted redex and the
// join marks of the critical-pair pictures, and the marks of the General
// Schema log (blue, bold, green bold, red).
TEST(Cells, AnsiInEachLogMode) {
  struct Case {
    LogMode mode;
    Color colour;
    std::string text, want;
  };
  const std::vector<Case> cases{
      {LogMode::Terminal, Color::Match, "a", kEsc + "[34ma" + kEsc + "[0m"},
      {LogMode::TeX, Color::Match, "a", "\\h{a}"},
      {LogMode::Plain, Color::Match, "a", "|a|"},
      {LogMode::Terminal, Color::Bold, "f(a)", kEsc + "[1mf(a)" + kEsc + "[0m"},
      {LogMode::Terminal, Color::GreenBold, ">>OK\n", kEsc + "[32m" + kEsc + "[1m>>OK\n" + kEsc + "[0m"},
      {LogMode::Terminal, Color::Red, " =#= ", kEsc + "[31m =#= " + kEsc + "[0m"},
      {LogMode::Terminal, Color::RedUnderline, "Try", kEsc + "[31m" + kEsc + "[4mTry" + kEsc + "[0m"},
      {LogMode::Terminal, Color::Blue, "0,Y", kEsc + "[34m0,Y" + kEsc + "[0m"},
      // Outside the terminal a colour leaves the text as it is.
      {LogMode::TeX, Color::GreenBold, ">>OK\n", ">>OK\n"},
      {LogMode::Plain, Color::GreenBold, ">>OK\n", ">>OK\n"},
      {LogMode::Plain, Color::Red, " =#= ", " =#= "},
      {LogMode::Plain, Color::Blue, "0,Y", "0,Y"},
  };
  for (const Case& k : cases) {
    CellsGuard cells(k.mode);
    EXPECT_EQ(ansi(k.colour, k.text), k.want) << static_cast<int>(k.mode) << " " << k.text;
    // ansiParts gives the two texts that ansi puts around the text.
    const auto [open, close] = ansiParts(k.colour);
    EXPECT_EQ(open + k.text + close, k.want);
  }
}

TEST(Cells, AnsiPrimeIgnoresTheLogMode) {
  for (LogMode mode : {LogMode::Terminal, LogMode::TeX, LogMode::Plain}) {
    CellsGuard cells(mode);
    EXPECT_EQ(ansi_(Color::Match, "s"), "s");  // no sequence at all, also on the terminal
    EXPECT_EQ(ansi_(Color::Red, "s"), kEsc + "[31ms" + kEsc + "[0m");
    EXPECT_EQ(ansi_(Color::GreenBold, "s"), kEsc + "[32m" + kEsc + "[1ms" + kEsc + "[0m");
  }
}

TEST(Cells, HighlightOutsideTheThreeModesIsAnInternalError) {
  CellsGuard cells(static_cast<LogMode>(7));
  EXPECT_THROW(ansi(Color::Match, "t"), Error);
  EXPECT_EQ(ansi(Color::Red, "t"), "t");
}
