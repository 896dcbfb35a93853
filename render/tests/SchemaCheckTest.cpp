// The General Schema check: its verdicts and every event in order, with its text.
#include <gtest/gtest.h>

#include "model/Cells.h"
#include "model/CtorText.h"
#include "render/SchemaText.h"
#include "termination/SchemaCheck.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

namespace {

using Entries = std::vector<std::string>;

// The texts of events in the log mode m.
Entries texts(const std::vector<GSEvent>& es, LogMode m) {
  Entries out;
  for (const auto& e : es) out.push_back(showGSEvent(e, m));
  return out;
}

// Each event's entry in a's log mode, logged in a.
GSSink logIn(Analysis& a) {
  return [&a](const GSEvent& e) { lpr(a, showGSEvent(e, a.mode)); };
}

// Runs the check in Plain log mode, logging each event as it comes, and
// gives the log oldest first, without the empty start entry.
std::pair<GSOutcome, Entries> run(Analysis& a, const NRules& rs, const Sig& sig) {
  NameSupply& ns = a.names;
  a.mode = LogMode::Plain;
  resetLog(a);
  GSOutcome out = theGS(ns, rs, sig, logIn(a));
  Entries log = a.log.entries();
  log.erase(log.begin());
  EXPECT_EQ(texts(out.events, LogMode::Plain), log);  // the outcome carries what the sink got
  // The verdict alone comes with the same events, which only its sink sees.
  std::vector<GSEvent> seen;
  EXPECT_EQ(theGSVerdict(ns, rs, sig, [&](const GSEvent& e) { seen.push_back(e); }), out.verdict);
  EXPECT_EQ(texts(seen, LogMode::Plain), log);
  return {out, log};
}

const std::string kAllOk =
    "Checking type order >>OK\nChecking positivity of constructors >>OK\nChecking function dependency >>OK\n";

Sig natSig() {
  return {{"0", arr({}, b("nat"))}, {"s", arr({b("nat")}, b("nat"))}, {"add", arr({b("nat"), b("nat")}, b("nat"))}};
}

class SchemaCheck : public ::testing::Test {};
}  // namespace

TEST_F(SchemaCheck, WorkedExample) {
  Analysis a;
  NameSupply& ns = a.names;
  NRules rs{rule("1", f("add", {c("0"), m("Y")}), m("Y")),
            rule("2", f("add", {f("s", {m("X")}), m("Y")}), f("s", {f("add", {m("X"), m("Y")})}))};
  auto [out, log] = run(a, rs, natSig());
  EXPECT_TRUE(out.verdict);
  EXPECT_EQ(log, (Entries{"Found constructors: 0, s\n",
                          kAllOk,
                          "Checking  (1) add(0,Y) => Y",
                          "\n (meta Y)[is acc in 0,Y] ", "[is positive in 0] ", "[is acc in Y] ",
                          " >>True\n",
                          "Checking  (2) add(s(X),Y) => s(add(X,Y))",
                          "\n (fun add>s)", "\n (fun add=add) subterm comparison of args w. lexLR",
                          "\n (meta X)[is acc in s(X),Y] ", "[is positive in s(X)] ", "[is acc in X] ",
                          "\n (meta Y)[is acc in s(X),Y] ", "[is positive in s(X)] ", "[is acc in Y] ",
                          " >>True\n"}));
  EXPECT_EQ(out.failed.get(ns), std::vector<Name>{});
}

TEST_F(SchemaCheck, LoopFailsEveryStatus) {
  Analysis a;
  NameSupply& ns = a.names;
  NRules rs{rule("1", f("f", {m("X")}), f("f", {m("X")}))};
  auto [out, log] = run(a, rs, {{"f", arr({b("nat")}, b("nat"))}});
  EXPECT_FALSE(out.verdict);
  Entries want{"Found constructors: \n", kAllOk};
  for (const char* st : {"LR", "RL", "Mul"}) {
    if (std::string(st) != "LR") want.push_back(std::string("\nTry again using status ") + st + "\n");
    want.push_back("Checking  (1) f(X) => f(X)");
    want.push_back(std::string("\n (fun f=f) subterm comparison of args w. lex") + st);
    want.push_back(" >>False\n");
  }
  EXPECT_EQ(log, want);
  EXPECT_EQ(out.failed.get(ns), std::vector<Name>{"1"});
}

TEST_F(SchemaCheck, FailedLabelsAreTestedOnlyWhenAskedFor) {
  Analysis a;
  NameSupply& ns = a.names;
  NRules rs{rule("1", f("f", {m("X")}), f("f", {m("X")})), rule("2", f("g", {m("X")}), m("X"))};
  Sig sig{{"f", arr({b("nat")}, b("nat"))}, {"g", arr({b("nat")}, b("nat"))}};
  auto [out, log] = run(a, rs, sig);
  EXPECT_FALSE(out.verdict);
  // RL and Mul stop at the first failing rule as well: rule 2 never shows.
  for (const auto& e : log) EXPECT_EQ(e.find("(2)"), std::string::npos) << e;
  const size_t before = a.log.size();
  EXPECT_EQ(out.failed.get(ns, logIn(a)), std::vector<Name>{"1"});
  const Entries all = a.log.entries();
  const Entries after(all.rbegin(), all.rend());  // newest first
  ASSERT_EQ(after.size(), before + 4);
  EXPECT_EQ(after[3], "Checking  (2) g(X) => X");
  EXPECT_EQ(after[0], " >>True\n");
  EXPECT_EQ(out.failed.get(ns, logIn(a)), std::vector<Name>{"1"});
  EXPECT_EQ(a.log.size(), before + 4);  // tested once
}

TEST_F(SchemaCheck, ApRuleAlwaysFails) {
  Analysis a;
  Tm lam = mkAbs("x", mkMeta("M", {mkV("x")}));
  NRules rs{rule("ap", f("ap", {lam, m("N")}), mkMeta("M", {m("N")}))};
  auto [out, log] = run(a, rs, {{"ap", arr({arr({b("a")}, b("a")), b("a")}, b("a"))}});
  EXPECT_FALSE(out.verdict);
  EXPECT_EQ(log[2], "Checking  (ap) ap(x.M[x],N) => M[N]");
  EXPECT_EQ(log[3], " >>False\n");
  EXPECT_EQ(log[4], "\nTry again using status RL\n");
}

TEST_F(SchemaCheck, NegativeConstructorStopsTheCheck) {
  Analysis a;
  NameSupply& ns = a.names;
  Sig sig{{"c", arr({arr({b("a")}, b("a"))}, b("a"))}, {"f", arr({b("a")}, b("a"))}};
  NRules rs{rule("1", f("f", {m("X")}), m("X"))};
  auto [out, log] = run(a, rs, sig);
  EXPECT_FALSE(out.verdict);
  EXPECT_EQ(log, (Entries{"Found constructors: c\n",
                          "Checking type order >>OK\nChecking positivity of constructors >>NO\n"}));
  EXPECT_EQ(out.failed.get(ns), std::vector<Name>{});
}

// Every cycle is reported, whatever its symbols are named.
TEST_F(SchemaCheck, CycleGivesEqualSymbols) {
  for (auto [f1, f2] : {std::pair{"f", "g"}, std::pair{"sigma", "xplus"}}) {
    Analysis a;
    Sig sig{{f1, arr({b("nat")}, b("nat"))}, {f2, arr({b("nat")}, b("nat"))}};
    NRules rs{rule("1", f(f1, {m("X")}), f(f2, {m("X")})), rule("2", f(f2, {m("X")}), f(f1, {m("X")}))};
    auto [out, log] = run(a, rs, sig);
    EXPECT_FALSE(out.verdict);
    EXPECT_EQ(log[1], std::string("Checking type order >>OK\nChecking positivity of constructors >>OK\n"
                                  "Checking function dependency >>Regared as equal: ") +
                          f1 + ", " + f2 + "\n");
    EXPECT_EQ(log[3], std::string("\n (fun ") + f1 + "=" + f2 + ") subterm comparison of args w. lexLR");
  }
}

// A cycle that the search does not name still joins its symbols: neither
// is above the other.
TEST_F(SchemaCheck, UnreportedCycleJoinsItsSymbols) {
  Analysis a;
  Sig sig{{"f", arr({b("nat")}, b("nat"))}, {"g", arr({b("nat")}, b("nat"))},
          {"h", arr({b("nat")}, b("nat"))}, {"k", arr({b("nat")}, b("nat"))}};
  auto call = [](const char* l, const char* r) { return std::pair{f(l, {m("X")}), f(r, {m("X")})}; };
  NRules rs;
  int i = 0;
  for (auto [l, r] : {call("f", "g"), call("g", "f"), call("h", "k"), call("k", "h")})
    rs.push_back(rule(std::to_string(++i), l, r));
  auto [out, log] = run(a, rs, sig);
  EXPECT_FALSE(out.verdict);
  EXPECT_EQ(log[1],
            "Checking type order >>OK\nChecking positivity of constructors >>OK\n"
            "Checking function dependency >>Regared as equal: h, k\n");
  EXPECT_EQ(log[3], "\n (fun f=g) subterm comparison of args w. lexLR");
}

// Two sorts defined through each other at a negative place: the type order
// is not well-founded, while one sort alone is positivity's case.
TEST_F(SchemaCheck, TypeOrder) {
  Analysis a;
  Ty tm = b("tm"), fn = b("fn"), ob = b("ob");
  Sig sig{{"lm", arr({arr({tm}, tm)}, fn)}, {"box", arr({fn}, tm)}, {"app2", arr({tm, tm}, tm)}};
  Tm lhs = f("app2", {f("box", {f("lm", {mkAbs("x", mkMeta("F", {mkV("x")}))})}), m("X")});
  NRules rs{rule("1", lhs, mkMeta("F", {m("X")}))};
  auto [out, log] = run(a, rs, sig);
  EXPECT_FALSE(out.verdict);
  EXPECT_EQ(log, (Entries{"Found constructors: lm, box\n",
                          "Checking type order >>Not well-founded: B \"fn\", B \"tm\"\n"}));
  EXPECT_EQ(typeOrder(sig, {"lm", "box"}), (std::pair<bool, Tys>{true, {fn, tm}}));
  // tm -> tm at a positive place, or no way back from tm to fn: well-founded.
  EXPECT_FALSE(typeOrder({{"lm", arr({arr({arr({tm}, ob)}, ob)}, fn)}, {"box", arr({fn}, tm)}}, {"lm", "box"}).first);
  EXPECT_FALSE(typeOrder({{"lm", arr({arr({tm}, tm)}, fn)}, {"box", arr({fn}, tm)}}, {"lm"}).first);
  EXPECT_FALSE(typeOrder({{"lm", arr({arr({tm}, tm)}, tm)}}, {"lm"}).first);
}

// Below a symbol with rules that the type order cannot count (here g: with
// it, o and b form a cycle with b at a negative place) only a meta-variable
// without arguments is accessible: the function stored there need not terminate.
TEST_F(SchemaCheck, AccessibleBelowConstructorsOnly) {
  Analysis an;
  Ty a = b("a"), bb = b("b"), o = b("o");
  Sig sig{{"f", arr({bb}, a)}, {"e", arr({o}, bb)}, {"g", arr({arr({bb}, a)}, o)}, {"c", arr({}, o)}};
  Tm stored = f("e", {f("g", {mkAbs("x", mkMeta("F", {mkV("x")}))})});
  NRules rs{rule("1", f("f", {stored}), mkMeta("F", {stored})),
            rule("2", f("g", {mkAbs("x", mkMeta("F", {mkV("x")}))}), c("c"))};
  EXPECT_FALSE(run(an, rs, sig).first.verdict);
  // Without its rule g is a constructor, and the type order fails.
  EXPECT_EQ(run(an, {rs[0]}, sig).second[1], "Checking type order >>Not well-founded: B \"o\", B \"b\"\n");
  // A meta-variable of base type stays accessible below g.
  Sig sig2{{"f", arr({o}, o)}, {"g", arr({o}, o)}, {"c", arr({}, o)}};
  NRules rs2{rule("1", f("f", {f("g", {m("X")})}), m("X")), rule("2", f("g", {m("X")}), c("c"))};
  EXPECT_TRUE(run(an, rs2, sig2).first.verdict);
}

// Below a symbol with rules that cannot count in the type order a
// meta-variable or a subterm is taken only when its sort stores no function,
// not even through a sort below it: its terminating terms are then
// computable. d(g(Y)) -> app(Y, g(Y)) loops with app(c(F), X) -> F[X] and
// Y = c(x.d(x)).
TEST_F(SchemaCheck, BelowDefinedSymbolsOnlyPlainSorts) {
  Analysis an;
  Ty tm = b("tm"), fn = b("fn"), bx = b("bx"), ob = b("ob");
  auto system = [&](const Ty& stored, const Ty& arg) {
    Sig sig{{"c", arr({arr({arg}, tm)}, fn)}, {"box", arr({fn}, bx)}, {"g", arr({stored}, tm)},
            {"d", arr({tm}, tm)}, {"app", arr({stored, arg}, tm)}, {"a", arr({}, tm)}};
    Tm fx = mkAbs("x", mkMeta("F", {mkV("x")}));
    Tm cf = stored == bx ? f("box", {f("c", {fx})}) : f("c", {fx});
    NRules rs{rule("1", f("d", {f("g", {m("Y")})}), f("app", {m("Y"), f("g", {m("Y")})})),
              rule("2", f("app", {cf, m("X")}), mkMeta("F", {m("X")})), rule("3", f("g", {m("Y")}), c("a"))};
    return std::pair{rs, sig};
  };
  for (const Ty& stored : {fn, bx}) {
    auto [rs, sig] = system(stored, tm);
    EXPECT_FALSE(run(an, rs, sig).first.verdict) << ctorText(stored);
    const std::vector<Name> cons = constructors(rs, sig);
    EXPECT_EQ(SortOrder(sig, cons).storingFunctions(), (std::unordered_set<Name>{"fn", "bx"}));
  }
  // The subterm c(x.d(x)) itself, from below g: the same loop.
  auto [rs, sig] = system(fn, tm);
  Tm w = f("c", {mkAbs("x", f("d", {mkV("x")}))});
  rs[0] = rule("1", f("d", {f("g", {w})}), f("app", {w, f("g", {w})}));
  EXPECT_FALSE(run(an, rs, sig).first.verdict);
  // Where c stores no function, both are taken.
  Sig plain{{"c", arr({ob}, fn)}, {"g", arr({fn}, tm)}, {"d", arr({tm}, tm)}, {"k", arr({ob}, tm)},
            {"app", arr({fn, tm}, tm)}, {"a", arr({}, tm)}, {"o", arr({}, ob)}};
  Tm co = f("c", {c("o")});
  for (const Tm& y : {m("Y"), co}) {
    NRules ok{rule("1", f("d", {f("g", {y})}), f("app", {y, f("g", {y})})),
              rule("2", f("app", {f("c", {m("Z")}), m("X")}), f("k", {m("Z")}))};
    EXPECT_TRUE(run(an, ok, plain).first.verdict) << ctorText(y);
  }
  // A symbol with rules on the way to a meta-variable counts in the type
  // order like a constructor of its result sort where the order stays
  // well-founded: s(s(X)) -> X takes X of a sort that stores a function.
  // (With g of the loop above counted, fn and tm form a cycle with tm at a
  // negative place, so g is not counted there.)
  Sig stores{{"c", arr({arr({ob}, tm)}, fn)}, {"box", arr({fn}, tm)}, {"s", arr({tm}, tm)}};
  EXPECT_TRUE(run(an, {rule("1", f("s", {f("s", {m("X")})}), m("X"))}, stores).first.verdict);
}

TEST_F(SchemaCheck, EmptySystem) {
  Analysis a;
  auto [out, log] = run(a, {}, {});
  EXPECT_TRUE(out.verdict);
  EXPECT_EQ(log, (Entries{"Found constructors: \n", kAllOk}));
}

TEST_F(SchemaCheck, TerminalModePrintsAtOnceAndLogsNothing) {
  Analysis a;
  NameSupply& ns = a.names;
  a.mode = LogMode::Terminal;
  resetLog(a);
  NRules rs{rule("1", f("f", {m("X")}), m("X"))};
  testing::internal::CaptureStdout();
  GSOutcome out = theGS(ns, rs, {{"f", arr({b("nat")}, b("nat"))}}, logIn(a));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(out.verdict);
  std::string all;
  for (const auto& e : texts(out.events, LogMode::Terminal)) all += e;
  EXPECT_EQ(all, printed);
  EXPECT_EQ(a.log.entries(), Entries{""});
  const std::string ok = "\x1b[32m\x1b[1m>>OK\n\x1b[0m";
  EXPECT_EQ(printed, "Found constructors: \nChecking type order " + ok + "Checking positivity of constructors " + ok +
                         "Checking function dependency " + ok +
                         "\x1b[1mChecking  (1) f(X) => X\x1b[0m\n (meta X)[is acc in \x1b[34mX\x1b[0m] "
                         "[is acc in \x1b[34mX\x1b[0m] \x1b[32m\x1b[1m >>True\x1b[0m\n");
}

TEST_F(SchemaCheck, ConstructorsEventComesFirst) {
  Analysis a;
  NameSupply& ns = a.names;
  NRules rs{rule("1", f("add", {c("0"), m("Y")}), m("Y"))};
  const std::vector<Name> cons = constructors(rs, natSig());
  EXPECT_EQ(cons, (std::vector<Name>{"0", "s"}));
  EXPECT_EQ(showGSEvent(gs::Constructors{cons}, LogMode::Plain), "Found constructors: 0, s\n");
  EXPECT_EQ(showGSEvent(gs::Constructors{}, LogMode::Terminal), "Found constructors: \n");
  // Each head takes out only its first remaining occurrence.
  EXPECT_EQ(constructors(rs, {{"add", b("a")}, {"add", b("a")}}), std::vector<Name>{"add"});
  // Without a sink the check logs nothing and gives the same events.
  auto [whole, log] = run(a, rs, natSig());
  resetLog(a);
  GSOutcome quiet = theGS(ns, rs, natSig());
  EXPECT_EQ(a.log.entries(), Entries{""});
  ASSERT_FALSE(quiet.events.empty());
  EXPECT_TRUE(std::holds_alternative<gs::Constructors>(quiet.events.front()));
  EXPECT_EQ(quiet.verdict, whole.verdict);
  EXPECT_EQ(texts(quiet.events, LogMode::Plain), log);
}

TEST_F(SchemaCheck, GlobalConditionsEvent) {
  std::vector<GSEvent> got;
  auto keep = [&](const GSEvent& e) { got.push_back(e); };
  bool called = false;
  EXPECT_FALSE(msg({true, Tys{b("a")}}, true, {false, {}}, [&] { return called = true; }, keep));
  EXPECT_FALSE(called);
  EXPECT_TRUE(msg({false, {}}, true, {true, {"f", "g"}}, [] { return true; }, keep));
  EXPECT_FALSE(msg({false, {}}, false, {true, {"f"}}, [] { return true; }, keep));
  EXPECT_EQ(texts(got, LogMode::Plain),
            (Entries{"Checking type order >>Not well-founded: B \"a\"\n",
                     "Checking type order >>OK\nChecking positivity of constructors >>OK\n"
                     "Checking function dependency >>Regared as equal: f, g\n",
                     "Checking type order >>OK\nChecking positivity of constructors >>NO\n"}));
  // Terminal colours and TeX marks (none) come only from the renderer.
  EXPECT_EQ(showGSEvent(got[2], LogMode::Terminal),
            "Checking type order \x1b[32m\x1b[1m>>OK\n\x1b[0mChecking positivity of constructors "
            "\x1b[31m>>NO\n\x1b[0m");
  EXPECT_EQ(showGSEvent(got[2], LogMode::TeX), texts({got[2]}, LogMode::Plain)[0]);
  EXPECT_EQ(showGSEvent(gs::IsAcc{c("a")}, LogMode::TeX), "[is acc in a] ");
}

// Every event's text in one table: the renderer is the only place that makes them.
TEST_F(SchemaCheck, EventTexts) {
  const Rule r{f("f", {m("X")}), m("X")};
  const std::vector<std::pair<GSEvent, std::string>> table{
      {gs::TryAgain{Status::Mul}, "\n\x1b[31m\x1b[4mTry again using status Mul\n\x1b[0m"},
      {gs::Checking{"1", r}, "\x1b[1mChecking  (1) f(X) => X\x1b[0m"},
      {gs::RuleVerdict{false}, "\x1b[32m\x1b[1m >>False\x1b[0m\n"},
      {gs::MetaAcc{"X", {c("a"), m("X")}}, "\n (meta X)[is acc in \x1b[34ma,X\x1b[0m] "},
      {gs::Proj{}, "\x1b[31m\n (proj)\x1b[0m"},
      {gs::FunGreater{"f", "g"}, "\n (fun f>g)"},
      {gs::FunEqual{"f", "g", Status::RL}, "\n (fun f=g) subterm comparison of args w. lexRL"},
      {gs::ConstGreater{"a", "b"}, "(const a>b)"},
      {gs::FlexFail{f("f", {m("X")}), m("X")}, "(fail at f(X) ni X)\n"},
      {gs::IsPositive{c("a")}, "[is positive in \x1b[34ma\x1b[0m] "},
      {gs::NotThisSide{}, "[not this side]"},
  };
  for (const auto& [e, text] : table) EXPECT_EQ(showGSEvent(e, LogMode::Terminal), text);
}

TEST_F(SchemaCheck, Positivity) {
  EXPECT_FALSE(posQ({"c", arr({arr({b("a")}, b("a"))}, b("a"))}));
  EXPECT_TRUE(posQ({"c", arr({arr({b("b")}, b("a"))}, b("a"))}));
  EXPECT_TRUE(posQ({"c", arr({arr({arr({b("a")}, b("b"))}, b("b"))}, b("a"))}));
  EXPECT_TRUE(posQ({"c", b("a")}));
  EXPECT_TRUE(occurPositive(b("a"), b("b")));
  EXPECT_TRUE(occurPositive(b("a"), b("a")));
  EXPECT_FALSE(occurPositive(b("a"), arr({b("a")}, b("b"))));
  EXPECT_FALSE(ckPositive({{"s", arr({b("a")}, b("a"))}, {"c", arr({arr({b("a")}, b("a"))}, b("a"))}}));
}

TEST_F(SchemaCheck, SmallTexts) {
  EXPECT_EQ(bool2result(false), Result::MAYBE);
  EXPECT_EQ(bool2result(true), Result::YES);
  EXPECT_EQ(initLast({}), (std::pair<std::vector<std::string>, std::string>{{}, "-- nothing"}));
  EXPECT_EQ(initLast({"a", "b"}), (std::pair<std::vector<std::string>, std::string>{{"a"}, "b"}));
  EXPECT_EQ(showSeqLab({}, "(", ","), "");
  EXPECT_EQ(showSeqLab({"a", "b"}, "(", ","), "(a,b)");
  EXPECT_EQ(dash + dashStr + ruleArr, "'d => ");
}

// Two looping systems that must not be proved terminating.
TEST_F(SchemaCheck, LoopsThroughConstantsOrInstancesAreNotProved) {
  Analysis a;
  Sig sig{{"a", arr({}, b("nat"))}, {"b", arr({}, b("nat"))}, {"f", arr({b("nat")}, b("nat"))}};
  NRules rs{rule("1", f("f", {c("a")}), f("f", {c("b")})), rule("2", f("f", {c("b")}), f("f", {c("a")}))};
  auto [out, log] = run(a, rs, sig);
  EXPECT_FALSE(out.verdict);
  EXPECT_EQ(log[3], "\n (fun f=f) subterm comparison of args w. lexLR");
  EXPECT_EQ(log[4], "(const a>b)");
  EXPECT_EQ(log[5], " >>False\n");

  Tm fx = mkMeta("F", {mkV("x")});
  Tm fsx = mkMeta("F", {f("s", {mkV("x")})});
  Sig sig2{{"s", arr({b("nat")}, b("nat"))}, {"f", arr({arr({b("nat")}, b("nat"))}, b("nat"))}};
  NRules rs2{rule("1", f("f", {mkAbs("x", fx)}), f("f", {mkAbs("x", fsx)}))};
  EXPECT_FALSE(run(a, rs2, sig2).first.verdict);
}
