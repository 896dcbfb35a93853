// What the colours and the highlight give in each log mode.
#include <gtest/gtest.h>

#include "model/Ansi.h"
#include "model/Types.h"

using namespace drim;

namespace {
const std::string kEsc = "\x1b";
}  // namespace

// The texts below are those the answers show: the highlighted redex and the
// join marks of the critical-pair pictures, and the marks of the General
// Schema log (blue, bold, green bold, red).
TEST(Ansi, InEachLogMode) {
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
    EXPECT_EQ(ansi(k.mode, k.colour, k.text), k.want) << static_cast<int>(k.mode) << " " << k.text;
    // ansiParts gives the two texts that ansi puts around the text.
    const auto [open, close] = ansiParts(k.mode, k.colour);
    EXPECT_EQ(open + k.text + close, k.want);
  }
}

TEST(Ansi, PrimeIgnoresTheLogMode) {
  EXPECT_EQ(ansi_(Color::Match, "s"), "s");  // no sequence at all, also on the terminal
  EXPECT_EQ(ansi_(Color::Red, "s"), kEsc + "[31ms" + kEsc + "[0m");
  EXPECT_EQ(ansi_(Color::GreenBold, "s"), kEsc + "[32m" + kEsc + "[1ms" + kEsc + "[0m");
}

TEST(Ansi, HighlightOutsideTheThreeModesIsAnInternalError) {
  const LogMode bad = static_cast<LogMode>(7);
  EXPECT_THROW(ansi(bad, Color::Match, "t"), Error);
  EXPECT_EQ(ansi(bad, Color::Red, "t"), "t");
}
