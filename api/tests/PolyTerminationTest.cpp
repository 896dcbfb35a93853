// Termination by polynomial interpretations alone: answer texts, log mode,
// rule files and directories of them.
#include <gtest/gtest.h>

#include "api/PolyTermination.h"
#include "api/Cells.h"
#include "reader/Parser.h"
#include "tests/support/Build.h"
#include "tests/support/CellsGuard.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

const Ty o = b("o");  // the one base type of these systems

// Standard output and standard error of an action.
std::pair<std::string, std::string> captured(const std::function<void()>& act) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  act();
  std::string err = testing::internal::GetCapturedStderr();
  return {testing::internal::GetCapturedStdout(), err};
}

const Sig sigF{{"f", arr({o}, o)}, {"c", o}};
const NRule shrink = rule("1", f("f", {m("X")}), m("X"));
const NRule loop = rule("1", f("f", {m("X")}), f("f", {m("X")}));

const char* kShrinkFile = "(FUN f : o -> o c : o)\n(VAR X : o)\n(RULES f(X) -> X)\n";
const char* kLoopFile = "(FUN f : o -> o)\n(VAR X : o)\n(RULES f(X) -> f(X))\n";

// The values a0=.. of the model, masked: they are the solver's choice.
std::string masked(std::string s) {
  const std::string head = "#Satisfiable with the values\n";
  size_t at = s.find(head);
  if (at == std::string::npos) return s;
  at += head.size();
  size_t end = s.find('\n', at);
  return s.replace(at, end - at, "VALUES");
}

}  // namespace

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
  EXPECT_NE(io.second.find("X|- [[f(X)]]= a0x+a1 > 1x =[[X]]\n\n"), std::string::npos) << io.second;
}

TEST(PolyTermination, UnprovedAnswer) {
  CellsGuard keep;
  std::pair<Result, std::string> r;
  captured([&] { r = funSNb(LogMode::TeX, {loop}, sigF); });
  EXPECT_EQ(xxGetLogMode(), LogMode::TeX);
  EXPECT_EQ(r.first, Result::MAYBE);
  EXPECT_EQ(r.second, "Unsatisfiable");
  std::string text;
  captured([&] { text = ckSNb(LogMode::Plain, {loop}, sigF); });
  EXPECT_EQ(text.rfind("MAYBE\n\n******** Signature ********\n", 0), 0u);
  const std::string tail = "\n******** Termination model ********\nUnsatisfiable\n#No idea..";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Beta over lam and app loops on (\x. x x) (\x. x x), yet dropping the
// argument of M[N] would make every step decrease.
TEST(PolyTermination, NoVerdictWhereArgumentsWouldBeDropped) {
  CellsGuard keep;
  const Sig sig{{"app", arr({o, o}, o)}, {"lam", arr({arr({o}, o)}, o)}};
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
  auto io = captured([&] { good(dir.path()); });
  const std::string sep(52, '-');
  EXPECT_NE(io.first.find(sep + dir.file("shrink.trs") + "\nYES\n"), std::string::npos) << io.first;
  EXPECT_NE(io.first.find(sep + dir.file("loop.trs") + "\nMAYBE\n"), std::string::npos) << io.first;
  EXPECT_EQ(io.first.find("app.trs"), std::string::npos);
  EXPECT_EQ(io.first.find("notes"), std::string::npos);

  TempDir none;
  writeIn(none, "app.trs", "(FUN f : (o -> o) -> o c : o)\n(VAR F : o -> o)\n(RULES f(F) -> F(c))\n");
  EXPECT_EQ(captured([&] { good(none.path()); }).first, "");
}
