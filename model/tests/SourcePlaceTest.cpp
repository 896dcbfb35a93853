/*
 * Tests that byte offsets in a source text become line and column places and message prefixes, and
 * that rules are shown as written.
 */
#include "model/SourcePlace.h"

#include <gtest/gtest.h>

namespace drim {
namespace {

TEST(SourcePlace, LinesAndColumns) {
  const std::string text = "ab\n\tc\xC3\xA9" "d\n";
  const std::vector<std::pair<size_t, LineColumn>> table = {
      {0, {1, 1}}, {2, {1, 3}}, {3, {2, 1}}, {4, {2, 9}}, {5, {2, 10}}, {7, {2, 11}}, {9, {3, 1}}, {99, {3, 1}},
  };
  for (const auto& [offset, place] : table) EXPECT_EQ(lineColumn(text, offset), place) << offset;
  EXPECT_EQ(locationLine("d/f.trs", text, 4, "what"), "d/f.trs:2:9: what");
}

// Runs of whitespace in the span shrink to single spaces. A false last argument leaves the line
// and column out of the location.
TEST(SourcePlace, RulesAsWritten) {
  const std::string text = "(RULES\n  f(x)  ->\n\t x,\n  g -> h)";
  const SourceSpan first{9, 21}, second{25, 31};
  EXPECT_EQ(writtenRule(text, first), "f(x) -> x");
  EXPECT_EQ(ruleLocation("f.trs", text, first, 1), "f.trs:2:3: rule 1: f(x) -> x");
  EXPECT_EQ(ruleLocation("f.xml", text, second, 2, false), "f.xml: rule 2: g -> h");
}

}  // namespace
}  // namespace drim
