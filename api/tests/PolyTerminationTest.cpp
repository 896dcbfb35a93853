// Termination by polynomial interpretations alone: answer texts, log mode,
// rule files and directories of them, and the explicit-substitution
// translation they orient.
#include <gtest/gtest.h>

#include "api/Cells.h"
#include "api/PolyTermination.h"
#include "model/Print.h"
#include "reader/Parser.h"
#include "termination/SPoly.h"
#include "tests/support/Build.h"
#include "tests/support/CellsGuard.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

const Ty o = b("o");  // the one base type of these systems

// Standard output and standard error of an action.
std::pair<std::string, std::string> captured(const std::function<void()>& act) {
  // Both streams are captured before the action runs. The result is (standard output, standard
  // error), so callers read io.first as output and io.second as the trace.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  act();
  std::string err = testing::internal::GetCapturedStderr();
  return {testing::internal::GetCapturedStdout(), err};
}

// f maps o to o and c is a constant. The shrink rule f(X) => X drops one f. The loop rule rewrites
// f(X) to itself, so no interpretation can make its left side strictly greater.
const Sig sigF{{"f", arr({o}, o)}, {"c", o}};
const NRule shrink = rule("1", f("f", {m("X")}), m("X"));
const NRule loop = rule("1", f("f", {m("X")}), f("f", {m("X")}));

// The same two systems in the rule-file syntax. The shrink file also declares c, the loop file
// declares only f.
const char* kShrinkFile = "(FUN f : o -> o c : o)\n(VAR X : o)\n(RULES f(X) -> X)\n";
const char* kLoopFile = "(FUN f : o -> o)\n(VAR X : o)\n(RULES f(X) -> f(X))\n";

// The values a0=.. of the model, masked: they are the solver's choice.
std::string masked(std::string s) {
  // Only the one line after the header is replaced. For example "#Satisfiable with the
  // values\na0=2, a1=1\n#SN!" becomes "...values\nVALUES\n#SN!". Text without the header comes
  // back unchanged. If no newline follows, end is npos and replace cuts to the end of the string.
  const std::string head = "#Satisfiable with the values\n";
  size_t at = s.find(head);
  if (at == std::string::npos) return s;
  at += head.size();
  size_t end = s.find('\n', at);
  return s.replace(at, end - at, "VALUES");
}

}  // namespace

// The shrink rule is oriented strictly, so ckSNb answers YES and the text lists the signature, the
// computation rules and the model. The test also expects ckSNb to leave the global log mode at the
// value passed in. Only the answer text is compared, with the model values masked.
TEST(PolyTermination, ProvedAnswerText) {
  CellsGuard keep;
  std::string text;
  auto io = captured([&] { text = ckSNb(LogMode::Plain, {shrink}, sigF); });
  EXPECT_EQ(xxGetLogMode(), LogMode::Plain);
  EXPECT_EQ(masked(text),
            "YES\n\n******** Signature ********\n"
            "f : o -> o\nc : o\n"
            "******** Computation rules ********\n(1)  f(X) => X\n"
            "******** Termination model ********\n#Satisfiable with the values\nVALUES\n#SN!");
  EXPECT_EQ(io.first, "");
  // Nothing goes to standard output. Standard error carries the orientation trace: f(X) is read as
  // a0x+a1 and X as 1x, compared with a strict >.
  EXPECT_NE(io.second.find("X|- [[f(X)]]= a0x+a1 > 1x =[[X]]\n\n"), std::string::npos) << io.second;
}

// With the loop rule, funSNb gives MAYBE and the solver's "Unsatisfiable". It leaves the log mode
// at TeX. ckSNb then wraps the same outcome as a MAYBE answer that ends in "#No idea..".
TEST(PolyTermination, UnprovedAnswer) {
  CellsGuard keep;
  std::pair<Result, std::string> r;
  captured([&] { r = funSNb(LogMode::TeX, {loop}, sigF); });
  EXPECT_EQ(xxGetLogMode(), LogMode::TeX);
  EXPECT_EQ(r.first, Result::MAYBE);
  EXPECT_EQ(r.second, "Unsatisfiable");
  std::string text;
  captured([&] { text = ckSNb(LogMode::Plain, {loop}, sigF); });
  // rfind with start position 0 can only match at the front, so the comparison with 0 is a
  // starts-with test.
  EXPECT_EQ(text.rfind("MAYBE\n\n******** Signature ********\n", 0), 0u);
  const std::string tail = "\n******** Termination model ********\nUnsatisfiable\n#No idea..";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Beta over lam and app loops on (\x. x x) (\x. x x), yet dropping the
// argument of M[N] would make every step decrease.
TEST(PolyTermination, NoVerdictWhereArgumentsWouldBeDropped) {
  CellsGuard keep;
  const Sig sig{{"app", arr({o, o}, o)}, {"lam", arr({arr({o}, o)}, o)}};
  // The rule is app(lam(x.M[x]), N) => M[N]. Its right side applies the meta-variable M to N,
  // which is no bound variable, so funSNb declines before building any constraint.
  const NRule beta = rule("1", f("app", {f("lam", {mkAbs("x", m("M", {mkV("x")}))}), m("N")}), m("M", {m("N")}));
  std::pair<Result, std::string> r;
  auto io = captured([&] { r = funSNb(LogMode::Plain, {beta}, sig); });
  EXPECT_EQ(r.first, Result::MAYBE);
  EXPECT_EQ(r.second, "Not judged: a meta-variable is applied to a term that is no variable");
  EXPECT_EQ(io.second, "");  // no query was made
  std::string text;
  captured([&] { text = ckSNb(LogMode::Plain, {beta}, sig); });
  EXPECT_EQ(text.rfind("MAYBE\n\n", 0), 0u);
  EXPECT_NE(text.find("#No idea.."), std::string::npos);
}

TEST(PolyTermination, FileWithoutRules) {
  CellsGuard keep;
  std::string text;
  // A signature with no rules still gets a YES answer, with an empty rule section and a model.
  captured([&] { text = ckSNtrsB(parseTrs("(FUN c : o)\n")); });
  EXPECT_EQ(masked(text),
            "YES\n\n******** Signature ********\nc : o\n"
            "******** Computation rules ********\n"
            "******** Termination model ********\n#Satisfiable with the values\nVALUES\n#SN!");
}

TEST(PolyTermination, PrintedAnswers) {
  CellsGuard keep;
  TempDir dir;
  const std::string path = writeIn(dir, "a.trs", kShrinkFile);
  // snbtrs reads the file and prints a line of 52 dashes, the path and then the answer. It sets
  // the log mode to Terminal. bsn prints the answer for rules and a signature given directly.
  auto io = captured([&] { snbtrs(path); });
  EXPECT_EQ(xxGetLogMode(), LogMode::Terminal);
  const std::string head = std::string(52, '-') + path + "\nYES\n\n******** Signature ********\n";
  EXPECT_EQ(io.first.substr(0, head.size()), head);
  EXPECT_EQ(io.first.substr(io.first.size() - 6), "\n#SN!\n");
  auto io2 = captured([&] { bsn({shrink}, sigF); });
  EXPECT_EQ(io2.first.rfind("YES\n\n", 0), 0u);
  EXPECT_EQ(io2.first.substr(io2.first.size() - 6), "\n#SN!\n");
}

TEST(PolyTermination, DirectoryOfBindingSystems) {
  CellsGuard keep;
  TempDir dir;
  writeIn(dir, "loop.trs", kLoopFile);
  writeIn(dir, "shrink.trs", kShrinkFile);
  writeIn(dir, "notes.txt", kShrinkFile);
  // A right side applying a meta-variable to a non-variable is no binding system.
  writeIn(dir, "app.trs", "(FUN f : (o -> o) -> o c : o)\n(VAR F : o -> o)\n(RULES f(F) -> F(c))\n");
  // good answers only for files ending in .trs. notes.txt is skipped even though its text is a
  // valid system. The .trs files that are not binding systems, like app.trs, print nothing at all.
  auto io = captured([&] { good(dir.path()); });
  const std::string sep(52, '-');
  EXPECT_NE(io.first.find(sep + dir.file("shrink.trs") + "\nYES\n"), std::string::npos) << io.first;
  EXPECT_NE(io.first.find(sep + dir.file("loop.trs") + "\nMAYBE\n"), std::string::npos) << io.first;
  EXPECT_EQ(io.first.find("app.trs"), std::string::npos);
  EXPECT_EQ(io.first.find("notes"), std::string::npos);

  TempDir none;
  writeIn(none, "app.trs", "(FUN f : (o -> o) -> o c : o)\n(VAR F : o -> o)\n(RULES f(F) -> F(c))\n");
  // A directory holding only a file that is no binding system produces no output at all.
  EXPECT_EQ(captured([&] { good(none.path()); }).first, "");
}

TEST(PolyTermination, ExplicitSubstitutionsOriented) {
  // The rule's right side M[c] is translated to sub(x.M[x]). The translation adds one sub rule for
  // each variable case and each symbol; the packed constant c becomes the right side of sub-varx.
  // The text must name a0 through a8 but not a9, so exactly nine coefficients are used.
  NameSupply ns;
  // f(g(x.M[x])) => M[c]: the packed constant leaves sub with one argument.
  const Sig sig{{"f", arr({b("o")}, b("o"))}, {"g", arr({arr({b("o")}, b("o"))}, b("o"))}, {"c", b("o")}};
  const NRule r = rule("1", f("f", {f("g", {lam("x", m("M", {v("x")}))})}), m("M", {f("c")}));
  testing::internal::CaptureStderr();
  const auto [verdict, text, rules] = xsubMeth(ns, LogMode::Plain, {r}, sig);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(verdict, Result::YES);
  EXPECT_EQ(showRules(LogMode::Plain, rules),
            "(1)  f(g(x.M[x])) => sub(x.M[x])\n"
            "(sub-varx)  sub(x.var(x)) => c\n"
            "(sub-varA)  sub(x.var(A)) => var(A)\n"
            "(sub-f)  sub(x.f(J1[x])) => f(sub(x.J1[x]))\n"
            "(sub-g)  sub(x.g(y.J1[y,x])) => g(sub(x.y.J1[y,x]))\n"
            "(sub-c)  sub(x.c) => c\n");
  const std::string head =
      "******** Explicit substitution translation ********\n<sy expr>#Satisfiable with the values\na0=";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find(", a8="), std::string::npos);
  EXPECT_EQ(text.find(", a9="), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 5), "\n#SN!");
  // The model line, the strict rewritten rule, then all six rules that must not increase.
  EXPECT_EQ(trace.substr(0, mes_bind.size() + 3), mes_bind + "[ f");
  // The strict and weak trace lines differ only in > against >=. The strict check of rule 1 must
  // appear before its weak one.
  const size_t strict = trace.find("M|- [[f(g(x.M[x]))]]= (a0*a2)x+((a0*a3)+a1) > a7x+a8 =[[sub(x.M[x])]]\n\n");
  const size_t weak = trace.find("M|- [[f(g(x.M[x]))]]= (a0*a2)x+((a0*a3)+a1) >= a7x+a8 =[[sub(x.M[x])]]\n\n");
  EXPECT_NE(strict, std::string::npos) << trace;
  EXPECT_LT(strict, weak);
  // sub(x.c) is read as a7*a4+a8, which must be at least the a4 of c.
  EXPECT_NE(trace.find("|- [[sub(x.c)]]= ((a7*a4)+a8) >= a4 =[[c]]\n\n"), std::string::npos);
}

// A rule with no applied meta-variable is not translated, so the rules come back as given. The
// text holds only the heading and the solver's failure.
TEST(PolyTermination, UntranslatedSystemKeepsItsFirstRuleStrict) {
  NameSupply ns;
  const Sig sig{{"f", arr({b("o")}, b("o"))}};
  const NRule loop = rule("1", f("f", {m("X")}), f("f", {m("X")}));
  testing::internal::CaptureStderr();
  const auto [verdict, text, rules] = xsubMeth(ns, LogMode::Plain, {loop}, sig);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(verdict, Result::MAYBE);
  EXPECT_EQ(rules, NRules{loop});
  EXPECT_EQ(text,
            "******** Explicit substitution translation ********\n<sy expr>Unsatisfiable\n#No idea..");
}
