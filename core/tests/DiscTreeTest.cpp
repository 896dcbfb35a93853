#include "core/DiscTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/Print.h"
#include "tests/support/Build.h"

namespace drim {
namespace {

using namespace test;

std::vector<size_t> found(const DiscTree& t, const Tm& u, bool unifying) {
  std::vector<size_t> out;
  if (unifying) t.unifiable(u, out);
  else t.matching(u, out);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Curried application spines, binders and argument counts that differ.
TEST(DiscTree, FindsTheLeftSidesWithoutAClash) {
  auto app = [](Tm a, Tm b) { return f("app", {std::move(a), std::move(b)}); };
  const std::vector<Tm> lhs{
      app(c("top"), app(c("f1"), app(c("g1"), m("X")))),  // 0
      app(c("top"), app(c("f2"), app(c("g2"), m("X")))),  // 1
      app(c("g1"), m("X")),                               // 2
      app(m("X"), m("Y")),                                // 3
      f("l", {lam("x", m("F", {v("x")}))}),               // 4
      f("h", {c("a"), c("b")}),                           // 5
  };
  DiscTree tree;
  for (size_t i = 0; i < lhs.size(); ++i) tree.add(i, lhs[i]);
  const struct {
    Tm term;
    std::vector<size_t> unifiable, matching;
  } cases[]{
      {app(c("top"), app(c("f1"), app(c("g1"), c("a")))), {0, 3}, {0, 3}},
      {app(c("top"), app(c("f1"), m("Z"))), {0, 3}, {3}},  // a meta-variable of the term is rigid when matched
      {app(c("g1"), c("a")), {2, 3}, {2, 3}},
      {app(c("g2"), c("a")), {3}, {3}},
      {m("Z"), {0, 1, 2, 3, 4, 5}, {}},
      {app(lam("y", v("y")), c("a")), {3}, {3}},
      {f("l", {lam("y", c("a"))}), {4}, {}},
      {f("l", {c("a")}), {}, {}},  // an abstraction against a symbol
      {f("h", {c("a")}), {5}, {5}},  // arguments paired up to the shorter list
      {f("h", {c("a"), c("c"), c("d")}), {}, {}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(found(tree, k.term, true), k.unifiable) << showTm(LogMode::Plain, k.term);
    if (k.term->occurs & TmNode::kAbs) continue;
    EXPECT_EQ(found(tree, k.term, false), k.matching) << showTm(LogMode::Plain, k.term);
  }
}

TEST(DiscTree, AMetaVariableAgainstAnAbstractionLeavesTheRestOpen) {
  DiscTree tree;
  tree.add(0, f("k", {m("X"), c("a")}));
  tree.add(1, f("k", {c("b"), m("Y")}));
  // quickMatch gives up at the abstraction before it meets b against a
  EXPECT_EQ(found(tree, f("k", {lam("x", v("x")), c("b")}), false), std::vector<size_t>{0});
  EXPECT_EQ(found(tree, f("k", {c("c"), c("b")}), false), std::vector<size_t>{});
}

// Many heads, each with two argument counts: the index of edges by symbol
// grows many times over, and every rule is still found where it was.
TEST(DiscTree, ManyHeadsWithTwoArgumentCounts) {
  constexpr size_t kHeads = 300;
  auto head = [](size_t i) { return "h" + std::to_string(i); };
  DiscTree tree;
  for (size_t i = 0; i < kHeads; ++i) {
    tree.add(2 * i, f(head(i), {c("a")}));
    tree.add(2 * i + 1, f(head(i), {m("X"), c("b")}));
  }
  for (size_t i = 0; i < kHeads; ++i) {
    const std::vector<size_t> both{2 * i, 2 * i + 1}, second{2 * i + 1};
    EXPECT_EQ(found(tree, f(head(i), {c("a"), c("b")}), true), both) << i;
    EXPECT_EQ(found(tree, f(head(i), {c("c"), c("b")}), false), second) << i;
    EXPECT_EQ(found(tree, f(head(i), {c("c")}), true), second) << i;
  }
  EXPECT_EQ(found(tree, f("h", {c("a")}), true), std::vector<size_t>{});
}

// A path that one rule alone takes is kept as the rest of its keys: a part
// of the term that meets anything is passed over inside it, and what comes
// after is still compared.
TEST(DiscTree, PartsPassedOverInsideARulesOwnPath) {
  DiscTree tree;
  tree.add(0, f("h", {f("g", {c("a"), lam("x", m("F", {v("x")}))}), c("c")}));
  tree.add(1, f("h", {m("X"), c("d")}));
  const struct {
    Tm term;
    std::vector<size_t> unifiable, matching;
  } cases[]{
      {f("h", {m("Z"), c("c")}), {0}, {}},
      {f("h", {m("Z"), c("d")}), {1}, {1}},
      {f("h", {m("Z"), c("e")}), {}, {}},
      {f("h", {f("g", {m("Z"), m("Y")}), c("c")}), {0}, {}},
      {f("h", {f("g", {c("a"), lam("y", c("a"))}), c("c")}), {0}, {}},  // matching reads no binder
      {f("h", {f("g", {c("b"), lam("y", c("a"))}), c("c")}), {}, {}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(found(tree, k.term, true), k.unifiable) << showTm(LogMode::Plain, k.term);
    EXPECT_EQ(found(tree, k.term, false), k.matching) << showTm(LogMode::Plain, k.term);
  }
}

TEST(DiscTree, DeepLeftSidesAreReadToABound) {
  DiscTree tree;
  tree.add(0, chain("g", 500, c("a")));
  tree.add(1, chain("g", 3, c("a")));
  EXPECT_EQ(found(tree, chain("g", 500, c("b")), true), std::vector<size_t>{0});
  EXPECT_EQ(found(tree, chain("g", 3, c("b")), true), std::vector<size_t>{});
  EXPECT_EQ(found(tree, chain("g", 3, c("a")), false), std::vector<size_t>{1});
}

}  // namespace
}  // namespace drim
