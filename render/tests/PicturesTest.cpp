/*
 * Checks the text pictures of overlaps, critical pairs and join lines: headers cut to a width,
 * centred lines, position strings and the =OK=, =E= and =#= marks. The first argument of each
 * picture call picks the layout. The log mode adds terminal escapes or TeX marks around the same
 * text.
 */
#include "render/Pictures.h"

#include <gtest/gtest.h>

#include "core/RuleSet.h"
#include "tests/support/Build.h"

namespace drim {
namespace {

using namespace test;

// Builds the shared overlap and critical pair afresh for each test.
class PicturesTest : public ::testing::Test {
 protected:
  // Rule 1 f(X) => a over rule 2 f(b) => c at the root.
  OVL ovl() const {
    return OVL{rule("1", f("f", {m("X")}), c("a")), rule("2", f("f", {c("b")}), c("c")), {}, {{"X", c("b")}}, {}};
  }
  CP cp() const { return CP{ovl(), {"1", c("a")}, f("f", {c("b")}), {"2", c("c")}}; }
};

TEST_F(PicturesTest, FixedCutsHeadersAtTheLineWidth) {
  const std::string dashes(50, '-');
  // 30 letters and 50 dashes, 80 characters in all, keep 76. 90 letters and 50 dashes keep 106. In
  // both cases the letters stay and only dashes go, and a 90-character header without dashes is
  // kept whole.
  const std::string h80 = std::string(30, 'a') + dashes;
  EXPECT_EQ(fixed(h80), h80.substr(0, 76));
  const std::string h140 = std::string(90, 'a') + dashes;
  EXPECT_EQ(fixed(h140).size(), 106u);
  const std::string h90 = std::string(80, 'a') + "0123456789";
  EXPECT_EQ(fixed(h90), h90);
  EXPECT_EQ(fixed("short"), "short");
}

TEST_F(PicturesTest, LastCenterAndPositions) {
  // Ten characters get 29 leading blanks, while 39 characters are returned unchanged.
  EXPECT_EQ(lastCenter(-3, std::string(39, 'x')), std::string(39, 'x'));
  EXPECT_EQ(lastCenter(-3, std::string(10, 'x')), std::string(29, ' ') + std::string(10, 'x'));
  EXPECT_EQ(lastCenter(1, std::string(40, 'x')), std::string(40, 'x'));
  // The empty position is "e", and the numbers are written together with no separator, so {12} and
  // {1,2} look the same.
  EXPECT_EQ(showPos({}), "e");
  EXPECT_EQ(showPos({1, 2, 1}), "121");
  EXPECT_EQ(showPos({12}), showPos({1, 2}));
  EXPECT_EQ(showRes(LogMode::Plain, true, false), " =OK= ");
  EXPECT_EQ(showRes(LogMode::Plain, false, true), " =E= ");
  EXPECT_EQ(showRes(LogMode::Plain, false, false), " =#= ");
}

TEST_F(PicturesTest, JoinLines) {
  // If either side has no form, the line is the indent followed by "*NO HOPE*".
  EXPECT_EQ(showJoin(2, LogMode::Plain, {{std::nullopt, c("a")}}), "  *NO HOPE*");
  EXPECT_EQ(showJoin(2, LogMode::Plain, {{c("a"), std::nullopt}}), "  *NO HOPE*");
  const std::string left = std::string(29, ' ') + "---> a";
  // The second flag gives =OK= and the third alone gives =E=, as with x.f(x) and y.f(y); with
  // neither set the line gets =#=. The longer left side starts 24 blanks in rather than 29.
  EXPECT_EQ(showJoin(2, LogMode::Plain, {{c("a"), c("a")}, true, true}), left + " =OK= a <---");
  EXPECT_EQ(showJoin(2, LogMode::Plain, {{c("a"), c("b")}, false, false}), left + " =#= b <---");
  EXPECT_EQ(showJoin(2, LogMode::Plain, {{lam("x", f("f", {v("x")})), lam("y", f("f", {v("y")}))}, false, true}),
            std::string(24, ' ') + "---> x.f(x) =E= y.f(y) <---");
}

TEST_F(PicturesTest, OverlapAndCriticalPair) {
  const std::string header = "Overlap (1)-(2)--- X|-> b" + std::string(50, '-');
  // In the L line the overlapped subterm is set between bars. showCP adds the centred peak f(b)
  // and the fork line below it.
  EXPECT_EQ(showOVL(2, LogMode::Plain, ovl()), header + "\n   L: |f(X)| => a\n   R: f(b) => c\n");
  EXPECT_EQ(showCP(2, LogMode::Plain, cp()), header + "\n   L: |f(X)| => a\n   R: f(b) => c\n" + std::string(36, ' ') +
                                 "f(b)\n" + std::string(29, ' ') + "a <-(1)-/\\-(2)-> c\n");
  // Picture mode 3 is refused with Error.
  EXPECT_THROW(showCP(3, LogMode::Plain, cp()), Error);
}

// The picture mode chooses the layout; the log mode alone chooses the colours.
TEST_F(PicturesTest, ColoursComeFromTheLogMode) {
  // In Terminal mode =#= is red and =E= green and bold, while =OK= stays plain.
  EXPECT_EQ(showRes(LogMode::Terminal, false, false), "\x1b[31m =#= \x1b[0m");
  EXPECT_EQ(showRes(LogMode::Terminal, false, true), "\x1b[32m\x1b[1m =E= \x1b[0m");
  EXPECT_EQ(showRes(LogMode::Terminal, true, false), " =OK= ");
  // In Terminal mode the number and "Overlap" are bold, and the overlapped subterm is blue where
  // Plain mode has bars.
  const std::string terminal = showCPNumbered(2, LogMode::Terminal, 3, cp(), {{c("a"), c("c")}});
  EXPECT_EQ(terminal.rfind("\x1b[1m3\x1b[0m: \x1b[1mOverlap \x1b[0m(1)-(2)--- X|-> b", 0), 0u);
  EXPECT_NE(terminal.find("L: \x1b[34mf(X)\x1b[0m => a"), std::string::npos);
  EXPECT_EQ(showOVL(0, LogMode::Plain, ovl()).find('\x1b'), std::string::npos);
  // TeX mode marks the overlapped subterm with \h{...} instead.
  EXPECT_EQ(showOVL(0, LogMode::TeX, ovl()), "Overlap (1)-(2)--- X|-> b" + std::string(50, '-') +
                                                  "\n   L: \\h{f(X)} => a\n   R: f(b) => c\n");
}

TEST_F(PicturesTest, NumberedPicture) {
  // A numbered picture is "3: ", the critical-pair picture and its join line.
  const std::string one = showCP(2, LogMode::Plain, cp()) + std::string(29, ' ') + "---> a =#= c <---\n";
  EXPECT_EQ(showCPNumbered(2, LogMode::Plain, 3, cp(), {{c("a"), c("c")}}), "3: " + one);
}

TEST_F(PicturesTest, ParallelOverlap) {
  // Rule 2 is placed at positions 1 and e. Each placement gets its own line with "at" and its
  // position, and the header has 37 dashes.
  POVL p{ovl().outer, {{ovl().inner, {1}}, {ovl().inner, {}}}, {{"X", c("b")}}, {}};
  EXPECT_EQ(showPOVL(7, LogMode::Plain, p), "Parallel overlap (1)-{(2)(2)}--- X|-> b" + std::string(37, '-') +
                                "\n   L: f(X) => a\n   R: {f(b) => c  at 1\n       f(b) => c  at e\n       ");
}

TEST(Pictures, Centering) {
  // The pads shown fit (77 - length) / 2 rounded down: 10 characters get 33 blanks, the empty
  // string 38, and 75 characters 1. A line of 77 or more characters is left as it is.
  EXPECT_EQ(centering("0123456789"), std::string(33, ' ') + "0123456789");
  EXPECT_EQ(centering(""), std::string(38, ' '));
  std::string s77(77, 'a'), s78(78, 'a'), s80(80, 'a'), s75(75, 'a');
  EXPECT_EQ(centering(s77), s77);
  EXPECT_EQ(centering(s78), s78);
  EXPECT_EQ(centering(s80), s80);
  EXPECT_EQ(centering(s75), " " + s75);
}

}  // namespace
}  // namespace drim
