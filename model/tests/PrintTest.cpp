/*
 * Tests the printers for meta-terms, rules, sequences, substitutions and highlighted positions,
 * and the small list and text helpers beside them. Terms come from the Build helpers (f, c, v, m,
 * mkAbs, mkFlex), and each case compares the text for a LogMode with an exact string. showTm_
 * gives the raw text, and showTm gives the same text after smartPar drops one outer pair of
 * parentheses. The last two tests cover terms at and beyond kMaxTermDepth, and dismantle frees
 * those chains one level at a time.
 */
#include <gtest/gtest.h>

#include "model/Depth.h"
#include "model/Print.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

namespace {

// Takes a deep chain apart from the root, so that freeing it does not recurse.
void dismantle(Tm t) {
  // Each pass keeps the one child in next before t is reassigned, so dropping the parent releases
  // a single node while the rest of the chain is still held.
  while (t) {
    // next starts empty, so a node that is neither an abstraction nor a function with arguments
    // ends the loop.
    Tm next;
    if (const auto* a = std::get_if<TmAbs>(&t->v)) next = a->body;
    else if (const auto* g = std::get_if<TmFun>(&t->v); g && !g->args.empty()) next = g->args[0];
    t = next;
  }
}

// raw is the expected showTm_ text and smart the expected showTm text for the same term t.
struct TmCase {
  Tm t;
  std::string raw, smart;
};

}  // namespace

// Infix symbols (plus, times, comp, qu, bind) print with spaces and get parentheses only where
// they nest. A function argument such as f(a + b) gets none, and a binary form given the wrong
// number of arguments falls back to prefix form, as with bind(x,y,z) and plus(x). The
// three-argument pqu prints its second argument, then the first in angle brackets, then the third.
TEST(Print, MetaTermTexts) {
  Tm ab = f("plus", {c("a"), c("b")});
  const std::vector<TmCase> cases = {
      {v("x"), "x", "x"},
      {c("f"), "f", "f"},
      {m("M"), "M", "M"},
      {f("f", {c("a"), c("b")}), "f(a,b)", "f(a,b)"},
      {m("M", {c("a"), v("b")}), "M[a,b]", "M[a,b]"},
      {mkAbs("x", f("f", {v("x")})), "x.f(x)", "x.f(x)"},
      {mkAbs("x", mkAbs("y", v("x"))), "x.y.x", "x.y.x"},
      {f("f", {ab}), "f(a + b)", "f(a + b)"},
      {f("plus", {ab, c("c")}), "((a + b) + c)", "(a + b) + c"},
      {f("bind", {v("x"), v("y")}), "(x >>=y)", "x >>=y"},
      {f("bind", {v("x"), v("y"), v("z")}), "bind(x,y,z)", "bind(x,y,z)"},
      {f("plus", {v("x"), v("y")}), "(x + y)", "x + y"},
      {f("plus", {v("x")}), "plus(x)", "plus(x)"},
      {f("comp", {v("x"), v("y")}), "(x<>y)", "x<>y"},
      {f("times", {v("x"), v("y")}), "(x * y)", "x * y"},
      {f("qu", {v("x"), v("y")}), "(x ? y)", "x ? y"},
      {f("pqu", {ab, c("c"), c("d")}), "(c ?<a + b> d)", "c ?<a + b> d"},
      {f("pqu", {c("a"), c("c")}), "pqu(a,c)", "pqu(a,c)"},
      {f("app", {c("a"), c("c")}), "app(a,c)", "app(a,c)"},
      {mkFlex(ab, f("plus", {c("c"), c("d")})), "(a + b)<->(c + d)", "a + b)<->(c + d"},
      {m("M", {ab, f("times", {ab, ab})}), "M[a + b,(a + b) * (a + b)]", "M[a + b,(a + b) * (a + b)]"},
      {f("f", {f("g", {f("plus", {v("x"), v("y")})})}), "f(g(x + y))", "f(g(x + y))"},
      {mkAbs("x", ab), "x.(a + b)", "x.(a + b)"},
  };
  // Both printers run on every case, so one table checks the raw text and the effect of smartPar
  // on it.
  for (const auto& k : cases) {
    EXPECT_EQ(showTm_(LogMode::Plain, k.t), k.raw);
    EXPECT_EQ(showTm(LogMode::Plain, k.t), k.smart);
  }
}

// The Terminal mode wraps a flex pair in the ANSI green code 32 and the reset code 0, while TeX
// and Plain give the bare "left<->right" text.
TEST(Print, FlexPairIsGreenOnTheTerminalOnly) {
  const Tm flex = mkFlex(m("M"), v("x"));
  EXPECT_EQ(showTm(LogMode::Terminal, flex), "\x1b[32mM<->x\x1b[0m");
  EXPECT_EQ(showRule(LogMode::Terminal, Rule{flex, flex}), "\x1b[32mM<->x\x1b[0m => \x1b[32mM<->x\x1b[0m");
  EXPECT_EQ(showTm(LogMode::TeX, flex), "M<->x");
}

// An empty sequence gives "" even with an opening bracket. Otherwise bra closes the bracket, so
// "[o| " is paired with " |]". showNRule puts "(label)  " in front and ends with a newline, which
// showNRule_ leaves off.
TEST(Print, SeqRulesAndSubstitutions) {
  EXPECT_EQ(showSeq(LogMode::Plain, {}, "(", ","), "");
  EXPECT_EQ(showSeq(LogMode::Plain, {f("plus", {c("a"), c("b")}), v("x")}, "[o| ", "; "), "[o| a + b; x |]");
  NRule r1{"1", Rule{f("f", {v("x")}), v("x")}};
  EXPECT_EQ(showRule(LogMode::Plain, r1.rule), "f(x) => x");
  EXPECT_EQ(showNRule(LogMode::Plain, r1), "(1)  f(x) => x\n");
  EXPECT_EQ(showNRule_(LogMode::Plain, r1), "(1)  f(x) => x");
  NRule r2{"ap", Rule{f("plus", {v("x"), v("y")}), f("plus", {v("y"), v("x")})}};
  EXPECT_EQ(showRules(LogMode::Plain, {r1, r2}), "(1)  f(x) => x\n(ap)  x + y => y + x\n");
  EXPECT_EQ(showRules(LogMode::Plain, {}), "");
  EXPECT_EQ(showSubst(LogMode::Plain, {{"x", c("a")}, {"y", f("f", {c("b")})}}), "x|-> a, y|-> f(b)");
  EXPECT_EQ(showSubst(LogMode::Plain, {{"x", f("plus", {c("a"), c("b")})}}), "x|-> a + b");
  EXPECT_EQ(showSubst(LogMode::Plain, {}), "");
}

// A Position is a path of argument indices counted from 1, and the empty path marks the whole
// term. A path that leaves the term, like {9} in a binary term, {2} in a one-argument f or {1,1,1}
// below the constant a, marks nothing. Under highlighting plus prints in prefix form, as
// plus(a,b). In pqu, position 1 is the part in angle brackets; for an abstraction it is the body;
// for a flex pair position 2 is the right side.
TEST(Print, HighlightedTerm) {
  Tm fag = f("f", {c("a"), f("g", {c("b")})});
  Tm fqu = f("f", {f("qu", {c("a"), c("b")})});
  Tm ab = f("plus", {c("a"), c("b")});
  struct Case {
    Position p;
    Tm t;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{2}, fag, "f(a,|g(b)|)"},
      {{}, fag, "|f(a,g(b))|"},
      {{2, 1}, fag, "f(a,g(|b|))"},
      {{1}, fqu, "f(|(a ? b)|)"},
      {{2}, fqu, "f((a ? b))"},
      {{1, 1, 1}, fqu, "f((a ? b))"},
      {{9}, ab, "plus(a,b)"},
      {{}, f("qu", {c("a"), c("b")}), "|(a ? b)|"},
      {{3}, f("qu", {c("a"), c("b")}), "a ? b"},
      {{2}, f("app", {c("a"), c("b")}), "a@|b|"},
      {{1}, f("bind", {c("a"), c("b")}), "|a| >>=b"},
      {{1}, f("pqu", {ab, c("c"), c("d")}), "c ?<|plus(a,b)|> d"},
      {{3}, f("pqu", {ab, c("c"), c("d")}), "c ?<plus(a,b)> |d|"},
      {{1}, mkAbs("x", f("g", {v("x")})), "x.|g(x)|"},
      {{2}, m("M", {v("x"), v("y")}), "M[x,|y|]"},
      {{2}, mkFlex(m("M"), f("qu", {c("a"), c("b")})), "M<->|(a ? b)|"},
      {{}, mkFlex(m("M"), v("x")), "|M<->x|"},
  };
  for (const auto& k : cases) EXPECT_EQ(showTmHat(LogMode::Plain, k.p, k.t), k.text);
  // The mark itself depends on the mode: blue ANSI code 34 on the Terminal, and \h{...} for TeX.
  EXPECT_EQ(showTmHat(LogMode::Terminal, {1}, fag), "f(\x1b[34ma\x1b[0m,g(b))");
  EXPECT_EQ(showTmHat(LogMode::TeX, {1}, fag), "f(\\h{a},g(b))");
}

// bra closes the known openers with their mirror. "_", " " and "" get no closing text, and "abc"
// is repeated on both sides.
TEST(Print, BracketsAndParentheses) {
  const std::vector<std::pair<std::string, std::string>> bras = {
      {"(", "(x)"}, {"[", "[x]"}, {"[[", "[[x]]"}, {"[o| ", "[o| x |]"}, {"{", "{x}"},
      {"<", "<x>"}, {"_", "_x"},  {" ", " x"},     {"", "x"},         {"abc", "abcxabc"},
  };
  for (const auto& [open, text] : bras) EXPECT_EQ(bra(open, "x"), text);
  // smartPar drops the first and last character whenever the text starts with '(' and ends with
  // ')', so "(a)(b)" gives "a)(b" and "((x))" loses one pair only. A text missing either end is
  // returned unchanged.
  const std::vector<std::pair<std::string, std::string>> pars = {
      {"(a)(b)", "a)(b"}, {"()", ""}, {"f(x)", "f(x)"}, {"", ""}, {"(", "("}, {"(x", "(x"}, {"((x))", "(x)"},
  };
  for (const auto& [in, out] : pars) EXPECT_EQ(smartPar(in), out);
}

// which gives positions counted from 1, while wh counts from the offset it is given, here 0. No
// match gives an empty vector.
TEST(Print, ListHelpers) {
  auto num = [](int i) { return std::to_string(i); };
  EXPECT_EQ(sepBy(", ", num, std::vector<int>{}), "");
  EXPECT_EQ(sepBy(", ", num, std::vector<int>{7}), "7");
  EXPECT_EQ(sepBy(", ", num, std::vector<int>{7, 8, 9}), "7, 8, 9");
  auto eq = [](int a, int b) { return a == b; };
  EXPECT_EQ(which(eq, 2, std::vector<int>{2, 1, 2}), (std::vector<int>{1, 3}));
  EXPECT_EQ(wh(eq, 0, 2, std::vector<int>{2, 1, 2}), (std::vector<int>{0, 2}));
  EXPECT_EQ(which(eq, 5, std::vector<int>{2, 1, 2}), std::vector<int>{});
}

// showIdAFSM spells '+' as "xplus", '*' as "xtimes" and a quote as "d", and keeps letters, digits
// and underscores.
TEST(Print, AfsmIdentifiers) {
  EXPECT_EQ(showIdAFSM("f+g*h'"), "fxplusgxtimeshd");
  EXPECT_EQ(showIdAFSM("++''"), "xplusxplusdd");
  EXPECT_EQ(showIdAFSM("plain_x1"), "plain_x1");
}

// A TUnknown operand makes the result TUnknown in every case, even beside TFalse. Only two known
// values give a known result.
TEST(Print, ThreeValuedConjunction) {
  using enum TBool;
  const std::vector<std::tuple<TBool, TBool, TBool>> cases = {
      {TTrue, TTrue, TTrue},         {TTrue, TFalse, TFalse},       {TFalse, TTrue, TFalse},
      {TFalse, TFalse, TFalse},      {TFalse, TUnknown, TUnknown},  {TUnknown, TFalse, TUnknown},
      {TTrue, TUnknown, TUnknown},   {TUnknown, TTrue, TUnknown},   {TUnknown, TUnknown, TUnknown},
  };
  for (const auto& [a, b, r] : cases) EXPECT_EQ(andT(a, b), r);
}

TEST(Print, AccessorsAndParallelOverlaps) {
  NRule o{"1", Rule{f("f", {v("x")}), v("x")}};
  NRule i{"2", Rule{c("a"), c("b")}};
  EXPECT_EQ(lhs(o), o.rule.lhs);
  EXPECT_EQ(rhs(o), o.rule.rhs);
  EXPECT_EQ(label(o), "1");
  // The fields are the outer rule, the inner rule, the position of the overlap, the unifier and a
  // list of flex pairs. getenv returns the unifier.
  OVL ovl{o, i, {1}, {{"x", c("a")}}, {{m("M"), v("y")}}};
  EXPECT_EQ(getenv(ovl), ovl.unifier);
  // injPOVL turns the single inner rule into a list of inner entries, each paired with its
  // position. getOVL converts back only while that list holds exactly one entry.
  POVL p = injPOVL(LogMode::Plain, ovl);
  ASSERT_EQ(p.inners.size(), 1u);
  EXPECT_EQ(p.inners[0].second, (Position{1}));
  EXPECT_EQ(getOVL(p), ovl);
  CP cp{ovl, {"1", c("a")}, f("f", {c("a")}), {"2", f("f", {c("b")})}};
  PCP pcp = injPCP(LogMode::Plain, cp);
  EXPECT_EQ(pcp.povl, p);
  EXPECT_EQ(pcp.innerReduct.first, std::vector<Name>{"2"});
  EXPECT_EQ(pcp.innerReduct.second, cp.innerReduct.second);
  // With a second inner entry the parallel overlap no longer fits a plain OVL, so getOVL throws
  // Error.
  p.inners.push_back(p.inners[0]);
  EXPECT_THROW(getOVL(p), Error);
}

TEST(Print, LinearOnLongAndDeepTerms) {
  // A long flat term and a deep nest of operators print in one pass each.
  Tms args(200000, c("a"));
  // The text is "f(" plus one "a" and one comma or closing ")" per argument: 2 + 2·200000
  // characters.
  EXPECT_EQ(showTm(LogMode::Plain, f("f", args)).size(), 2 + 2 * 200000);
  // Each loop adds a g node and a plus node, so n iterations stay within kMaxTermDepth.
  const int n = kMaxTermDepth / 2;  // two levels each
  Tm t = v("x");
  for (int i = 0; i < n; ++i) t = f("g", {f("plus", {t, c("a")})});
  std::string s = showTm(LogMode::Plain, t);
  EXPECT_EQ(s.substr(0, 6), "g(g(g(");
  // Each level adds "g(" and " + a)", which is 7 characters, around the single "x". For example,
  // g(x + a) has 8 characters.
  EXPECT_EQ(s.size(), n * 7 + 1u);
  dismantle(std::move(t));
}

// The loop wraps x in kMaxTermDepth + 1 abstractions, which is too deep. Both the plain and the
// highlighting printers must stop with Error.
TEST(Print, TooDeepEndsTheRun) {
  Tm t = v("x");
  for (int i = 0; i <= kMaxTermDepth; ++i) t = mkAbs("y", t);
  EXPECT_THROW(showTm(LogMode::Plain, t), Error);
  EXPECT_THROW(showTmHat(LogMode::Plain, {}, t), Error);
  dismantle(std::move(t));
}
