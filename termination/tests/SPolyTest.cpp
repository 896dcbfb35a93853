/*
 * Runs whole polynomial termination queries through the solver and checks three things: the
 * verdict, the text of the model found, and the trace each query writes to standard error. A query
 * built by mkq draws a parametric model from the signature and masks. Running it translates each
 * strict and weak rule into a solver formula and prints one trace line per rule. The outcome comes
 * back through satRes2snRes and showSatResult. Further tests check the translation into solver
 * terms, SMT-LIB text, the 18-variable cap, how the time limit reaches the solver, and the answer
 * texts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/Ansi.h"
#include "model/Print.h"
#include "termination/SPoly.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {
const Ty o = b("o");  // the one base type of these systems

// Runs a query, giving its answer and what it wrote to standard error.
struct Outcome {
  // The answer pairs the verdict with its message, then adds the auxiliary text. The trace holds
  // whatever was written to standard error.
  std::pair<std::pair<Result, std::string>, std::string> answer;
  std::string trace;
};
// If the query throws, the captured standard error is collected before rethrowing, so the capture
// does not stay open for later tests.
Outcome solve(const Query& q, const SolverConfig& cfg = mysolver()) {
  testing::internal::CaptureStderr();
  Outcome r;
  try {
    r.answer = satisfyWithLog(q, cfg);
  } catch (...) {
    testing::internal::GetCapturedStderr();
    throw;
  }
  r.trace = testing::internal::GetCapturedStderr();
  return r;
}

const Sig sigF{{"f", mkArrow({o}, o)}};

// The values of "#Satisfiable with the values\na0=v0, a1=v1, ..." in order.
std::vector<long> values(const std::string& msg, size_t n) {
  const std::string head = "#Satisfiable with the values\n";
  EXPECT_EQ(msg.substr(0, head.size()), head);
  std::vector<long> out;
  size_t at = head.size();
  for (size_t k = 0; k < n; ++k) {
    std::string name = std::string(1, 'a').append(std::to_string(k)).append("=");
    EXPECT_EQ(msg.substr(at, name.size()), name) << msg;
    at += name.size();
    size_t end = msg.find(", ", at);
    out.push_back(std::stol(msg.substr(at, end - at)));
    // For the last value find gives npos, so substr reads to the end, and at moves to the end of
    // the message.
    at = end == std::string::npos ? msg.size() : end + 2;
  }
  EXPECT_EQ(at, msg.size()) << msg;
  return out;
}

}  // namespace

// f(X) > X holds with a0x + a1 over X's 1x. The trace prints the model first, then one line per
// rule.
TEST(SPoly, StrictProjectionIsSatisfiable) {
  NameSupply ns;
  Outcome r = solve(mkq(ns, LogMode::Plain, {}, {rule("1", f("f", {m("X")}), m("X"))}, sigF));
  EXPECT_EQ(r.answer.first.first, Result::YES);
  EXPECT_EQ(r.answer.second, "<sy expr>");
  EXPECT_EQ(r.trace,
            "[ f(x)=a0x+a1 ] \n\n"
            "X|- [[f(X)]]= a0x+a1 > 1x =[[X]]\n\n");
}

// With no rules, the formula is only the condition that every coefficient is at least 1, joined
// with two trues for the empty weak and strict parts. The second component of the run holds
// nothing.
TEST(SPoly, NoRulesGiveTheCoefficientConditionAlone) {
  NameSupply ns;
  Sig sig{{"f", mkArrow({o, o}, o)}, {"c", o}};
  Outcome r = solve(mkq(ns, LogMode::Plain, {}, {}, sig));
  EXPECT_EQ(r.answer.first.first, Result::YES);
  for (long v : values(r.answer.first.second, 4)) EXPECT_GE(v, 1);
  EXPECT_EQ(r.trace, "[ f(x,y)=a0x+a1y+a2, c=a3 ] \n\n");
  SyRun run;
  testing::internal::CaptureStderr();
  auto p = mkq(ns, LogMode::Plain, {}, {}, sig).run(run);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(syToSmtLib(p.first, run),
            "(declare-fun s0 () Int)\n(declare-fun s1 () Int)\n"
            "(declare-fun s2 () Int)\n(declare-fun s3 () Int)\n"
            "(assert (and (and (>= s0 1) (>= s1 1) (>= s2 1) (>= s3 1)) (and true true)))\n");
  EXPECT_TRUE(p.second.empty());
}

// f(F) > f(F) has no model, which gives MAYBE with "Unsatisfiable".
TEST(SPoly, NonDecreasingRuleIsUnsatisfiable) {
  NameSupply ns;
  Outcome r = solve(mkq(ns, LogMode::Plain, {}, {rule("1", f("f", {m("F")}), f("f", {m("F")}))}, sigF));
  EXPECT_EQ(r.answer.first, std::make_pair(Result::MAYBE, std::string("Unsatisfiable")));
  // as a weak rule it holds
  Outcome w = solve(mkq(ns, LogMode::Plain, {rule("1", f("f", {m("F")}), f("f", {m("F")}))}, {}, sigF));
  EXPECT_EQ(w.answer.first.first, Result::YES);
  EXPECT_EQ(w.trace, "[ f(x)=a0x+a1 ] \n\nF|- [[f(F)]]= a0x+a1 >= a0x+a1 =[[f(F)]]\n\n");
}

TEST(SPoly, StrictAndWeakTracesInOrderWithMasks) {
  NameSupply ns;
  Sig sig{{"lam", mkArrow({mkArrow({o}, o)}, o)},
          {"app", mkArrow({o, o}, o)},
          {"c", o}};
  NRule beta = rule("1", f("app", {f("lam", {mkAbs("x", m("F", {v("x")}))}), m("S")}),
                    m("F", {m("S")}));
  NRule weak = rule("2", f("c"), f("c"));
  // mkq resets the counter to 0. Afterwards it reads 6: lam draws a0 and a1, app draws a2 to a4,
  // and c draws a5. lam's only position is masked, so it shows just a0.
  ns.set(42);  // the query starts its names at a0 whatever came before
  Query q = mkq(ns, LogMode::Plain, {weak}, {beta}, sig);
  EXPECT_EQ(ns.value(), 6);
  Outcome r = solve(q);
  EXPECT_EQ(r.trace,
            "[ lam(x)=a0, app(x,y)=a2x+a3y+a4, c=a5 ] \n\n"
            "F,S|- [[app(lam(x.F[x]),S)]]= a3y+((a2*a0)+a4) > 1x =[[F[S]]]\n\n"
            "|- [[c]]= a5 >= a5 =[[c]]\n\n");
  EXPECT_EQ(r.answer.first.first, Result::MAYBE);  // F[S] grows with F, which lam forgets
  // running the query again writes the traces again
  Outcome again = solve(q);
  EXPECT_EQ(again.trace, r.trace);
}

// mkqB uses no masks, so lam keeps its variable. Its trace is preceded by mes_bind.
TEST(SPoly, BindingQueryHasNoMasksAndANotice) {
  NameSupply ns;
  Sig sig{{"lam", mkArrow({mkArrow({o}, o)}, o)}, {"c", o}};
  NRule r1 = rule("1", f("lam", {mkAbs("x", f("c"))}), f("c"));
  Outcome r = solve(mkqB(ns, LogMode::Plain, {}, {r1}, sig));
  EXPECT_EQ(r.trace, mes_bind +
                         "[ lam(x)=a0x+a1, c=a2 ] \n\n"
                         "|- [[lam(x.c)]]= ((a0*a2)+a1) > a2 =[[c]]\n\n");
  EXPECT_EQ(mes_bind,
            "%%%%%%%%% Binding system interpretation %%%%%%%%%\n"
            "Since there is no meta-application in the system, FO polynomials suffice.\n\n");
  EXPECT_EQ(r.answer.first.first, Result::YES);
  std::vector<long> a = values(r.answer.first.second, 3);
  EXPECT_GT(a[0] * a[2] + a[1], a[2]);
  // mkQuery: only rules that must not increase
  Outcome w = solve(mkQuery(ns, LogMode::Plain, {r1}, sig));
  EXPECT_EQ(w.trace, "[ lam(x)=a0, c=a2 ] \n\n|- [[lam(x.c)]]= a0 >= a2 =[[c]]\n\n");
  EXPECT_EQ(w.answer.first.first, Result::YES);
}

// In Terminal mode the left polynomial is blue, the relation is bold, and the right polynomial is
// red, each followed by a reset code.
TEST(SPoly, TraceColoursInTerminalMode) {
  NameSupply ns;
  Outcome r = solve(mkq(ns, LogMode::Terminal, {}, {rule("1", f("f", {m("X")}), m("X"))}, sigF));
  EXPECT_EQ(r.trace,
            "[ f(x)=a0x+a1 ] \n\n"
            "X|- [[f(X)]]= \x1b[34ma0x+a1\x1b[0m \x1b[1m>\x1b[0m \x1b[31m1x\x1b[0m =[[X]]\n\n");
}

// mkcenv gives the coefficient environment and the condition that each coefficient is at least 1.
// tran prints the trace while building the comparison for one rule.
TEST(SPoly, AtMostEighteenRuleVariables) {
  NameSupply ns;
  Tms args;
  for (int i = 1; i <= 20; ++i) args.push_back(m(std::string(1, 'X').append(std::to_string(i)).c_str()));
  Sig sig{{"g", mkArrow(std::vector<Ty>(20, o), o)}};
  ns.set(0);
  Model full = filModel(ns, sig, {});
  SelModel model = selModel(full);
  SyRun run;
  auto [cenv, cond] = mkcenv(run, coffs(full));
  testing::internal::CaptureStderr();
  auto c = tran(run, LogMode::Plain, [](const Sy& a, const Sy& b) { return syGe(a, b); }, ">=",
                rule("1", f("g", args), m("X20")), model, cenv);
  std::string trace = testing::internal::GetCapturedStderr();
  // the trace still names every variable; the solver terms leave out the 19th and 20th
  EXPECT_EQ(trace,
            "X1,X2,X3,X4,X5,X6,X7,X8,X9,X10,X11,X12,X13,X14,X15,X16,X17,X18,X19,X20|- "
            "[[g(X1,X2,X3,X4,X5,X6,X7,X8,X9,X10,X11,X12,X13,X14,X15,X16,X17,X18,X19,X20)]]= "
            "a0x+a1y+a2z+a3u+a4v+a5w+a6i+a7j+a8p+a9q+a10r+a11s+a12t+a13e+a14d+a15a+a16b+a17c+"
            "a18_0+a19_1+a20 >= 1_1 =[[X20]]\n\n");
  std::string smt = syToSmtLib(c.first, run);
  // Only 18 variables are bound, u0 to u17, one per formal variable name. u18 never appears.
  EXPECT_NE(smt.find("(assert (forall ((u0 Int) (u1 Int) (u2 Int)"), std::string::npos) << smt;
  EXPECT_NE(smt.find("(u17 Int)) "), std::string::npos);
  EXPECT_EQ(smt.find("u18"), std::string::npos);
  // the left side's constant part sums the coefficients of the 19th and 20th;
  // the right side X20 becomes its coefficient 1 alone
  EXPECT_NE(smt.find("(>= (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ (+ s20 s19) s18) "
                     "(* s17 u17))"),
            std::string::npos);
  const std::string tail = " (* s0 u0)) 1))))\n";
  EXPECT_EQ(smt.substr(smt.size() - tail.size()), tail);
}

// Powers unfold into repeated products ending in 1, so 5^0 becomes 1. Negative constants are
// written as (- 2). The premise from mkxenv requires each rule variable to be at least 1.
TEST(SPoly, SolverTerms) {
  SyRun run;
  auto [env, cond] = mkcenv(run, {"a0", "a1"});
  auto [xenv, prem] = mkxenv(run, {"x"});
  SyEnv all = xenv;
  all.insert(all.end(), env.begin(), env.end());
  PolyTm t = mkPAdd(mkPMul(mkPK(mkEMul(mkEV("a0"), mkEAdd(mkEV("a1"), mkEC(-2)))),
                           mkPPow(mkPV("x"), 3)),
                    mkPPow(mkPC(5), 0));
  Sy s = syForall({xenv[0].second->var}, syImplies(prem, syGt(polyTm2sy(t, all), syLit(0))));
  EXPECT_EQ(syToSmtLib(syAnd({cond, s}), run),
            "(declare-fun s0 () Int)\n(declare-fun s1 () Int)\n"
            "(assert (and (and (>= s0 1) (>= s1 1)) (forall ((u0 Int)) (=> (>= u0 1) "
            "(> (+ (* (* s0 (+ s1 (- 2))) (* u0 (* u0 (* u0 1)))) 1) 0)))))\n");
  EXPECT_EQ(errorOf([&] { polyTm2sy(mkPV("y"), all); }), "trustLookup: no \"y\" in polyTm2sy");
  EXPECT_EQ(errorOf([&] { exp2sy(mkEV("a9"), all); }), "trustLookup: no \"a9\" in exp2sy");
  EXPECT_EQ(errorOf([&] { polyTm2sy(mkPK(mkEV("a9")), all); }), "trustLookup: no \"a9\" in exp2sy");
  // An empty conjunction is written as true.
  EXPECT_EQ(syToSmtLib(sand({}), SyRun()), "(assert true)\n");
  // a shared coefficient is translated once
  Exp shared = mkEMul(mkEV("a0"), mkEV("a1"));
  Sy twice = exp2sy(mkEAdd(shared, shared), all);
  EXPECT_EQ(twice->kids[0].get(), twice->kids[1].get());
}

TEST(SPoly, TimeLimitIsPassedToTheSolver) {
  NameSupply ns;
  // The default limit is 180000 ms. SolverConfig{1} below gives the solver 1 ms, and the reason it
  // reports is mapped to Timeout.
  EXPECT_EQ(mysolver().timeoutMs, 180000u);
  // f(g(X,Y)) > g(f(f(X)), h(Y)) has no linear model, and the solver cannot
  // show it: a limit of one millisecond ends the search.
  Sig sig{{"f", mkArrow({o}, o)}, {"g", mkArrow({o, o}, o)}, {"h", mkArrow({o}, o)}};
  NRule r = rule("1", f("f", {f("g", {m("X"), m("Y")})}),
                 f("g", {f("f", {f("f", {m("X")})}), f("h", {m("Y")})}));
  Outcome out = solve(mkq(ns, LogMode::Plain, {}, {r}, sig), SolverConfig{1});
  EXPECT_EQ(out.answer.first, std::make_pair(Result::MAYBE, std::string("Timeout")));
}

// mysort orders entries by the number after the s, so s10 comes after s2. showAL renames s to a,
// and a value such as "3 :: Integer" is printed as 3.
TEST(SPoly, AnswerTexts) {
  const ModelEntries model{{"s10", "5"}, {"s2", "3 :: Integer"}, {"s0", "1"}};
  EXPECT_EQ(mysort(model), (ModelEntries{{"s0", "1"}, {"s2", "3 :: Integer"}, {"s10", "5"}}));
  EXPECT_EQ(showAL(model), "a0=1, a2=3, a10=5");
  EXPECT_EQ(showAL({}), "");
  struct Case {
    SatResult r;
    Result verdict;
    std::string message, text;
  };
  // Each solver outcome maps to a verdict and a message. Only Sat gives YES; Unknown and
  // ProofError share the message "Unknown by solver" but differ in their text.
  const Case cases[] = {
      {{SatKind::Unsat, {}, ""}, Result::MAYBE, "Unsatisfiable", "#Unsatisfiable.."},
      {{SatKind::Sat, {{"s1", "2"}, {"s0", "1"}}, ""}, Result::YES,
       "#Satisfiable with the values\na0=1, a1=2", "#Satisfiable with the values\na0=1, a1=2"},
      {{SatKind::Unknown, {}, "incomplete"}, Result::MAYBE, "Unknown by solver", "#Unknown"},
      {{SatKind::ProofError, {}, "failed"}, Result::MAYBE, "Unknown by solver", "#Proof error"},
      {{SatKind::Timeout, {}, "timeout"}, Result::MAYBE, "Timeout", "#Timeout"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(satRes2snRes(c.r), std::make_pair(c.verdict, c.message));
    EXPECT_EQ(showSatResult(c.r), c.text);
  }
  EXPECT_EQ(showAux({}), "<sy expr>");
}
