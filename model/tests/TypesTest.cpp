#include <gtest/gtest.h>

#include "model/Types.h"

using namespace drim;

TEST(Types, EqualityIsStructural) {
  EXPECT_EQ(mkFun("f", {mkV("x")}), mkFun("f", {mkV("x")}));
  EXPECT_FALSE(mkAbs("x", mkV("x")) == mkAbs("y", mkV("y")));
  EXPECT_FALSE(mkArrow({}, mkB("a")) == mkB("a"));
  EXPECT_EQ(mkUnknown(), mkUnknown());
  EXPECT_FALSE(mkMeta("M", {}) == mkFun("M", {}));
}

TEST(Types, SwapReversesAndMarksTheLabel) {
  NRule r{"2", Rule{mkV("l"), mkV("r")}};
  EXPECT_EQ(swap(r), (NRule{"2r", Rule{mkV("r"), mkV("l")}}));
  EXPECT_EQ(swap(swap(r)), (NRule{"2rr", Rule{mkV("l"), mkV("r")}}));
}

TEST(Types, FreeingAVeryDeepTermDoesNotRecurse) {
  Tm t = mkV("x");
  Term l = mkO("x");
  RTm r = mkREnd();
  Ty ty = mkB("a");
  for (int i = 0; i < 200000; ++i) {
    t = mkFun("s", {t});
    l = mkApp(mkC("s"), l);
    r = mkRSeq(r, mkREnd());
    ty = mkArrow({ty}, mkB("a"));
  }
  Tm shared = t;  // a shared subterm survives its parent
  Tm parent = mkAbs("y", t);
  parent = Tm();
  EXPECT_TRUE(std::holds_alternative<TmFun>(shared->v));
}
