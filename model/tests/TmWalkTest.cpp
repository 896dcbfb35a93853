// The generic walks: sharing of what they leave alone, the order they go in,
// and the subterms they pass over.
#include <gtest/gtest.h>

#include "model/Print.h"
#include "model/TmWalk.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

namespace {
// Every object variable x becomes y.
Tm xToY(const Tm& t) {
  // mapTm applies the lambda to every subterm, and == compares by structure, so any copy of x is
  // replaced.
  return mapTm(t, [](const Tm& u) { return u == v("x") ? v("y") : u; });
}
}  // namespace

// When no child changes, the walks give back the same node, so pointer equality holds for kept,
// for the untouched argument and for the identity map.
TEST(TmWalk, UnchangedSubtermsAreShared) {
  const Tm kept = f("g", {m("M", {v("z")}), mkAbs("z", v("z"))});
  const Tm t = f("f", {kept, v("x")});
  EXPECT_EQ(xToY(kept).get(), kept.get());
  const Tm u = xToY(t);
  EXPECT_EQ(u, f("f", {kept, v("y")}));
  EXPECT_EQ(std::get<TmFun>(u->v).args[0].get(), kept.get());
  const Tm flex = mkFlex(kept, v("x"));
  EXPECT_EQ(std::get<TmFlex>(xToY(flex)->v).left.get(), kept.get());
  EXPECT_EQ(mapChildren(t, [](const Tm& c) { return c; }).get(), t.get());
}

TEST(TmWalk, ChildrenLeftToRightThenTheNode) {
  std::vector<std::string> order;
  // The walk is post-order. An abstraction's bound name is not visited as a term, only its body.
  mapTm(f("f", {m("M", {v("a")}), mkAbs("b", v("c"))}), [&](const Tm& u) { return order.push_back(showTm(LogMode::Plain, u)), u; });
  EXPECT_EQ(order, (std::vector<std::string>{"a", "M[a]", "c", "b.c", "f(M[a],b.c)"}));
}

TEST(TmWalk, WithinPassesOverSubtermsWithoutThoseConstructors) {
  int seen = 0;
  const Tm t = f("f", {f("g", {v("x")}), m("M")});
  // The last argument is a set of node kinds. A subterm in which none of them occurs is skipped
  // whole, so f and M are visited but g(x) and x are not.
  mapTm(t, [&](const Tm& u) { return ++seen, u; }, TmNode::kMeta);
  EXPECT_EQ(seen, 2);  // M and f, nothing of g(x)
  std::vector<Tm> looked;
  EXPECT_FALSE(anySubterm(t, [&](const Tm& u) { return looked.push_back(u), false; }, TmNode::kMeta));
  EXPECT_EQ(looked, (std::vector<Tm>{t, m("M")}));
}

TEST(TmWalk, SearchIsPreorderAndStopsAtTheFirst) {
  std::vector<Tm> looked;
  const Tm t = f("f", {f("g", {v("x")}), mkFlex(v("y"), v("x")), v("x")});
  // The search is pre-order and stops at the first true result, after t, g(x) and the x inside g.
  // The flex pair and the last argument are never looked at.
  EXPECT_TRUE(anySubterm(t, [&](const Tm& u) { return looked.push_back(u), u == v("x"); }));
  EXPECT_EQ(looked, (std::vector<Tm>{t, f("g", {v("x")}), v("x")}));
  looked.clear();
  EXPECT_FALSE(anySubterm(mkFlex(v("y"), mkAbs("z", v("w"))), [&](const Tm& u) { return looked.push_back(u), false; }));
  // The four subterms are the flex pair, y, the abstraction and w. The binder z is not visited.
  EXPECT_EQ(looked.size(), 4u);
}

// rebuild maps the children with its first function and then the bound or meta name with its
// second. If neither changes anything, it returns the same node.
TEST(TmWalk, RebuildRenamesAfterTheChildren) {
  const Tm body = f("g", {v("x")});
  auto upper = [](const Name& x) { return x == "x" ? Name("X") : x; };
  const Tm t = mkAbs("x", body);
  const Tm u = rebuild(t, [](const Tm& c) { return c; }, upper);
  EXPECT_EQ(u, mkAbs("X", body));
  EXPECT_EQ(std::get<TmAbs>(u->v).body.get(), body.get());
  EXPECT_EQ(rebuild(body, [](const Tm& c) { return c; }, upper).get(), body.get());
  std::string order;
  // For M[a,b] the children a and b are handled before the name M, which gives "abM".
  rebuild(
      m("M", {v("a"), v("b")}), [&](const Tm& c) { return order += showTm(LogMode::Plain, c), c; },
      [&](const Name& x) { return order += x, x; });
  EXPECT_EQ(order, "abM");
}
