// The termination driver: answer text, output directory, runs over several files.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver/SnDriver.h"
#include "model/Cells.h"
#include "tests/support/CellsGuard.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

const char* kAdd =
    "(FUN 0 : nat s : nat -> nat add : [nat, nat] --> nat)\n(VAR X : nat Y : nat)\n"
    "(RULES add(0, Y) -> Y, add(s(X), Y) -> s(add(X, Y)))\n";
const char* kLoop = "(FUN f : nat -> nat)\n(VAR X : nat)\n(RULES f(X) -> f(X))\n";

const char* kAddAnswer =
    "******** Modified General Schema criterion ********\n"
    "Found constructors: 0, s\n"
    "Checking type order >>OK\nChecking positivity of constructors >>OK\nChecking function dependency >>OK\n"
    "Checking  (1) add(0,Y) => Y\n"
    " (meta Y)[is acc in 0,Y] [is positive in 0] [is acc in Y]  >>True\n"
    "Checking  (2) add(s(X),Y) => s(add(X,Y))\n"
    " (fun add>s)\n"
    " (fun add=add) subterm comparison of args w. lexLR\n"
    " (meta X)[is acc in s(X),Y] [is positive in s(X)] [is acc in X] \n"
    " (meta Y)[is acc in s(X),Y] [is positive in s(X)] [is acc in Y]  >>True\n"
    "#SN!\n"
    "******** Signature ********\n"
    "0 : nat\ns : nat -> nat\nadd : nat -> nat -> nat\n"
    "\n"
    "******** Computation rules ********\n"
    "(1)  add(0,Y) => Y\n"
    "(2)  add(s(X),Y) => s(add(X,Y))\n"
    "\n\n"
    "YES";

}  // namespace

TEST(SnDriver, AnswerOnStandardOutput) {
  CellsGuard cells;
  TempDir d;
  const std::string f = writeIn(d, "add.trs", kAdd);
  testing::internal::CaptureStdout();
  ckSNtrsfile(currentAnalysis(), std::nullopt, f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(kAddAnswer) + "\n");
  EXPECT_EQ(xxGetLogMode(), LogMode::Plain);
}

TEST(SnDriver, AnswerFileWithoutFinalLineBreak) {
  CellsGuard cells;
  TempDir d;
  const std::string f = writeIn(d, "add.v2.trs", kAdd);
  const std::string out = d.file("out");
  std::filesystem::create_directory(out);
  writeIn(d, "out/add.v2.sn", "old text that is replaced");
  testing::internal::CaptureStdout();
  ckSNtrsfile(currentAnalysis(), out, f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(readFileText(d.file("out/add.v2.sn")), kAddAnswer);
}

TEST(SnDriver, EachLogHoldsOnlyItsOwnCheck) {
  CellsGuard cells;
  TempDir d;
  const std::string loop = writeIn(d, "loop.trs", kLoop);
  const std::string add = writeIn(d, "add.trs", kAdd);
  testing::internal::CaptureStdout();
  ckSNtrsfile(currentAnalysis(), std::nullopt, loop);
  ckSNtrsfile(currentAnalysis(), std::nullopt, add);
  const std::string out = testing::internal::GetCapturedStdout();
  const size_t second = out.rfind("******** Modified General Schema criterion");
  ASSERT_NE(second, 0u);
  EXPECT_EQ(out.substr(second), std::string(kAddAnswer) + "\n");
  const std::string first = out.substr(0, second);
  EXPECT_EQ(first.substr(first.size() - 7), "\nMAYBE\n");
  EXPECT_EQ(first.find("add"), std::string::npos);
}

TEST(SnDriver, GeneralSchemaTriple) {
  CellsGuard cells(LogMode::Plain);
  xxSetSNlog({"stale", ""});
  NRules rs{NRule{"1", Rule{mkFun("f", {mkMeta("X", {})}), mkFun("f", {mkMeta("X", {})})}}};
  GSTriple t = generalSchema(currentAnalysis(), rs, {{"f", mkArrow({mkB("nat")}, mkB("nat"))}});
  EXPECT_FALSE(t.verdict);
  EXPECT_EQ(t.text.rfind("******** Modified General Schema criterion ********\nFound constructors: \n", 0), 0u);
  EXPECT_EQ(t.text.find("stale"), std::string::npos);
  EXPECT_EQ(t.text.substr(t.text.size() - 19), " >>False\n#No idea..");
  EXPECT_EQ(t.failed.get(threadNames()), std::vector<Name>{"1"});
}

TEST(SnDriver, TerminalModePrintsTheProgressFirst) {
  CellsGuard cells;
  TempDir d;
  const std::string f = writeIn(d, "add.trs", kAdd);
  testing::internal::CaptureStdout();
  sntrs(currentAnalysis(), f);
  const std::string out = testing::internal::GetCapturedStdout();
  // The progress comes first, with colours; the answer's log part is empty.
  EXPECT_EQ(out.rfind("Found constructors: 0, s\n", 0), 0u);
  EXPECT_NE(out.find("\x1b[1mChecking  (1) add(0,Y) => Y\x1b[0m"), std::string::npos);
  EXPECT_NE(out.find("******** Modified General Schema criterion ********\n#SN!\n"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 4), "YES\n");
  xxSetLogMode(LogMode::Plain);
}

TEST(SnDriver, ckSNCollectsTheLog) {
  CellsGuard cells(LogMode::Terminal);
  NRules rs{NRule{"1", Rule{mkFun("f", {mkMeta("X", {})}), mkMeta("X", {})}}};
  testing::internal::CaptureStdout();
  EXPECT_EQ(ckSN(currentAnalysis(), rs, {{"f", mkArrow({mkB("nat")}, mkB("nat"))}}), Result::YES);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(xxGetLogMode(), LogMode::Plain);
  EXPECT_EQ(xxGetSNlog().back(), "");
  EXPECT_EQ(xxGetSNlog()[xxGetSNlog().size() - 2], "Found constructors: \n");
}

TEST(SnDriver, snPrintsAllButTheFirstEntryOnTheTerminal) {
  CellsGuard cells(LogMode::Plain);
  xxResetSNlog();
  NRules rs{NRule{"1", Rule{mkFun("f", {mkMeta("X", {})}), mkMeta("X", {})}}};
  testing::internal::CaptureStdout();
  sn(currentAnalysis(), rs, {{"f", mkArrow({mkB("nat")}, mkB("nat"))}});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(xxGetSNlog(), (std::vector<std::string>{"Found constructors: \n", ""}));
  EXPECT_EQ(out.find("Found constructors"), std::string::npos);
  EXPECT_NE(out.find("\x1b[1mChecking  (1) f(X) => X\x1b[0m"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 5), "#SN!\n");
  xxSetLogMode(LogMode::Plain);
}

TEST(SnDriver, snPrimePrintsTheWholeLogThenTheMark) {
  CellsGuard cells(LogMode::Plain);
  xxResetSNlog();
  NRules rs{NRule{"1", Rule{mkFun("f", {mkMeta("X", {})}), mkFun("f", {mkMeta("X", {})})}}};
  testing::internal::CaptureStdout();
  sn_(currentAnalysis(), rs, {{"f", mkArrow({mkB("nat")}, mkB("nat"))}});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(xxGetLogMode(), LogMode::Terminal);
  EXPECT_EQ(xxGetSNlog(), std::vector<std::string>{""});
  EXPECT_EQ(out.rfind("Found constructors: \n", 0), 0u);
  EXPECT_EQ(out.substr(out.size() - 12), "\n#No idea..\n");
  xxSetLogMode(LogMode::Plain);
}

TEST(SnDriver, UnreadableAndMalformedFilesEndTheRun) {
  CellsGuard cells;
  TempDir d;
  EXPECT_THROW(ckSNtrsfile(currentAnalysis(), std::nullopt, d.file("missing.trs")), Error);
  const std::string bad = writeIn(d, "bad.trs", "(RULES f(X) -> )");
  testing::internal::CaptureStdout();
  EXPECT_THROW(ckSNtrsfile(currentAnalysis(), std::nullopt, bad), Error);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
