/*
 * Unit tests for the term utilities: name collectors over meta-terms and rules, the section
 * getters of raw declarations, spine stripping, printing of lambda terms, conversion between
 * meta-terms and lambda terms, adjacency lists and small list helpers. Each test builds values
 * with the support builders (f, v, m, c, mkAbs and the like) and compares them with EXPECT_EQ, or
 * uses errorOf to check the exact message an Error carries. The term collectors return names in
 * the order they are met, repeats included, and the expectations depend on that order.
 */
#include <gtest/gtest.h>

#include "model/Depth.h"
#include "model/Print.h"
#include "model/Utils.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

// The binder x hides only the variable x, so y is the one free name and x the one bound name.
TEST(Utils, Collectors) {
  Tm t = mkAbs("x", f("f", {v("x"), v("y")}));
  EXPECT_EQ(freevars(t), Names{"y"});
  EXPECT_EQ(boundvars(t), Names{"x"});
  EXPECT_EQ(freeMvars(mkAbs("x", m("M", {v("x")}))), Names{"M"});
  // A meta-variable named like an enclosing binder is still free: binders hide variables, not
  // meta-variables.
  EXPECT_EQ(freeMvars(mkAbs("x", m("x"))), Names{});
  // Traced: funsyms meets the outer g, then h inside M's argument, then g under the binder, giving
  // g, h, g. The z under the binder is bound, so freevars gives the first z, w and the last z.
  Tm big = f("g", {m("M", {f("h", {v("z")})}), mkAbs("z", f("g", {v("z"), m("M"), v("w")})), v("z")});
  EXPECT_EQ(funsyms(big), (Names{"g", "h", "g"}));
  EXPECT_EQ(freevars(big), (Names{"z", "w", "z"}));
  EXPECT_EQ(boundvars(big), Names{"z"});
  EXPECT_EQ(freeMvars(big), (Names{"M", "M"}));
  // A binder shadowed twice still hides its name below the inner one only.
  Tm shadow = mkAbs("x", f("f", {mkAbs("x", v("x")), v("x")}));
  EXPECT_EQ(freevars(shadow), Names{});
  EXPECT_EQ(boundvars(shadow), (Names{"x", "x"}));
  // A flex term makes every collector throw, whether it is the whole term or nested inside a
  // function.
  Tm fl = mkFlex(m("M"), v("x"));
  for (auto collect : {funsyms, freevars, boundvars, freeMvars}) {
    EXPECT_THROW(collect(fl), Error);
    EXPECT_THROW(collect(f("f", {fl})), Error);
  }
}

TEST(Utils, RuleCollectors) {
  Rule r1{f("f", {m("M"), m("N")}), f("g", {m("N")})};
  Rule r2{f("h", {m("K")}), m("M")};
  EXPECT_EQ(funsymsRule(r1), (Names{"f", "g"}));
  EXPECT_EQ(funsymsNRules({{"1", r1}, {"2", r2}}), (Names{"f", "g", "h"}));
  // The left side is collected before the right, so N appears twice.
  EXPECT_EQ(fvRule(r1), (Names{"M", "N", "N"}));
  // Across several rules each name is kept once, in order of first occurrence: r1 gives M, N and
  // r2 adds K.
  EXPECT_EQ(fvRules(Rules{r1, r2}), (Names{"M", "N", "K"}));
  // Named rules are read in list order, so r2's K and M come before r1's N.
  EXPECT_EQ(fvRules(NRules{{"1", r2}, {"2", r1}}), (Names{"K", "M", "N"}));
}

TEST(Utils, RawBoundNamesAndSections) {
  // Binder lists are collected under both application and sequence nodes.
  RTm t = mkRApp(mkRLam({"x", "y"}, mkRID("x")), mkRSeq(mkRLam({"z"}, mkRV("z")), mkREnd()));
  EXPECT_EQ(boundvarsR(t), (Names{"x", "y", "z"}));
  Sig f1 = {{"f", mkB("o")}}, f2 = {{"g", mkB("o")}}, v1 = {{"x", mkB("o")}, {"y", mkB("o")}};
  RRule rr{mkRID("a"), mkRID("b")};
  RDecls ds = {RComment{"c"}, RFun{f1}, RVar{v1}, RFun{f2}, RRules{{rr}}, RVar{{}}};
  // Every section of a kind, in file order.
  EXPECT_EQ(getFUN(ds), (Sig{f1[0], f2[0]}));
  // The empty VAR section adds nothing, so only v1's entries remain.
  EXPECT_EQ(getVAR(ds), v1);
  EXPECT_EQ(getVARS(ds), (Names{"x", "y"}));
  EXPECT_EQ(getRULES(ds), std::vector<RRule>{rr});
  // An empty list of declarations gives an empty signature.
  EXPECT_EQ(getFUN({}), Sig{});
  EXPECT_EQ(getRULES({RFun{f1}}), std::vector<RRule>{});
  EXPECT_EQ(funsymsSig(v1), (Names{"x", "y"}));
  EXPECT_EQ(sel_ty(v1[0]), mkB("o"));
  EXPECT_EQ(funsym(f1[0]), "f");
}

TEST(Utils, SmallOperations) {
  // Unknown entries are skipped; when all are unknown, the result is unknown.
  EXPECT_EQ(firstKnown({mkUnknown(), mkB("a"), mkB("b")}), mkB("a"));
  EXPECT_EQ(firstKnown({mkUnknown()}), mkUnknown());
  EXPECT_EQ(rootfun(f("f", {v("x")})), "f");
  // Only a function application has a root symbol; a variable or a meta-variable raises this
  // error.
  EXPECT_EQ(errorOf([] { rootfun(v("x")); }), "not possible in rootfun.");
  EXPECT_EQ(errorOf([] { rootfun(m("M")); }), "not possible in rootfun.");
}

TEST(Utils, Spines) {
  // The nested applications form the spine f x y; strip gives the head and its arguments in order.
  Term fx = mkApp(mkApp(mkC("f"), mkO("x")), mkO("y"));
  auto [h, as] = strip(fx);
  EXPECT_EQ(h, mkC("f"));
  EXPECT_EQ(as, (Terms{mkO("x"), mkO("y")}));
  EXPECT_EQ(strip(mkO("x")), std::make_pair(mkO("x"), Terms{}));
  // strip_ puts its extra arguments after the spine's own.
  EXPECT_EQ(strip_(fx, {mkO("z")}).second, (Terms{mkO("x"), mkO("y"), mkO("z")}));
  Term lam = mkLam("x", mkO("x"));
  // Stripping stops at a lambda head, since it is not an application.
  EXPECT_EQ(strip(mkApp(lam, mkO("y"))), std::make_pair(lam, Terms{mkO("y")}));

  // stripTm reads "ap" nodes as application: ap(ap(h, a), b) becomes h with arguments a, b.
  Tm hab = f("ap", {f("ap", {v("h"), c("a")}), c("b")});
  EXPECT_EQ(stripTm(hab), std::make_pair(v("h"), Tms{c("a"), c("b")}));
  Tm fabc = f("f", {c("a"), c("b"), c("c")});
  // A function other than "ap" is not unwound: the term comes back whole with no arguments.
  EXPECT_EQ(stripTm(fabc), std::make_pair(fabc, Tms{}));
  // A two-argument "plus" is also unwound, into head a with argument b.
  EXPECT_EQ(stripTm(f("plus", {c("a"), c("b")})), std::make_pair(c("a"), Tms{c("b")}));
  EXPECT_EQ(stripTm_(hab, {c("z")}).second, (Tms{c("a"), c("b"), c("z")}));
}

// showTerm_ gives the fully bracketed form; showTerm gives the form with the outer brackets
// removed.
TEST(Utils, LambdaTermText) {
  struct Case {
    Term t;
    std::string raw, smart;
  };
  Term fx = mkLam("x", mkApp(mkC("f"), mkO("x")));
  const std::vector<Case> cases = {
      {fx, "(\\x.f x)", "\\x.f x"},
      {mkApp(mkApp(mkC("f"), mkO("x")), mkO("y")), "(f x y)", "f x y"},
      {mkApp(mkC("f"), mkApp(mkC("g"), mkO("y"))), "(f (g y))", "f (g y)"},
      {mkApp(fx, mkW("M")), "(\\x.f x M)", "\\x.f x M"},
      {mkLam("x", mkLam("y", mkO("x"))), "(\\x.\\y.x)", "\\x.\\y.x"},
      {mkPair(mkApp(mkW("F"), mkO("x")), mkW("G")), "(F x) :#: G", "(F x) :#: G"},
      {mkPair(mkW("F"), mkApp(mkW("G"), mkO("y"))), "F :#: (G y)", "F :#: (G y)"},
      {mkPair(mkApp(mkW("F"), mkO("x")), mkApp(mkW("G"), mkO("y"))), "(F x) :#: (G y)", "F x) :#: (G y"},
      {mkApp(mkC("f"), mkPair(mkApp(mkW("F"), mkO("x")), mkW("G"))), "(f (F x) :#: G)", "f (F x) :#: G"},
      {mkC("+'*"), "xplusdxtimes", "xplusdxtimes"},
      {mkEnd(), "End", "End"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(showTerm_(k.t), k.raw);
    EXPECT_EQ(showTerm(k.t), k.smart);
  }
  // Meta-terms print in applicative form, with nested applications in brackets.
  EXPECT_EQ(showTmTRS(f("f", {v("x"), f("g", {m("M")})})), "f x (g M)");
  // The "+" symbol is printed as a word.
  EXPECT_EQ(showTmTRS(mkAbs("x", f("+", {v("x")}))), "\\x.xplus x");
}

TEST(Utils, Conversions) {
  // Function symbols become constants applied one argument at a time, variables become mkO and
  // meta-variables become mkW.
  EXPECT_EQ(metaTOlterm(f("f", {v("x"), m("M", {v("y")})})),
            mkApp(mkApp(mkC("f"), mkO("x")), mkApp(mkW("M"), mkO("y"))));
  EXPECT_EQ(metaTOlterm(mkAbs("x", c("a"))), mkLam("x", mkC("a")));
  EXPECT_EQ(metaTOlterm(m("M")), mkW("M"));
  // A pair of a meta-variable and a variable converts back to a flex term.
  EXPECT_EQ(ltermTOmeta(mkPair(mkW("F"), mkO("x"))), mkFlex(m("F"), v("x")));
  // A flex term nested in a function cannot be converted.
  EXPECT_THROW(metaTOlterm(f("f", {mkFlex(m("M"), v("x"))})), Error);
  // An application headed by a variable has no meta-term form; the message shows the head and its
  // arguments.
  EXPECT_EQ(errorOf([] { ltermTOmeta(mkApp(mkO("y"), mkO("z"))); }),
            "ltermTOmeta: must not be happend \"y\"|[V \"z\"]");
  // End is rejected at the top and under an application.
  EXPECT_EQ(errorOf([] { ltermTOmeta(mkEnd()); }), "a lambda term 'End' is bad for tranlsation.");
  EXPECT_EQ(errorOf([] { ltermTOmeta(mkApp(mkC("f"), mkEnd())); }), "a lambda term 'End' is bad for tranlsation.");
  // A redex has no meta-term form either.
  EXPECT_THROW(ltermTOmeta(mkApp(mkLam("x", mkO("x")), mkO("y"))), Error);
}

TEST(Utils, ConversionsRoundTrip) {
  const std::vector<Tm> terms = {
      v("x"), c("a"), m("M"), m("M", {v("x"), c("a")}), f("f", {v("x"), m("M", {mkAbs("y", v("y"))})}),
      mkAbs("x", mkAbs("y", f("g", {v("y"), v("x")}))), f("plus", {f("plus", {c("a"), c("b")}), c("c")}),
      f("f", {}), mkAbs("x", m("x", {v("x")})),
  };
  // Each term is printed when its round trip fails.
  for (const auto& t : terms) EXPECT_EQ(ltermTOmeta(metaTOlterm(t)), t) << showTm(LogMode::Plain, t);
}

// A shared subterm is converted once, and still checked for the depth at
// which it is met again.
TEST(Utils, ConversionsKeepSharing) {
  // Each doubling reuses the same node twice, so the tree is exponential but the nodes are few.
  Tm wide = f("q", {v("x")});
  // A conversion that visited every path would not finish; matching shape and height show the
  // sharing is kept.
  for (int i = 0; i < 40; ++i) wide = f("p", {wide, wide});  // 2^41 nodes as a tree
  const Tm back = ltermTOmeta(metaTOlterm(wide));
  EXPECT_EQ(back->shape, wide->shape);
  EXPECT_EQ(back->height, wide->height);
  const Tm part = chain("g", 8, c("a"));
  // part is first met just under h, then again at the bottom of the chain. With kMaxTermDepth - 12
  // links there is room for it.
  EXPECT_NO_THROW(metaTOlterm(f("h", {part, chain("k", kMaxTermDepth - 12, part)})));
  // With kMaxTermDepth - 6 links, the second meeting of part goes past the limit, though part was
  // already converted at a shallow depth.
  EXPECT_EQ(errorOf([&] { metaTOlterm(f("h", {part, chain("k", kMaxTermDepth - 6, part)})); }),
            "term nested too deeply (more than " + std::to_string(kMaxTermDepth) + " levels)");
}

TEST(Utils, AdjacencyLists) {
  using E = std::pair<std::string, std::string>;
  // Targets are grouped by source in order of the source's first edge; the repeated a→b is kept
  // once.
  Adj<std::string, std::string> want = {{"a", {"b", "e"}}, {"c", {"d"}}};
  EXPECT_EQ(toAdj(std::vector<E>{{"a", "b"}, {"c", "d"}, {"a", "e"}, {"a", "b"}}), want);
  EXPECT_EQ(toAdj(std::vector<E>{}), (Adj<std::string, std::string>{}));
  // The one-pass build agrees with folding add from the last edge.
  std::vector<std::pair<int, int>> edges = {{1, 2}, {3, 1}, {1, 2}, {2, 2}, {3, 4}, {1, 5}, {3, 1}, {2, 1}};
  Adj<int, int> folded;
  // add puts a new edge in front, so folding from the last edge leaves the edges in their original
  // order.
  for (auto it = edges.rbegin(); it != edges.rend(); ++it) folded = add(*it, std::move(folded));
  // The folded lists keep repeats, so each list is reduced to its first occurrences before
  // comparing.
  for (auto& [a, bs] : folded) {
    std::vector<int> firsts;
    for (int b : bs)
      if (std::find(firsts.begin(), firsts.end(), b) == firsts.end()) firsts.push_back(b);
    bs = firsts;
  }
  EXPECT_EQ(toAdj(edges), folded);
  Adj<int, int> adj = {{1, {2}}, {3, {4}}};
  // An existing source gets the new target in front and moves to the front of the list.
  EXPECT_EQ(add(std::make_pair(3, 5), adj), (Adj<int, int>{{3, {5, 4}}, {1, {2}}}));
  // A new source is placed first.
  EXPECT_EQ(add(std::make_pair(7, 5), adj), (Adj<int, int>{{7, {5}}, {1, {2}}, {3, {4}}}));
}

TEST(Utils, ListHelpers) {
  std::vector<int> xs = {1, 2, 3, 4, 5};
  // The last chunk holds what is left; here it is 5.
  EXPECT_EQ(chunks(2, xs), (std::vector<std::vector<int>>{{1, 2}, {3, 4}, {5}}));
  EXPECT_EQ(chunks(5, xs), (std::vector<std::vector<int>>{xs}));
  // A chunk size of zero yields no chunks.
  EXPECT_EQ(chunks(0, xs), (std::vector<std::vector<int>>{}));
  EXPECT_EQ(chunks(2, std::vector<int>{}), (std::vector<std::vector<int>>{}));
  // Pairing stops at the shorter list, so only two sums are made.
  EXPECT_EQ(map2([](int a, char b) { return a + b; }, xs, std::vector<char>{10, 20}), (std::vector<int>{11, 22}));
  EXPECT_EQ(repeatn(0, 7), std::vector<int>{});
  // A negative count gives an empty list, like zero.
  EXPECT_EQ(repeatn(-1, 7), std::vector<int>{});
  EXPECT_EQ(repeatn(3, 7), (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(asc('A'), 65);
  // The character is read as unsigned, so a byte above 127 gives 233, not a negative number.
  EXPECT_EQ(asc('\xe9'), 233);
  auto pos = [](int x) { return x > 0; };
  EXPECT_TRUE(andMap(pos, xs));
  EXPECT_TRUE(andMap(pos, std::vector<int>{}));
  EXPECT_FALSE(orMap(pos, std::vector<int>{}));
  EXPECT_TRUE(orMap([](int x) { return x == 5; }, xs));
  // nth counts from 1; indices 0 and 6 are out of range and throw.
  EXPECT_EQ(nth(xs, 1), 1);
  EXPECT_EQ(nth(xs, 5), 5);
  EXPECT_THROW(nth(xs, 0), Error);
  EXPECT_THROW(nth(xs, 6), Error);
  // Order and repeats do not matter; each element must only occur in xs.
  EXPECT_TRUE(subseteq(std::vector<int>{5, 1, 1}, xs));
  EXPECT_FALSE(subseteq(std::vector<int>{6}, xs));
  EXPECT_EQ(unJust(std::optional<int>(4)), 4);
  // Unwrapping an empty optional throws.
  EXPECT_THROW(unJust(std::optional<int>()), Error);
  EXPECT_EQ(lmd_symbol, "");
}

TEST(Utils, FunctionSymbolsInOrder) {
  // Function symbols are gathered in order through lambdas and meta-variable arguments, with
  // repeats kept.
  Tm t = f("f", {lam("x", m("M", {f("g", {v("x")})})), f("f")});
  EXPECT_EQ(funsTm(t), (std::vector<Name>{"f", "g", "f"}));
  // The left side's symbols come before the right side's h.
  EXPECT_EQ(funsRule(rule("1", t, f("h"))), (std::vector<Name>{"f", "g", "f", "h"}));
  // A flex term has no function-symbol list and raises Error.
  EXPECT_THROW(funsTm(mkFlex(v("x"), v("y"))), Error);
}
