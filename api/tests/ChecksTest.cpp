// The whole checks that no command runs: what they print on the terminal
// and what they leave in the analysis.
#include "api/Checks.h"

#include <gtest/gtest.h>

#include "io/Loaders.h"
#include "render/Answers.h"
#include "tests/support/Build.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

// Signature with the one symbol f from nat to nat, shared by the three single-rule checks below.
const Sig kNat{{"f", mkArrow({mkB("nat")}, mkB("nat"))}};
// f(X) => X makes every term smaller, so ckSN answers YES for it.
const NRules kProjection{NRule{"1", Rule{mkFun("f", {mkMeta("X", {})}), mkMeta("X", {})}}};
// f(X) => f(X) rewrites a term to itself; sn_ ends its output with the "#No idea.." mark for it.
const NRules kLoop{NRule{"1", Rule{mkFun("f", {mkMeta("X", {})}), mkFun("f", {mkMeta("X", {})})}}};

}  // namespace

// sntrs loads the file, prints the termination progress with colours as it goes, and ends with the
// answer, YES for this addition system.
TEST(Checks, sntrsPrintsTheProgressFirst) {
  Analysis a;
  TempDir d;
  const std::string f = writeIn(d, "add.trs",
                                "(FUN 0 : nat s : nat -> nat add : [nat, nat] --> nat)\n(VAR X : nat Y : nat)\n"
                                "(RULES add(0, Y) -> Y, add(s(X), Y) -> s(add(X, Y)))\n");
  testing::internal::CaptureStdout();
  sntrs(a, f);
  const std::string out = testing::internal::GetCapturedStdout();
  // The progress comes first, with colours; the answer's log part is empty.
  EXPECT_EQ(out.rfind("Found constructors: 0, s\n", 0), 0u);
  EXPECT_NE(out.find("\x1b[1mChecking  (1) add(0,Y) => Y\x1b[0m"), std::string::npos);
  EXPECT_NE(out.find("******** Modified General Schema criterion ********\n#SN!\n"), std::string::npos);
  // The last four characters hold the answer, so it is the final line of the output.
  EXPECT_EQ(out.substr(out.size() - 4), "YES\n");
}

TEST(Checks, ckSNCollectsTheLog) {
  Analysis a;
  testing::internal::CaptureStdout();
  // ckSN prints nothing, switches the analysis to Plain mode and keeps its progress in the log,
  // with an empty entry first.
  EXPECT_EQ(ckSN(a, kProjection, kNat), Result::YES);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(a.mode, LogMode::Plain);
  const std::vector<std::string> log = a.log.entries();
  EXPECT_EQ(log.front(), "");
  EXPECT_EQ(log[1], "Found constructors: \n");
}

TEST(Checks, snPrintsAllButTheFirstEntryOnTheTerminal) {
  Analysis a;
  a.mode = LogMode::Plain;
  testing::internal::CaptureStdout();
  sn(a, kProjection, kNat);
  const std::string out = testing::internal::GetCapturedStdout();
  // The constructors line stays in the log and is kept off the terminal, while the checking lines
  // and the "#SN!" mark are printed.
  EXPECT_EQ(a.log.entries(), (std::vector<std::string>{"", "Found constructors: \n"}));
  EXPECT_EQ(out.find("Found constructors"), std::string::npos);
  EXPECT_NE(out.find("\x1b[1mChecking  (1) f(X) => X\x1b[0m"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 5), "#SN!\n");
}

TEST(Checks, snPrimePrintsTheWholeLogThenTheMark) {
  Analysis a;
  a.mode = LogMode::Plain;
  testing::internal::CaptureStdout();
  sn_(a, kLoop, kNat);
  const std::string out = testing::internal::GetCapturedStdout();
  // sn_ leaves the analysis in Terminal mode, with its log back to the single empty entry.
  EXPECT_EQ(a.mode, LogMode::Terminal);
  EXPECT_EQ(a.log.entries(), std::vector<std::string>{""});
  EXPECT_EQ(out.rfind("Found constructors: \n", 0), 0u);
  // Twelve characters: the mark on its own line, preceded by a newline.
  EXPECT_EQ(out.substr(out.size() - 12), "\n#No idea..\n");
}

// The library entry point prints nothing; crtrs and cr print the
// termination check's log first, then the answer.
TEST(Checks, OnlyTheTerminalEntryPointsPrint) {
  TempDir d;
  const std::string f = writeIn(d, "nat.trs",
                                "(FUN f : nat, nat -> nat g : nat -> nat a : nat)\n(VAR X : nat)\n"
                                "(RULES f(X, X) -> g(X), g(a) -> a)\n");
  Analysis quiet;
  testing::internal::CaptureStdout();
  // ckCRtrs runs with Terminal mode, no extra option and safeLoadtrs as the loader; it returns its
  // answer as text instead of printing it.
  const std::string text = showResult(ckCRtrs(quiet, LogMode::Terminal, std::nullopt, safeLoadtrs, f));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(text.rfind("YES\n\nIs this system SN? ...YES.", 0), 0u);
  NameSupply ns;
  const auto [rules, sig] = loadTRSasDRIM(ns, f);
  // Both routes, from the file through crtrs and from rules loaded here through cr, each in a
  // fresh analysis, must print the same thing.
  for (const bool file : {true, false}) {
    Analysis loud;
    testing::internal::CaptureStdout();
    if (file)
      crtrs(loud, f);
    else
      cr(loud, rules, sig);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The printed text is longer than the answer, because the termination log comes before it.
    ASSERT_GT(printed.size(), text.size());
    EXPECT_EQ(printed.rfind("Found constructors", 0), 0u);
    // The output ends with exactly the quiet answer text followed by a newline.
    EXPECT_EQ(printed.substr(printed.size() - text.size() - 1), text + "\n");
  }
}
