// Interning: equal terms become one node, different ones stay apart, and
// a deep term is interned without recursion.
#include <gtest/gtest.h>

#include "model/TmTable.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

namespace {
const TmNode* arg(const Tm& t, size_t i) { return std::get<TmFun>(t->v).args[i].get(); }
}  // namespace

TEST(TmTable, EqualSubtermsOfDifferentTermsBecomeOne) {
  TmTable table;
  const Tm s = table.intern(f("f", {f("g", {m("X"), c("a")}), mkAbs("x", v("x"))}));
  const Tm t = table.intern(f("h", {f("g", {m("X"), c("a")})}));
  EXPECT_EQ(s, f("f", {f("g", {m("X"), c("a")}), mkAbs("x", v("x"))}));
  EXPECT_EQ(arg(s, 0), arg(t, 0));
  EXPECT_EQ(table.intern(f("f", {f("g", {m("X"), c("a")}), mkAbs("x", v("x"))})).get(), s.get());
  // A term met again is given back as it is.
  EXPECT_EQ(table.intern(s).get(), s.get());
}

TEST(TmTable, DifferentTermsStayApart) {
  TmTable table;
  const std::vector<Tm> all{c("a"),           m("a"),
                            v("a"),           f("a", {c("b")}),
                            m("a", {c("b")}), f("a", {c("b"), c("b")}),
                            mkAbs("x", v("x")), mkAbs("y", v("y")),
                            mkAbs("x", v("y")), mkFlex(c("a"), c("b")),
                            mkFlex(c("b"), c("a"))};
  for (const Tm& t : all) table.intern(t);
  EXPECT_EQ(table.size(), all.size() + 3);  // and the leaves b, x and y inside
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = 0; j < all.size(); ++j)
      EXPECT_EQ(table.intern(all[i]).get() == table.intern(all[j]).get(), i == j) << i << " " << j;
}

TEST(TmTable, DeepTermsTakeNoStack) {
  TmTable table;
  Tm t = c("a"), u = c("a");
  for (int i = 0; i < 200000; ++i) {
    t = f("s", {t});
    u = f("s", {u});
  }
  const Tm it = table.intern(t);
  EXPECT_EQ(table.intern(u).get(), it.get());
  EXPECT_EQ(table.size(), 200001u);
}
