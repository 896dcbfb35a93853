#include "core/Overlap.h"

#include <gtest/gtest.h>

#include "TermsForTests.h"
#include "core/ApForm.h"
#include "model/Cells.h"
#include "model/Print.h"

namespace drim {
namespace {

using namespace test;

TEST(Numbering, MarkersFollowTheCharacterCodes) {
  NRules rs;
  for (int i = 1; i <= 53; ++i) rs.push_back(rule(std::to_string(i), c("a"), c("b")));
  const NRules n = numbering(rs);
  EXPECT_EQ(n[0].label, "11");
  EXPECT_EQ(n[8].label, "99");
  EXPECT_EQ(n[9].label, ":10");
  EXPECT_EQ(n[10].label, ";11");
  EXPECT_EQ(n[52].label, "e53");
  EXPECT_EQ(n[52].rule, rs[52].rule);
  EXPECT_EQ(markeq({rule("1", c("a"), c("b"))})[0].label, "e1");
}

TEST(FvExt, RaisesEveryMetaVariableApplication) {
  const Tm t = f("f", {m("M", {c("a")}), lam("x", m("N")), v("y")});
  EXPECT_EQ(fvExt({"x", "y"}, t),
            f("f", {m("M", {c("a"), v("x"), v("y")}), lam("x", m("N", {v("x"), v("y")})), v("y")}));
  EXPECT_EQ(fvExt({}, t), t);
  EXPECT_THROW(fvExt({"x"}, mkFlex(m("M"), v("x"))), Error);
}

TEST(Only, TheSingleReductOrTheTwoTexts) {
  EXPECT_EQ(only({{c("a"), {"1"}}}), c("a"));
  try {
    only({});
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "only: cannot have EMPTY possibility");
  }
  try {
    only({{c("a"), {"1"}}, {c("b"), {}}});
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "only: cannot have many possibility [(\"a\" :< [],[\"1\"]),(\"b\" :< [],[])]");
  }
}


}  // namespace
}  // namespace drim
