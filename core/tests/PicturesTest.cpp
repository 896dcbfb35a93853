/*
 * Checks the text helpers of the pictures code: fixed shortens long headers, lastCenter pads short
 * text on the left, and showPos prints a position. The fixture builds an overlap of rule 1 over
 * rule 2 and a critical pair from it.
 */
#include "core/Pictures.h"

#include <gtest/gtest.h>

#include "TermsForTests.h"
#include "model/Cells.h"
#include "model/CtorText.h"

namespace drim {
namespace {

using namespace test;

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override { xxSetLogMode(2); }
  // Rule 1 f(X) => a over rule 2 f(b) => c at the root.
  OVL ovl() const {
    return OVL{rule("1", f("f", {m("X")}), c("a")), rule("2", f("f", {c("b")}), c("c")), {}, {{"X", c("b")}}, {}};
  }
  CP cp() const { return CP{ovl(), {"1", c("a")}, f("f", {c("b")}), {"2", c("c")}}; }
};

TEST_F(PicturesTest, FixedCutsHeadersAtTheLineWidth) {
  const std::string dashes(50, '-');
  const std::string h80 = std::string(30, 'a') + dashes;
  // An 80-character header of 30 letters and 50 dashes keeps its first 76 characters. The
  // 90-character header below has no dashes and comes back whole, so length alone does not decide
  // the cut.
  EXPECT_EQ(fixed(h80), h80.substr(0, 76));
  const std::string h140 = std::string(90, 'a') + dashes;
  EXPECT_EQ(fixed(h140).size(), 106u);
  const std::string h90 = std::string(80, 'a') + "0123456789";
  EXPECT_EQ(fixed(h90), h90);
  EXPECT_EQ(fixed("short"), "short");
}

TEST_F(PicturesTest, LastCenterAndPositions) {
  EXPECT_EQ(lastCenter(-3, std::string(39, 'x')), std::string(39, 'x'));
  // With -3, 10 characters get 29 spaces in front of them and fill 39 columns. Text of 39
  // characters with -3, or 40 with 1, is returned unchanged.
  EXPECT_EQ(lastCenter(-3, std::string(10, 'x')), std::string(29, ' ') + std::string(10, 'x'));
  EXPECT_EQ(lastCenter(1, std::string(40, 'x')), std::string(40, 'x'));
  EXPECT_EQ(showPos({}), "e");
  EXPECT_EQ(showPos({1, 2, 1}), "121");
  // A position prints as its digits with no separator, so {12} and {1,2} give the same text; the
  // empty position prints as e.
  EXPECT_EQ(showPos({12}), showPos({1, 2}));
}

}  // namespace
}  // namespace drim
