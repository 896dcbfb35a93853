// The termination driver: answer text, output directory, runs over several files.
#include <gtest/gtest.h>

#include <filesystem>

#include "driver/SnDriver.h"
#include "model/Cells.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

// kAdd's two addition rules satisfy the criterion; kLoop's single rule f(X) -> f(X) does not.
const char* kAdd =
    "(FUN 0 : nat s : nat -> nat add : [nat, nat] --> nat)\n(VAR X : nat Y : nat)\n"
    "(RULES add(0, Y) -> Y, add(s(X), Y) -> s(add(X, Y)))\n";
const char* kLoop = "(FUN f : nat -> nat)\n(VAR X : nat)\n(RULES f(X) -> f(X))\n";

// The expected answer: the criterion's log for each rule, then the signature with curried arrows,
// the rules, and the verdict last, with no final line break.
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
  Analysis a;
  TempDir d;
  const std::string f = writeIn(d, "add.trs", kAdd);
  testing::internal::CaptureStdout();
  // Without an output directory the answer goes to standard output with one line break, and the
  // analysis ends in plain log mode.
  ckSNtrsfile(a, std::nullopt, f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(kAddAnswer) + "\n");
  EXPECT_EQ(a.mode, LogMode::Plain);
}

TEST(SnDriver, AnswerFileWithoutFinalLineBreak) {
  Analysis a;
  TempDir d;
  const std::string f = writeIn(d, "add.v2.trs", kAdd);
  const std::string out = d.file("out");
  std::filesystem::create_directory(out);
  writeIn(d, "out/add.v2.sn", "old text that is replaced");
  testing::internal::CaptureStdout();
  // With an output directory the answer replaces base name plus ".sn" in it, without a final line
  // break, and nothing is printed.
  ckSNtrsfile(a, out, f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(readFileText(d.file("out/add.v2.sn")), kAddAnswer);
}

// Both runs share one Analysis; the second answer must equal a fresh one and the first must not
// mention add, so nothing carries over between files.
TEST(SnDriver, EachLogHoldsOnlyItsOwnCheck) {
  Analysis a;
  TempDir d;
  const std::string loop = writeIn(d, "loop.trs", kLoop);
  const std::string add = writeIn(d, "add.trs", kAdd);
  testing::internal::CaptureStdout();
  ckSNtrsfile(a, std::nullopt, loop);
  ckSNtrsfile(a, std::nullopt, add);
  const std::string out = testing::internal::GetCapturedStdout();
  const size_t second = out.rfind("******** Modified General Schema criterion");
  // A position other than zero means the first run printed something before the second answer's
  // header.
  ASSERT_NE(second, 0u);
  EXPECT_EQ(out.substr(second), std::string(kAddAnswer) + "\n");
  const std::string first = out.substr(0, second);
  // The loop file's answer ends with MAYBE.
  EXPECT_EQ(first.substr(first.size() - 7), "\nMAYBE\n");
  EXPECT_EQ(first.find("add"), std::string::npos);
}

TEST(SnDriver, GeneralSchemaTriple) {
  Analysis a;
  a.mode = LogMode::Plain;
  // The log is seeded with stale lines that must not reach the triple's text.
  setLog(a, {"", "stale"});
  NRules rs{NRule{"1", Rule{mkFun("f", {mkMeta("X", {})}), mkFun("f", {mkMeta("X", {})})}}};
  // The triple carries the verdict, the log text and the labels of failed rules: f(X) => f(X)
  // fails, no constructors are found, and the text ends with the False mark and "#No idea..".
  GSTriple t = generalSchema(a, rs, {{"f", mkArrow({mkB("nat")}, mkB("nat"))}});
  EXPECT_FALSE(t.verdict);
  EXPECT_EQ(t.text.rfind("******** Modified General Schema criterion ********\nFound constructors: \n", 0), 0u);
  EXPECT_EQ(t.text.find("stale"), std::string::npos);
  EXPECT_EQ(t.text.substr(t.text.size() - 19), " >>False\n#No idea..");
  EXPECT_EQ(t.failed.get(a.names), std::vector<Name>{"1"});
}

TEST(SnDriver, UnreadableAndMalformedFilesEndTheRun) {
  Analysis a;
  TempDir d;
  // A missing file throws, and a malformed one throws before anything is printed.
  EXPECT_THROW(ckSNtrsfile(a, std::nullopt, d.file("missing.trs")), Error);
  const std::string bad = writeIn(d, "bad.trs", "(RULES f(X) -> )");
  testing::internal::CaptureStdout();
  EXPECT_THROW(ckSNtrsfile(a, std::nullopt, bad), Error);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
