// Statuses, polarity, the cycle search, status tables and the comparisons.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/Variants.h"
#include "model/Utils.h"
#include "termination/Schema.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {
std::vector<TyPos> P(std::initializer_list<TyPos> ps) { return ps; }
auto eqI = [](int x, int y) { return x == y; };
auto gtI = [](int x, int y) { return x > y; };
}  // namespace

TEST(Schema, Polarity) {
  Ty t = mkArrow({b("a"), mkArrow({b("b")}, b("c"))}, b("d"));
  EXPECT_EQ(posPos(t), P({{2, 1}, {0}}));
  EXPECT_EQ(posNeg(t), P({{1}, {2, 0}}));
  Ty list = mkTyCon("List", {b("a")});
  EXPECT_EQ(posPos(list), P({{}, {1}}));
  EXPECT_EQ(posNeg(list), P({}));
  EXPECT_EQ(posTy(b("a"), list), P({}));
  EXPECT_EQ(posTy(list, list), P({{}}));
  EXPECT_EQ(posTy(b("a"), t), P({{1}}));
  EXPECT_EQ(posTy(b("a"), b("b")), P({}));
  EXPECT_THROW(posPos(mkUnknown()), Error);
  EXPECT_THROW(posTy(b("a"), mkUnknown()), Error);
  EXPECT_EQ(mols(t), (Tys{b("a"), b("b"), b("c"), b("d")}));
  EXPECT_EQ(mols(list), Tys{list});
}

TEST(Schema, StatusText) {
  EXPECT_EQ(showStatus(Status::LR), "LR");
  EXPECT_EQ(showStatus(Status::RL), "RL");
  EXPECT_EQ(showStatus(Status::Mul), "Mul");
}

TEST(Schema, Lexicographic) {
  using V = std::vector<int>;
  EXPECT_TRUE(lexext_<int>(eqI, gtI, V{2, 1}, V{1, 5}));
  EXPECT_FALSE(lexext_<int>(eqI, gtI, V{1, 1}, V{1, 1}));
  EXPECT_FALSE(lexext_<int>(eqI, gtI, V{1}, V{}));
  EXPECT_FALSE(lexext_<int>(eqI, gtI, V{}, V{}));
  EXPECT_FALSE(lexext_<int>(eqI, gtI, V{1, 2}, V{1}));
  EXPECT_TRUE(mkext<int>(eqI, Status::RL, gtI, V{0, 3}, V{100, 2}));
  EXPECT_TRUE(mkext<int>(eqI, Status::RL, gtI, V{100, 3}, V{0, 2}));
  EXPECT_FALSE(mkext<int>(eqI, Status::LR, gtI, V{0, 3}, V{100, 2}));
}

TEST(Schema, Multiset) {
  using V = std::vector<int>;
  EXPECT_FALSE(mulext<int>(eqI, gtI, V{1, 2, 2}, V{2, 1, 2}));
  EXPECT_TRUE(mulext<int>(eqI, gtI, V{5}, V{3, 3}));
  EXPECT_TRUE(mulext<int>(eqI, gtI, V{3}, V{}));
  EXPECT_FALSE(mulext<int>(eqI, gtI, V{}, V{1}));
  EXPECT_FALSE(mulext<int>(eqI, gtI, V{3, 1}, V{4}));
  EXPECT_TRUE(mkext<int>(eqI, Status::Mul, gtI, V{1, 5}, V{4, 1, 4}));
  // The order in which the relation is asked matters when it logs.
  std::vector<std::pair<int, int>> asked;
  auto logGt = [&](int x, int y) { asked.push_back({x, y}); return x > y; };
  EXPECT_TRUE(mulext<int>(eqI, logGt, V{1, 7, 9}, V{8, 2}));
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 8}, {7, 8}, {9, 8}, {1, 2}, {7, 2}}));
}

TEST(Schema, ConstantsAreUnordered) {
  using P = std::optional<std::pair<Name, Name>>;
  // Not greater in both directions: constants are left unordered.
  EXPECT_FALSE(ckab(c("c"), c("c")));
  EXPECT_FALSE(ckab(c("c"), c("d")));
  EXPECT_FALSE(ckab(c("d"), c("c")));
  EXPECT_EQ(constantPair(c("c"), c("d")), (P{{"c", "d"}}));
  EXPECT_EQ(constantPair(c("c"), mkV("x")), P{});
  EXPECT_EQ(constantPair(mkFun("f", {c("a")}), c("c")), P{});
}

TEST(Schema, CycleSearch) {
  using R = std::pair<bool, std::vector<Name>>;
  EXPECT_EQ(isLoop({}), (R{false, {}}));
  EXPECT_EQ(isLoop({{"f", {"f"}}}), (R{false, {}}));
  EXPECT_EQ(tesloop(), (R{false, {}}));
  EXPECT_EQ(isLoop({{"f", {"g"}}, {"g", {"f"}}}), (R{true, {"f", "g"}}));
  EXPECT_EQ(isLoop({{"f", {"g"}}, {"g", {"h"}}, {"h", {"g"}}}), (R{true, {"h", "g"}}));
  // A node that is its own successor counts once the graph has two entries.
  EXPECT_EQ(isLoop({{"f", {"f"}}, {"g", {"h"}}}).first, true);
  EXPECT_EQ(isLoop({{"f", {"g", "h"}}, {"g", {"h"}}}), (R{false, {}}));
}

TEST(Schema, MutualReachIsSharingACycle) {
  // 0 -> 1 -> 2 -> 0, 3 -> 3, 4 -> 0, 5 alone.
  const MutualReach m({{1}, {2}, {0}, {3}, {0}, {}});
  EXPECT_TRUE(m.both(0, 2));
  EXPECT_TRUE(m.both(2, 1));
  EXPECT_TRUE(m.both(1, 1));
  EXPECT_TRUE(m.both(3, 3));
  EXPECT_FALSE(m.both(4, 4));
  EXPECT_FALSE(m.both(4, 0));
  EXPECT_FALSE(m.both(0, 3));
  EXPECT_FALSE(m.both(5, 5));
}

TEST(Schema, StatusTable) {
  Sig sig{{"f", mkArrow({b("a")}, b("a"))}, {"g", b("a")}, {"f", b("b")}};
  StatusTable tb = attach(Status::RL, {"f", "g"}, sig);
  EXPECT_EQ(detach(tb), sig);
  EXPECT_EQ(tb.equal, (std::vector<Name>{"f", "g"}));
  EXPECT_TRUE(tb.isEqual("g"));
  EXPECT_FALSE(tb.isEqual("h"));
  EXPECT_EQ(getty(tb, "f"), mkArrow({b("a")}, b("a")));  // the first of its declarations
  EXPECT_EQ(getStatus(tb, "g"), Status::RL);
  EXPECT_EQ(errorOf([&] { getty(tb, "h"); }), "no fun sym h in getty");
  EXPECT_EQ(errorOf([&] { getStatus(tb, "h"); }), "no fun sym h in getStatus");
}

TEST(Schema, Subterms) {
  NameSupply ns;
  Tm t = mkFun("f", {mkAbs("x", mkMeta("M", {mkV("x")})), c("a")});
  Tms s = subtms(t);
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[0], t);
  EXPECT_EQ(s[2], mkMeta("M", {mkV("x")}));
  EXPECT_EQ(s[3], mkV("x"));
  EXPECT_EQ(s[4], c("a"));
  EXPECT_THROW(subtms(mkFlex(c("a"), c("b"))), Error);
  // No term is above a variable it does not hold, and nothing below the
  // arguments of a meta-variable counts: F[x] may be x itself.
  EXPECT_FALSE(sup(ns, mkFun("f", {mkMeta("M", {})}), mkV("y")));
  EXPECT_FALSE(sup(ns, mkMeta("F", {mkV("x")}), mkV("x")));
  EXPECT_FALSE(sup(ns, mkFun("f", {mkMeta("F", {c("a")})}), c("a")));
  EXPECT_TRUE(sup(ns, mkFun("f", {mkMeta("F", {c("a")})}), mkMeta("F", {c("a")})));
}

namespace {

// Bounded path search from v of depth d; writes the last depth-0 path to recorded.
template <class N>
bool steps(const std::vector<std::pair<N, std::vector<N>>>& g, const N& v, int d,
           const std::vector<N>& path, std::vector<N>& recorded) {
  if (d == 0) {
    recorded.clear();
    for (const auto& n : path)
      if (std::find(recorded.begin(), recorded.end(), n) == recorded.end()) recorded.push_back(n);
    return false;
  }
  const std::vector<N>* succ = nullptr;
  for (const auto& e : g)
    if (e.first == v) { succ = &e.second; break; }
  if (!succ) return false;
  std::vector<N> next;
  next.reserve(path.size() + 1);
  next.push_back(v);
  next.insert(next.end(), path.begin(), path.end());
  bool any = false;
  for (const auto& x : *succ) {
    bool b = steps(g, x, d - 1, next, recorded);  // every successor is searched
    if (b || std::find(path.begin(), path.end(), x) != path.end()) any = true;
  }
  return any;
}

// The cycle search from every node with depth the number of entries: the
// full enumeration that isLoop must agree with.
template <class N>
bool isLoop_(const std::vector<std::pair<N, std::vector<N>>>& g, std::vector<N>& recorded) {
  bool any = false;
  const int n = static_cast<int>(g.size());
  for (const auto& e : g)
    if (steps(g, e.first, n, std::vector<N>{}, recorded)) any = true;
  return any;
}

}  // namespace

// The fast search gives what the full enumeration gives, path included.
TEST(Schema, CycleSearchAgreesWithEnumeration) {
  std::mt19937 rng(7);
  const std::vector<Name> pool{"a", "b", "c", "d", "e", "f"};
  for (int round = 0; round < 3000; ++round) {
    const int entries = static_cast<int>(rng() % 6);
    FunGraph g;
    std::vector<Name> srcs = pool;
    std::shuffle(srcs.begin(), srcs.end(), rng);
    for (int i = 0; i < entries; ++i) {
      std::vector<Name> succ;
      const int k = static_cast<int>(rng() % 4);
      for (int j = 0; j < k; ++j) {
        Name x = pool[rng() % pool.size()];
        if (std::find(succ.begin(), succ.end(), x) == succ.end()) succ.push_back(x);
      }
      g.push_back({srcs[static_cast<size_t>(i)], succ});
    }
    std::vector<Name> recorded;
    const bool b = isLoop_(g, recorded);
    const std::pair<bool, std::vector<Name>> want =
        b ? std::pair<bool, std::vector<Name>>{true, recorded} : std::pair<bool, std::vector<Name>>{false, {}};
    ASSERT_EQ(isLoop(g), want) << "round " << round;
  }
}

TEST(Schema, CycleSearchOnManyMutualCalls) {
  std::vector<Name> fs;
  for (int i = 0; i < 40; ++i) fs.push_back(std::string("f").append(std::to_string(i)));
  FunGraph g;
  for (const auto& f : fs) {
    std::vector<Name> succ;
    for (const auto& h : fs)
      if (h != f) succ.push_back(h);
    g.push_back({f, succ});
  }
  auto r = isLoop(g);
  EXPECT_TRUE(r.first);
  EXPECT_EQ(r.second.front(), "f38");
}

TEST(Schema, FunctionDependencyGraph) {
  NRules rs{rule("1", f("f", {m("X")}), f("g", {f("f", {m("X")})})), rule("2", f("g", {m("X")}), m("X"))};
  EXPECT_EQ(mkFundep(rs), (FunGraph{{"f", {"g"}}}));
  EXPECT_THROW(mk(rule("1", m("X"), m("X"))), Error);
  // The graph is what toAdj makes of the concatenated edges: few symbols, and
  // few heads with long successor lists that repeat (as many rules on one root).
  std::mt19937 rng(3);
  struct Shape { size_t heads, syms; int rules; };
  for (const Shape sh : {Shape{5, 5, 6}, Shape{2, 60, 120}}) {
    for (int round = 0; round < 300; ++round) {
      NRules sys;
      std::vector<std::pair<Name, Name>> edges;
      const int n = static_cast<int>(rng() % static_cast<unsigned>(sh.rules));
      auto sym = [&](size_t k) { return mkFun("s" + std::to_string(rng() % k), {}); };
      for (int i = 0; i < n; ++i) {
        Tms args;
        for (int j = static_cast<int>(rng() % 4); j > 0; --j) args.push_back(sym(sh.syms));
        NRule r{std::to_string(i), Rule{sym(sh.heads), mkFun("s" + std::to_string(rng() % sh.syms), args)}};
        auto e = mk(r);
        edges.insert(edges.end(), e.begin(), e.end());
        sys.push_back(r);
      }
      ASSERT_EQ(mkFundep(sys), toAdj(edges)) << sh.syms << " " << round;
    }
  }
}

TEST(Schema, SubtermRelations) {
  NameSupply ns;
  Tm a = c("a");
  Tm ga = mkFun("g", {a});
  EXPECT_TRUE(sup(ns, mkFun("f", {ga}), ga));
  EXPECT_FALSE(sup(ns, mkFun("f", {a}), mkFun("f", {a})));
  // A variable bound in s stands for no subterm of an instance; one free in s does.
  EXPECT_FALSE(sup(ns, mkFun("f", {mkAbs("y", mkV("y"))}), mkV("y")));
  EXPECT_FALSE(sup(ns, mkFun("f", {mkAbs("y", mkFun("h", {mkV("y")}))}), mkFun("h", {mkV("y")})));
  EXPECT_TRUE(sup(ns, mkFun("f", {mkFun("h", {mkV("y")})}), mkV("y")));
  EXPECT_TRUE(sup(ns, mkFun("f", {mkAbs("x", mkFun("h", {mkV("x")}))}), mkAbs("z", mkFun("h", {mkV("z")}))));
  EXPECT_FALSE(sup(ns, mkFun("f", {mkMeta("M", {}), a}), mkV("y")));
  EXPECT_TRUE(sup_(ns, {"g", "k"}, mkFun("f", {ga}), mkFun("k", {a})));
  EXPECT_FALSE(sup(ns, mkFun("f", {ga}), mkFun("k", {a})));
  EXPECT_TRUE(csup(ns, mkAbs("x", mkFun("f", {ga})), mkAbs("x", ga)));
  EXPECT_FALSE(csup(ns, mkAbs("x", mkFun("f", {ga})), mkAbs("y", ga)));
}

TEST(Schema, RecursiveCallArguments) {
  NameSupply ns;
  Sig sig{{"f", mkArrow({mkArrow({b("o")}, b("o"))}, b("o"))}, {"s", mkArrow({b("o")}, b("o"))}};
  Sig msig{{"F", mkArrow({b("o")}, b("o"))}, {"X", b("o")}};
  // x.F[x] over y.F[y]: y becomes x, F[x] is no strict subterm of itself and
  // all its arguments are variables of vars.
  EXPECT_FALSE(gtSt(ns, sig, msig, {"F"}, mkAbs("x", mkMeta("F", {mkV("x")})), mkAbs("y", mkMeta("F", {mkV("y")}))));
  // A meta-variable applied to something smaller than a variable.
  Tm fx = mkMeta("F", {mkV("x")});
  Tm fsx = mkMeta("F", {mkFun("s", {mkV("x")})});
  EXPECT_FALSE(gtstl(sig, msig, {"x", "F"}, fx, mkMeta("G", {mkFun("s", {mkV("x")})})));
  EXPECT_FALSE(gtstl(sig, msig, {"x", "F"}, fx, fx));
  EXPECT_TRUE(gtSt(ns, sig, msig, {"X"}, mkFun("s", {mkMeta("X", {})}), mkMeta("X", {})));
  // Below a symbol, an instance of F is smaller (ordinal-like recursion);
  // against F[x] itself it is not, else f(x.F[x]) -> f(x.F[s(x)]) would pass.
  EXPECT_TRUE(gtstl(sig, msig, {"x", "F"}, mkFun("s", {fx}), fsx));
  EXPECT_FALSE(gtSt(ns, sig, msig, {"F"}, mkAbs("x", fx), mkAbs("y", mkMeta("F", {mkFun("s", {mkV("y")})}))));
  // Below common binders the bodies are compared; not when the right binder
  // would capture a variable bound above the right side's call.
  Tm sx = mkFun("s", {mkV("x")});
  EXPECT_TRUE(gtSt(ns, sig, msig, {}, mkAbs("x", mkFun("s", {sx})), mkAbs("y", mkFun("s", {mkV("y")}))));
  EXPECT_FALSE(gtSt(ns, sig, msig, {}, mkAbs("x", mkFun("s", {sx})), mkAbs("y", sx)));
}
