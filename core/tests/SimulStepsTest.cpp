// Multi-step reducts, development closedness and N-step reducts.
#include <gtest/gtest.h>

#include "core/ApForm.h"
#include "core/Simul.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

namespace {

// Builds a critical pair from rule 1 (a to b) overlapping itself at position p; t1 fills the first
// two term slots and t2 the last, so each case varies only the two terms and the overlap position.
CP pairAt(const Tm& t1, const Tm& t2, Position p) {
  NRule r = rule("1", c("a"), c("b"));
  return CP{OVL{r, r, std::move(p), {}, {}}, {"1", t1}, t1, {"1", t2}};
}
}  // namespace

TEST(SimulSteps, ParallelRedexes) {
  NameSupply ns;
  NRules rs{rule("1", c("a"), c("c")), rule("2", c("b"), c("d"))};
  // The redexes at 1 and 2 are parallel, so every nonempty set of them is contracted, in
  // subsequence order: {1}, {2}, then both.
  EXPECT_EQ(simusteps(ns, rs, f("f", {c("a"), c("b")})),
            (Tms{f("f", {c("c"), c("b")}), f("f", {c("a"), c("d")}), f("f", {c("c"), c("d")})}));
  // Without a redex the term is its only multi-step reduct.
  EXPECT_EQ(simusteps(ns, rs, c("e")), (Tms{c("e")}));
}

TEST(SimulSteps, InnerRedexOnThePathOfTheOuterLeftSide) {
  NameSupply ns;
  NRules rs{rule("1", f("f", {f("g", {m("X")})}), m("X")), rule("2", f("g", {c("a")}), c("b"))};
  // Rule 1's left side passes through g, so g(a) at 1 cannot be contracted together with the root
  // redex and no combined reduct appears.
  EXPECT_EQ(simusteps(ns, rs, f("f", {f("g", {c("a")})})), (Tms{c("a"), f("f", {c("b")})}));
}

TEST(SimulSteps, InnerRedexInsideTheInstance) {
  NameSupply ns;
  NRules rs{rule("1", f("f", {m("X")}), f("h", {m("X")})), rule("2", c("a"), c("b"))};
  EXPECT_EQ(simusteps(ns, rs, f("f", {c("a")})), (Tms{f("h", {c("a")}), f("f", {c("b")}), f("h", {c("b")})}));
  Selections sets = genMatched(ns, simuPossSelector(), f("f", {c("a")}), rs);
  ASSERT_EQ(sets.size(), 3u);
  // The third set holds both redexes; the names of the rules applied come back outer first.
  EXPECT_EQ(rewritePoss(ns, f("f", {c("a")}), sets[2]).second, (std::vector<Name>{"1", "2"}));
}

// ap(x.M[x],N) at the root of ap(x.f(g(a)),b).
TEST(SimulSteps, RedexesUnderTheApRule) {
  NameSupply ns;
  Tm t = f("ap", {mkAbs("x", f("f", {f("g", {c("a")})})), c("b")});
  NRules withG{apRule(), rule("1", f("g", {c("a")}), c("c"))};
  // g(a) sits at 1,1,1, where the ap left side has its bound x, so it clashes with the root redex
  // and only two reducts appear.
  EXPECT_EQ(simusteps(ns, withG, t),
            (Tms{f("f", {f("g", {c("a")})}), f("ap", {mkAbs("x", f("f", {c("c")})), c("b")})}));
  NRules withA{apRule(), rule("1", c("a"), c("c"))};
  // Here a sits at 1,1,1,1, below the left side, so the combined reduct is added.
  EXPECT_EQ(simusteps(ns, withA, t),
            (Tms{f("f", {f("g", {c("a")})}), f("ap", {mkAbs("x", f("f", {f("g", {c("c")})})), c("b")}),
                 f("f", {f("g", {c("c")})})}));
}

TEST(SimulSteps, StreamStopsWhereAsked) {
  NameSupply ns;
  NRules rs{rule("1", c("a"), c("b"))};
  Tms args(40, c("a"));
  // Forty parallel redexes give 2^40 - 1 selections, so the reducts are drawn lazily, one per
  // call.
  TmStream next = simustepStream(ns, rs, mkFun("f", args));
  Tms want = args;
  want[0] = c("b");
  EXPECT_EQ(next(), mkFun("f", want));
  want[0] = c("a");
  want[1] = c("b");
  EXPECT_EQ(next(), mkFun("f", want));
}

TEST(SimulDevClosed, Cases) {
  NameSupply ns;
  NRules rs{rule("1", c("a"), c("b"))};
  EXPECT_TRUE(dev_closed(ns, rs, {}));
  // Equal sides in normal form.
  EXPECT_TRUE(dev_closed(ns, rs, {pairAt(c("b"), c("b"), {1})}));
  // Equal sides with a redex: a is not among its own multi-step reducts.
  EXPECT_FALSE(dev_closed(ns, rs, {pairAt(c("a"), c("a"), {1})}));
  // At the root a multi-step reduct meets a one-step reduct.
  EXPECT_TRUE(dev_closed(ns, rs, {pairAt(c("a"), c("a"), {})}));
  // Below the root the inner reduct must develop to the outer one; at the
  // root either way.
  Tm faa = f("f", {c("a"), c("a")});
  Tm fbb = f("f", {c("b"), c("b")});
  EXPECT_TRUE(dev_closed(ns, rs, {pairAt(fbb, faa, {1})}));
  EXPECT_FALSE(dev_closed(ns, rs, {pairAt(faa, fbb, {1})}));
  EXPECT_TRUE(dev_closed(ns, rs, {pairAt(faa, fbb, {})}));
  EXPECT_TRUE(dev_closed(ns, rs, {pairAt(fbb, faa, {})}));
  // No reduct of a is c, so this pair fails and with it the whole list, though the first pair
  // alone passes.
  EXPECT_FALSE(dev_closed(ns, rs, {pairAt(fbb, faa, {1}), pairAt(c("a"), c("c"), {1})}));
}

TEST(SimulNSteps, Lists) {
  NameSupply ns;
  NRules rs{rule("1", c("a"), c("b")), rule("2", c("a"), c("c"))};
  Tm t = f("f", {c("a"), c("a")});
  EXPECT_EQ(nsteps_(ns, 0, rs, t), (Tms{t}));
  EXPECT_EQ(nsteps_(ns, 1, rs, c("a")), (Tms{c("b"), c("c")}));
  // A normal form is its own one-step reduct at every depth.
  EXPECT_EQ(nsteps_(ns, 2, rs, c("a")), (Tms{c("b"), c("c")}));
  // Duplicates are kept here; uptoNsteps drops them, keeping first occurrences.
  EXPECT_EQ(uptoNsteps_(ns, 2, rs, c("a")), (Tms{c("a"), c("b"), c("b"), c("a"), c("c"), c("c")}));
  EXPECT_EQ(uptoNsteps(ns, 2, rs, c("a")), (Tms{c("a"), c("b"), c("c")}));
  Tms two = nsteps_(ns, 2, rs, t);
  // Each of the four one-step reducts of f(a,a) has two reducts, giving 8; only f(b,b), f(b,c),
  // f(c,b) and f(c,c) are distinct.
  EXPECT_EQ(two.size(), 8u);
  EXPECT_EQ(nsteps(ns, 2, rs, t).size(), 4u);
  EXPECT_THROW(nsteps_(ns, -1, rs, t), Error);
}
