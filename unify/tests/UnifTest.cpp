// Pattern unification and matching: bindings, fresh names, failures, order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "model/CtorText.h"
#include "model/Depth.h"
#include "tests/support/Build.h"
#include "unify/Unif.h"

using namespace drim;
using namespace drim::test;

namespace {

// Runs with the counter reset, as the overlap computation does.
LSubst unify0(NameSupply& ns, const BinderCtx& ctx, const Term& s, const Term& t) {
  ns.set(0);
  return punify(ns, ctx, s, t);
}

std::string failure(const LSubst& th) {
  for (const auto& [n, v] : th)
    if (n == "FAIL") return unO(v);
  return "(no failure)";
}

Term f(std::initializer_list<Term> args) { return A(C("f"), args); }
Term g(std::initializer_list<Term> args) { return A(C("g"), args); }

}  // namespace

TEST(Unif, Solutions) {
  NameSupply ns;
  struct Case {
    const char* what;
    BinderCtx ctx;
    Term s, t;
    LSubst expected;
  };
  const std::vector<Case> cases{
      {"meta-variable against a rigid term", {}, W("F"), f({C("a")}), {{"F", f({C("a")})}}},
      {"argument abstracted", {{'B', "x"}}, A(W("F"), {O("x")}), g({O("x")}),
       {{"F", L("z1", g({O("z1")}))}}},
      {"abstractions with different binders", {}, L("x", A(W("F"), {O("x")})), L("y", g({O("y")})),
       {{"F", L("z1", g({O("z1")}))}}},
      {"bindings oldest first", {}, f({W("F"), W("G")}), f({C("a"), C("b")}), {{"F", C("a")}, {"G", C("b")}}},
      {"same meta-variable, same arguments", {}, A(W("F"), {O("x")}), A(W("F"), {O("x")}), {}},
      {"flexflex2 case 1", {}, A(W("F"), {O("x")}), A(W("G"), {O("x"), O("y")}),
       {{"G", L("z1", L("z2", A(W("F"), {O("z1")})))}}},
      {"flexflex2 case 2", {}, A(W("F"), {O("x"), O("y")}), A(W("G"), {O("y")}),
       {{"F", L("z1", L("z2", A(W("G"), {O("z2")})))}}},
      // F's binding is the newer of the two, so G comes first
      {"flexflex2 case 3", {}, A(W("F"), {O("x")}), A(W("G"), {O("y")}),
       {{"G", L("z1", W("H1"))}, {"F", L("z1", W("H1"))}}},
      // only the arguments that agree place by place stay
      {"flexflex1 draws H", {}, A(W("F"), {O("x"), O("y")}), A(W("F"), {O("y"), O("x")}),
       {{"F", L("z1", L("z2", W("H1")))}}},
      {"flexflex1 keeps agreeing places", {}, A(W("F"), {O("x"), O("y"), O("w")}), A(W("F"), {O("x"), O("v"), O("w")}),
       {{"F", L("z1", L("z2", L("z3", A(W("H1"), {O("z1"), O("z3")}))))}}},
      // G y w x = F x y w: each argument of F found at its place among G's
      {"flexflex2 case 1, a permutation", {}, A(W("F"), {O("x"), O("y"), O("w")}),
       A(W("G"), {O("y"), O("w"), O("x")}),
       {{"G", L("z1", L("z2", L("z3", A(W("F"), {O("z3"), O("z1"), O("z2")}))))}}},
      // both sides keep every common argument, in the order of the shorter side
      {"flexflex2 case 3 keeps all common arguments", {}, A(W("F"), {O("x"), O("y")}),
       A(W("G"), {O("w"), O("x")}),
       {{"G", L("z1", L("z2", A(W("H1"), {O("z2")})))}, {"F", L("z1", L("z2", A(W("H1"), {O("z1")})))}}},
      // a unifier names no meta-variable that it binds: S is s(R), not s(K)
      {"idempotent", {}, f({W("R"), W("S")}), f({W("K"), g({W("K")})}),
       {{"K", W("R")}, {"S", g({W("R")})}}},
      {"flex-rigid from the right", {}, g({C("a")}), A(W("F"), {C("a")}), {{"F", L("z1", g({O("z1")}))}}},
      {"eta-expansion of the right side", {}, L("x", A(W("F"), {O("x")})), O("k"), {{"F", L("z1", A(O("k"), {O("z1")}))}}},
      {"eta-expansion of the left side", {}, A(W("F"), {C("a")}), L("y", A(C("k"), {O("y")})),
       {{"F", L("z1", L("z2", A(C("k"), {O("z2")})))}}},
      // G z y is pruned to H1 z: y is not among the allowed names
      {"prune draws H", {}, A(W("F"), {O("x")}), g({A(W("G"), {O("x"), O("y")})}),
       {{"F", L("z1", g({A(W("H1"), {O("z1")})}))}, {"G", L("z1", L("z2", A(W("H1"), {O("z1")})))}}},
      // the meta-variables of the rigid side are not raised over the left binder u
      {"no raising", {{'L', "u"}}, A(W("F"), {C("a")}), g({W("G")}), {{"F", L("z1", g({W("G")}))}}},
      // the argument names z1 z2 stay apart from a name z1 of the rigid side
      {"argument names apart", {{'B', "x"}, {'B', "z1"}}, A(W("F"), {O("x"), O("z1")}), g({O("z1"), O("x")}),
       {{"F", L("z1'", L("z2'", g({O("z2'"), O("z1'")})))}}},
      {"a free variable may stay", {}, W("F"), g({O("x")}), {{"F", g({O("x")})}}},
      // the inner x is the rigid side's own binder, not F's argument
      {"a binder rebinding an argument's name", {{'B', "x"}}, A(W("F"), {O("x")}), g({L("x", O("x"))}),
       {{"F", L("z1", g({L("x", O("x"))}))}}},
      {"abstraction on the right only", {}, W("F"), L("y", A(O("y"), {C("a")})),
       {{"F", L("z1", A(O("z1"), {C("a")}))}}},
  };
  for (const auto& c : cases) EXPECT_EQ(ctorText(unify0(ns, c.ctx, c.s, c.t)), ctorText(c.expected)) << c.what;
}

TEST(Unif, Failures) {
  NameSupply ns;
  struct Case {
    const char* what;
    BinderCtx ctx;
    Term s, t;
    std::string message;
  };
  const std::vector<Case> cases{
      {"abstraction against a constant", {}, L("x", W("F")), C("c"), "flex-rigid at unif"},
      {"constant head against an abstraction", {}, f({C("a")}), L("x", W("F")), "flex-rigid at unif"},
      {"occurs check", {}, W("F"), g({W("F")}), "Not unifiable at flex-rigid"},
      {"occurs check through the substitution", {}, f({W("F"), W("G")}), f({g({W("G")}), W("F")}),
       "Not unifiable at flex-rigid"},
      {"rigid-rigid", {}, f({C("a")}), g({C("a")}), "Not unifiable at rigid-rigid: C \"f\" C \"g\""},
      {"rigid-rigid of applications", {}, A(O("x"), {C("a")}), A(C("x"), {C("a")}),
       "Not unifiable at rigid-rigid: O \"x\" C \"x\""},
      {"flexflex same", {}, A(W("F"), {O("x")}), A(W("F"), {O("x"), O("y")}), "Not unifiable -- flexflex same"},
      {"prune, both-side binder", {{'B', "x"}}, W("F"), g({O("x")}),
       "Not unifiable -- prune MAYBE CRUCIAL for match using x Ox=O \"x\" tn=[]"},
      {"prune, left binder on FR", {{'L', "x"}}, A(W("F"), {C("a")}), g({O("x")}),
       "Not unifiable -- prune MAYBE CRUCIAL for match using x Ox=O \"x\" tn=[O \"z1\"]"},
      // a binder of the context reaches a meta-variable only through its
      // arguments, whatever the binder's kind and the meta-variable's side
      {"prune, right-only binder on FR", {{'R', "x"}}, W("F"), g({O("x")}),
       "Not unifiable -- prune MAYBE CRUCIAL for match using x Ox=O \"x\" tn=[]"},
      {"prune, left-only binder on RF", {{'L', "x"}}, g({O("x")}), W("F"),
       "Not unifiable -- prune MAYBE CRUCIAL for match using x Ox=O \"x\" tn=[]"},
      // X of the left side reaches the right through Y' := z1. X and may
      // not take the left binder z there
      {"prune, outer meta-variable below a binder", {{'L', "z"}}, f({W("X"), O("z")}),
       f({A(W("Y"), {O("z")}), A(W("Y"), {O("z")})}),
       "Not unifiable -- prune MAYBE CRUCIAL for match using z Ox=O \"z\" tn=[]"},
      // the binder y of the rigid side is allowed in front of F's argument names
      {"prune below a binder", {{'B', "x"}}, A(W("F"), {C("a")}), g({L("y", O("x"))}),
       "Not unifiable -- prune MAYBE CRUCIAL for match using x Ox=O \"x\" tn=[O \"y\",O \"z1\"]"},
  };
  for (const auto& c : cases) {
    LSubst r = unify0(ns, c.ctx, c.s, c.t);
    ASSERT_EQ(r.size(), 1u) << c.what;
    EXPECT_EQ(r[0].first, "FAIL") << c.what;
    EXPECT_EQ(failure(r), c.message) << c.what;
    // The value form: the failure with its words made only here.
    ns.set(0);
    Unified u = unifyT(ns, c.ctx, c.s, c.t);
    ASSERT_TRUE(u.failed()) << c.what;
    EXPECT_EQ(failureText(*u.failure), c.message) << c.what;
    EXPECT_TRUE(u.subst.empty()) << c.what;
  }
}

// The value forms give the flat forms' substitutions and draw the same names,
// failing or not, and keep the terms a failure concerns.
TEST(Unif, ValueFormsAgreeWithFlatForms) {
  NameSupply ns;
  struct Case {
    BinderCtx ctx;
    Term s, t;
  };
  const std::vector<Case> cases{
      {{}, f({W("F"), C("a"), W("G")}), f({C("c"), C("b"), C("d")})},
      {{}, f({A(W("F"), {O("x"), O("y")}), C("a")}), f({A(W("G"), {O("y")}), C("a")})},
      {{{'B', "x"}}, A(W("F"), {C("a")}), g({L("y", O("x"))})},
      {{}, L("x", A(W("F"), {O("x")})), L("y", g({O("y")}))},
      {{}, f({A(W("F"), {f({O("x")})}), C("a")}), f({A(W("G"), {O("x")}), C("b")})},
      // a meta-variable named FAIL sees the flat form's entry after a failure
      {{}, f({C("a"), W("FAIL")}), f({C("b"), C("c")})},
  };
  for (const auto& c : cases) {
    ns.set(0);
    const LSubst flatU = punify(ns, c.ctx, c.s, c.t);
    const int afterFlat = ns.value();
    ns.set(0);
    const Unified u = unifyT(ns, c.ctx, c.s, c.t);
    EXPECT_EQ(ns.value(), afterFlat);
    EXPECT_EQ(ctorText(flat(u)), ctorText(flatU));
    ns.set(0);
    const LSubst flatM = pmatch(ns, c.ctx, c.s, c.t);
    const int afterMatch = ns.value();
    ns.set(0);
    const Unified m = matchT(ns, c.ctx, c.s, c.t);
    EXPECT_EQ(ns.value(), afterMatch);
    EXPECT_EQ(ctorText(flat(m)), ctorText(flatM));
  }
  ns.set(0);
  const Unified clash = unifyT(ns, {}, f({C("a")}), g({C("a")}));
  ASSERT_TRUE(clash.failed());
  EXPECT_EQ(clash.failure->kind, UnifFailure::Kind::RigidClash);
  EXPECT_EQ(clash.failure->terms, (Terms{C("f"), C("g")}));
}

TEST(Unif, PostponedPair) {
  NameSupply ns;
  ns.set(0);
  // O x is a strict subterm of f x: neither flexflex2 rule applies
  LSubst r = punify(ns, {}, A(W("F"), {f({O("x")})}), A(W("G"), {O("x")}));
  EXPECT_EQ(ctorText(r), ctorText(LSubst{{"%FLEX1", mkPair(A(W("F"), {f({O("x")})}), A(W("G"), {O("x")}))}}));
  // the context's names, newest first, abstract both sides
  ns.set(0);
  r = punify(ns, {{'B', "v"}, {'L', "u"}}, A(W("F"), {f({O("x")})}), A(W("G"), {O("x")}));
  EXPECT_EQ(ctorText(r), ctorText(LSubst{{"%FLEX1", mkPair(L("v", L("u", A(W("F"), {f({O("x")})}))),
                                                   L("v", L("u", A(W("G"), {O("x")}))))}}));
  // ordinary bindings come first, postponed pairs after them, newest first
  ns.set(0);
  r = punify(ns, {}, f({A(W("F"), {f({O("x")})}), A(W("K"), {f({O("y")})}), W("M")}),
             f({A(W("G"), {O("x")}), A(W("N"), {O("y")}), C("c")}));
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].first, "M");
  EXPECT_EQ(r[1].first, "%FLEX2");
  EXPECT_EQ(r[2].first, "%FLEX1");
}

TEST(Unif, FailureKeepsOnlyLaterBindings) {
  NameSupply ns;
  // F is bound before the failure and lost; G is bound after it and stays
  LSubst r = unify0(ns, {}, f({W("F"), C("a"), W("G")}), f({C("c"), C("b"), C("d")}));
  EXPECT_EQ(ctorText(r), ctorText(LSubst{{"FAIL", O("Not unifiable at rigid-rigid: C \"a\" C \"b\"")}, {"G", C("d")}}));
  // a later failure replaces the earlier one
  r = unify0(ns, {}, f({C("a"), W("G"), C("a")}), f({C("b"), C("d"), C("c")}));
  EXPECT_EQ(ctorText(r), ctorText(LSubst{{"FAIL", O("Not unifiable at rigid-rigid: C \"a\" C \"c\"")}}));
}

TEST(Unif, SurplusArgumentsAreIgnored) {
  NameSupply ns;
  EXPECT_EQ(ctorText(unify0(ns, {}, f({W("F")}), f({C("a"), C("b")}))), ctorText(LSubst{{"F", C("a")}}));
}

TEST(Unif, EqselBeyondTheNamesThroughPrune) {
  NameSupply ns;
  // G's arguments z y w are discharged to z3 w; z3 stands at index 2 of the allowed
  // names z1 z2 z3, beyond G's two argument names: it takes G's first name
  LSubst r = unify0(ns, {}, A(W("F"), {O("x"), O("y"), O("z")}), g({A(W("G"), {O("z"), O("w")})}));
  EXPECT_EQ(ctorText(r), ctorText(LSubst{{"F", L("z1", L("z2", L("z3", g({A(W("H1"), {O("z3")})}))))},
                                 {"G", L("z1", L("z2", A(W("H1"), {O("z1")})))}}));
}

TEST(Unif, EqselBeyondTheNamesThroughFlexflex2) {
  NameSupply ns;
  // a stands at index 3 of G's arguments, beyond F's three names: both sides get H a b
  LSubst r = unify0(ns, {}, A(W("F"), {C("a"), C("b"), C("e")}), A(W("G"), {C("b"), C("d"), C("c"), C("a")}));
  EXPECT_EQ(ctorText(r), ctorText(LSubst{{"G", L("z1", L("z2", L("z3", L("z4", A(W("H1"), {O("z4"), O("z1")})))))},
                                 {"F", L("z1", L("z2", L("z3", A(W("H1"), {O("z1"), O("z2")}))))}}));
}

TEST(Unif, Matching) {
  NameSupply ns;
  EXPECT_EQ(ctorText(pmatch(ns, {}, W("F"), A(W("G"), {C("a")}))), ctorText(LSubst{{"F", A(W("G"), {C("a")})}}));
  LSubst r = pmatch(ns, {}, f({W("X")}), f({W("Y")}));
  EXPECT_EQ(ctorText(r), ctorText(LSubst{{"X", W("Y")}}));
  EXPECT_EQ(ctorText(pmatch(ns, {}, A(W("F"), {C("a")}), g({C("a")}))), ctorText(LSubst{{"F", L("z1", g({O("z1")}))}}));
  // the term's own meta-variables are constants: no binding of Y, a rigid-rigid failure
  r = pmatch(ns, {}, f({C("a")}), f({W("Y")}));
  EXPECT_EQ(failure(r), "Not unifiable at rigid-rigid: C \"a\" C \"*Y\"");
  EXPECT_EQ(ctorText(pmatch(ns, {}, L("x", A(W("F"), {O("x")})), L("x", g({O("x")})))),
            ctorText(LSubst{{"F", L("z1", g({O("z1")}))}}));
}

TEST(Unif, Steps) {
  NameSupply ns;
  LSubst th{{"K", C("k")}};
  EXPECT_EQ(ctorText(unif(ns, {}, th, W("F"), C("a"))), ctorText(LSubst{{"F", C("a")}, {"K", C("k")}}));
  EXPECT_EQ(ctorText(cases(ns, {}, th, C("a"), W("F"))), ctorText(LSubst{{"F", C("a")}, {"K", C("k")}}));
  EXPECT_EQ(ctorText(rigidrigid(ns, {}, C("f"), {W("F")}, C("f"), {C("a")}, {})), ctorText(LSubst{{"F", C("a")}}));
  EXPECT_EQ(ctorText(flexflex1(ns, "F", {O("x")}, {O("x")}, th)), ctorText(th));
  EXPECT_EQ(ctorText(flexflex(ns, {}, "F", {O("x")}, "G", {O("x")}, {})),
            ctorText(LSubst{{"G", L("z1", A(W("F"), {O("z1")}))}}));
  ns.set(10);
  EXPECT_EQ(ctorText(flexflex2_(ns, {{'B', "u"}}, "F", {f({O("x")})}, "G", {O("x")}, {})),
            ctorText(LSubst{{"%FLEX11", mkPair(L("u", A(W("F"), {f({O("x")})})), L("u", A(W("G"), {O("x")})))}}));
  EXPECT_EQ(ctorText(flexrigid(ns, "RF", {}, "F", {}, C("a"), th)), ctorText(LSubst{{"F", C("a")}, {"K", C("k")}}));
  EXPECT_THROW(flexrigid(ns, "XX", {}, "F", {}, C("a"), th), Error);
  ns.set(0);
  EXPECT_EQ(ctorText(prune(ns, "FR", {}, {O("z1")}, {}, A(W("G"), {O("z1"), O("q")}))),
            ctorText(LSubst{{"G", L("z1", L("z2", A(W("H1"), {O("z1")})))}}));
  EXPECT_EQ(ctorText(prune(ns, "FR", {}, {O("z1")}, th, A(W("G"), {O("z1")}))), ctorText(th));
  // every allowed argument stays, even after one that G does not have
  ns.set(0);
  EXPECT_EQ(ctorText(prune(ns, "FR", {}, {O("w"), O("z1")}, {}, A(W("G"), {O("z1"), O("q")}))),
            ctorText(LSubst{{"G", L("z1", L("z2", A(W("H1"), {O("z1")})))}}));
  EXPECT_THROW(prune(ns, "FR", {}, {}, {}, mkPair(C("a"), C("b"))), Error);
}

// Once the counter comes round, a drawn name still in the problem is passed
// over, and so is a name of the system under analysis.
TEST(Unif, FreshNamesApartFromNamesInUse) {
  NameSupply ns;
  const BinderCtx ctx{{'B', "x"}, {'B', "y"}};
  const Term s = A(C("g"), {A(W("F"), {O("x"), O("y")}), W("H0")});
  const Term t = A(C("g"), {A(W("F"), {O("y"), O("x")}), W("H0")});
  ns.set(99);
  EXPECT_EQ(ctorText(punify(ns, ctx, s, t)), ctorText(LSubst{{"F", L("z1", L("z2", W("H1")))}}));
  const ReserveNames reserve(ns, std::make_shared<const std::unordered_set<std::string>>(
                                     std::initializer_list<std::string>{"H1"}));
  ns.set(99);
  EXPECT_EQ(ctorText(punify(ns, ctx, s, t)), ctorText(LSubst{{"F", L("z1", L("z2", W("H2")))}}));
}

TEST(Unif, NoBlowUpOnLargeTerms) {
  NameSupply ns;
  // f(F1, ..., Fn) against f(g(F2, F2), ..., g(Fn, Fn), c): the solution doubles per level
  const int n = 150;
  auto name = [](int i) {
    std::string s = std::to_string(i);
    s.insert(s.begin(), 'F');
    return s;
  };
  Term s = C("f"), t = C("f");
  for (int i = 1; i <= n; ++i) {
    s = mkApp(s, W(name(i)));
    t = mkApp(t, i < n ? g({W(name(i + 1)), W(name(i + 1))}) : C("c"));
  }
  LSubst r = unify0(ns, {}, s, t);
  ASSERT_EQ(r.size(), static_cast<size_t>(n));
  EXPECT_EQ(r.back().first, name(n));
  EXPECT_EQ(r.back().second, C("c"));
  // nested binders on both sides, renamed level by level
  const Names xs{"x0", "x1", "x2"}, ys{"y0", "y1", "y2", "y3", "y4"};
  Term l = A(W("M"), {O("x0")}), rt = g({O("y0")});
  for (int i = 1; i <= 300; ++i) {
    l = L(xs[i % 3], A(C("h"), {l}));
    rt = L(ys[i % 5], A(C("h"), {rt}));
  }
  r = unify0(ns, {{'B', "x0"}}, l, L("x0", rt));
  EXPECT_EQ(r.size(), 1u);
  // a body small as a graph but huge as a tree, bound with its variable abstracted
  Term body = g({O("y"), C("a")});
  for (int i = 0; i < 40; ++i) body = g({L("u", body), body});
  r = pmatch(ns, {}, L("x", A(W("F"), {O("x")})), L("y", body));
  ASSERT_EQ(r.size(), 1u);
  const Term* v = std::get_if<TermAbs>(&r[0].second->v) ? &std::get<TermAbs>(r[0].second->v).body : nullptr;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ((*v)->height, body->height);
}

TEST(Unif, DeepTermsEndTheRunWithAMessage) {
  NameSupply ns;
  Term s = W("F"), t = C("a");
  for (int i = 0; i < kMaxUnifierDepth - 10; ++i) {
    s = A(C("f"), {s});
    t = A(C("f"), {t});
  }
  EXPECT_EQ(ctorText(unify0(ns, {}, s, t)), ctorText(LSubst{{"F", C("a")}}));
  for (int i = 0; i < 50000; ++i) {
    s = A(C("f"), {s});
    t = A(C("f"), {t});
  }
  EXPECT_THROW(unify0(ns, {}, s, t), Error);
  EXPECT_THROW(pmatch(ns, {}, s, t), Error);
  for (Term* p : {&s, &t})
    while (auto a = std::get_if<TermApp>(&(*p)->v)) {
      Term next = a->arg;
      *p = next;
    }
}
