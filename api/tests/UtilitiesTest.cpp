// Directory converters, rule searches and interactive utilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "api/Utilities.h"
#include "io/Files.h"
#include "io/Loaders.h"
#include "io/Process.h"
#include "api/Cells.h"
#include "model/Print.h"
#include "model/Utils.h"
#include "tests/support/Build.h"
#include "tests/support/CellsGuard.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

// Two unary symbols and one rule. A callback computing rs.size() + 10 * s.size() therefore gives 1
// + 10*2 = 21.
const char* const fText = "(FUN\n  f : o -> o\n  g : o -> o\n)\n(VAR\n  X : o\n)\n(RULES\n  f(X) -> g(X)\n)\n";
}  // namespace

TEST(Utilities, Dotrsdir) {
  InTempDir d;
  std::filesystem::create_directory("empty");
  writeFileText("empty/x.ptrs", "");
  // A directory holding only a .ptrs file yields no entries.
  auto none = dotrsdir([](const NRules& rs, const Sig&) { return rs.size(); }, "empty");
  EXPECT_TRUE(none.empty());
  std::filesystem::create_directory("dir");
  writeFileText("dir/one.trs", fText);
  writeFileText("dir/two.v1.trs", fText);
  writeFileText("dir/notes.txt", "x");
  std::filesystem::create_directory("dir/sub.d");
  // Each .trs file is reported under its name without the final ".trs", so "two.v1" keeps its
  // inner dot. notes.txt and the subdirectory are skipped. The results are sorted before
  // comparing, so listing order does not matter.
  auto got = dotrsdir([](const NRules& rs, const Sig& s) { return rs.size() + 10 * s.size(); }, "dir");
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::pair<std::string, size_t>>{{"one", 21}, {"two.v1", 21}}));
  // A directory that does not exist raises Error.
  EXPECT_THROW(dotrsdir([](const NRules&, const Sig&) { return 0; }, "missing"), Error);
}

TEST(Utilities, PtrsDirectoryToRuleFiles) {
  InTempDir d;
  std::filesystem::create_directories("in");
  std::filesystem::create_directories("out");
  writeFileText("in/p1.ptrs", "(VAR\nx\n)\n(RULES\na + x -> x\n)\n");
  writeFileText("in/other.trs", "not read");
  testing::internal::CaptureStdout();
  // Only .ptrs files are converted. Each is written as <name>.trs in the output directory and
  // announced with "Written in". The + symbol becomes xplus and the output is indented by two
  // spaces.
  ptrs2xtrsDir("in", "out");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Written in out/p1.trs\n");
  EXPECT_EQ(readFileText("out/p1.trs"), "(VAR\n  x\n)\n(RULES\n  a xplus x -> x\n)\n");
  EXPECT_FALSE(std::filesystem::exists("out/other.trs"));
}

TEST(Utilities, LdWrReplacesTheOutputFile) {
  InTempDir d;
  std::filesystem::create_directories("in");
  std::filesystem::create_directories("out");
  writeFileText("in/q.ptrs", "(RULES\na -> b\nb -> c\n)\n");
  writeFileText("out/q.trs", "old");
  testing::internal::CaptureStdout();
  // An existing output file is overwritten. Rules are separated by ",\n". A missing input file
  // raises Error.
  ld_wr("in", "out", "q.ptrs");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Written in out/q.trs\n");
  EXPECT_EQ(readFileText("out/q.trs"), "(RULES\n  a -> b,\n  b -> c\n)\n");
  EXPECT_THROW(ld_wr("in", "out", "none.ptrs"), Error);
}

TEST(Utilities, LhsMatRhs) {
  const Tm fgX = f("f", {f("g", {m("X")})});
  // A rule's label is listed once for every proper subterm of its right side that its left side
  // matches with a non-empty substitution. In the last case, rule 2 matches f(g(x)) with X=x,
  // f(g(f(g(Y)))) with X=f(g(Y)) and the inner f(g(Y)) with X=Y, giving three entries. Rule 3
  // matches the inner s(X), giving "3".
  const std::vector<std::pair<NRules, std::vector<Name>>> cases{
      {{rule("1", fgX, f("h", {f("f", {f("g", {f("a")})})}))}, {"1"}},
      {{rule("1", fgX, f("h", {f("g", {f("a")})}))}, {}},
      // A ground left side matches with the empty substitution: not counted.
      {{rule("1", f("f", {f("a")}), f("h", {f("f", {f("a")})}))}, {}},
      // The right side itself is not a proper subterm.
      {{rule("1", fgX, f("f", {f("g", {f("b")})}))}, {}},
      // Every matching subterm counts, in order, over all rules.
      {{rule("1", f("c"), f("c")), rule("2", fgX, f("k", {f("f", {f("g", {v("x")})}), f("f", {f("g", {f("f", {f("g", {m("Y")})})})})})),
        rule("3", f("s", {m("X")}), f("s", {f("s", {m("X")})}))},
       {"2", "2", "2", "3"}},
  };
  for (const auto& [rs, labels] : cases) EXPECT_EQ(lhsMatRhs(rs), labels);
}

// diff pairs keys of the first list with values in the second. In case three, key 3 differs too
// but is not reported, because key 2 before it is absent from the second list. Every expectation
// here reports a key only while all earlier keys were found.
TEST(Utilities, Diff) {
  using AL = std::vector<std::pair<int, std::string>>;
  using D = std::vector<std::tuple<int, std::string, std::string>>;
  EXPECT_EQ(diff(AL{{1, "a"}, {2, "b"}}, AL{{1, "a"}, {2, "c"}}), (D{{2, "b", "c"}}));
  EXPECT_EQ(diff(AL{{1, "a"}, {2, "b"}}, AL{{3, "a"}, {2, "c"}}), D{});
  EXPECT_EQ(diff(AL{{1, "a"}, {2, "b"}, {3, "x"}}, AL{{1, "z"}, {4, "b"}, {3, "y"}}), (D{{1, "a", "z"}}));
  EXPECT_EQ(diff(AL{{1, "a"}, {2, "b"}}, AL{{1, "b"}}), (D{{1, "a", "b"}}));
  EXPECT_EQ(diff(AL{}, AL{{1, "b"}}), D{});
}

// A substitution counts as failed when it binds the key "FAIL". Other keys, such as "%FLEX1", do
// not count, and noFail gives the opposite answer in each case.
TEST(Utilities, FailMarks) {
  EXPECT_FALSE(hasFail(MSubst{}));
  EXPECT_TRUE(noFail(MSubst{{"X", v("a")}}));
  EXPECT_TRUE(hasFail(MSubst{{"X", v("a")}, {"FAIL", v("clash")}}));
  EXPECT_FALSE(noFail(MSubst{{"FAIL", v("clash")}}));
  EXPECT_TRUE(hasFail(LSubst{{"FAIL", mkO("clash")}}));
  EXPECT_TRUE(noFail(LSubst{{"%FLEX1", mkO("x")}}));
}

TEST(Utilities, AbsAndFreshNames) {
  CellsGuard cells;
  const Tm t = f("f", {v("x"), v("y")});
  // abs puts the first name outermost: {"x","y"} gives x.y.t.
  EXPECT_EQ(showTm(LogMode::Plain, abs({"x", "y"}, t)), "x.y.f(x,y)");
  EXPECT_EQ(abs({"x", "y"}, t), lam("x", lam("y", t)));
  // With no names, abs returns the very same node, not a copy.
  EXPECT_EQ(abs({}, t).get(), t.get());
  // With the counter at 41 the next name is x42. With the counter at 99 the name given is H0.
  xxSetCounter(41);
  EXPECT_EQ(xxNewVar("x"), "x42");
  xxSetCounter(99);
  EXPECT_EQ(xxNewVar("H"), "H0");
}

TEST(Utilities, ShellPrograms) {
  InTempDir d;
  // The file name holds a space and a semicolon. cat and lss must still treat it as one name. cat
  // on a missing file adds nothing to standard output.
  writeFileText("a b;c", "text\n");
  testing::internal::CaptureStdout();
  cat("a b;c");
  lss("a b;c");
  cat("none");  // its failure is ignored
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "text\na b;c\n");
  testing::internal::CaptureStdout();
  pwd();
  const std::string here = testing::internal::GetCapturedStdout();
  EXPECT_EQ(here, std::filesystem::current_path().string() + "\n");
  testing::internal::CaptureStdout();
  ls();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "a b;c\n");
}

namespace {
// A stand-in stylesheet: every XML problem becomes the same processor text.
const char* const stylesheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:output method=\"text\"/>\n"
    "<xsl:template match=\"/\">(FUN\nf : o -> o\ng : o -> o\n)\n(VAR\nX : o\n)\n(RULES\n"
    "<xsl:value-of select=\"/problem/rule\"/>\n)\n</xsl:template>\n"
    "</xsl:stylesheet>\n";
}  // namespace

TEST(Utilities, XmlDirectoryToRuleFiles) {
  InTempDir d;
  writeFileText("xtc2tpdb-hor.xsl", stylesheet);
  std::filesystem::create_directories("in");
  std::filesystem::create_directories("out");
  writeFileText("in/p.xml", "<problem><rule>f(g(X)) -> g(f(g(f(g(X)))))</rule></problem>");
  writeFileText("in/p.ptrs", "not read");
  testing::internal::CaptureStdout();
  xml2xtrsDir("in", "out");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Written in out/p.trs\n");
  EXPECT_EQ(readFileText("out/p.trs"),
            "(FUN\n  f : o -> o\n  g : o -> o\n)\n(VAR\n  X : o\n)\n(RULES\n  f(g(X)) -> g(f(g(f(g(X)))))\n)\n");
  using Q = std::vector<std::tuple<Name, std::string, std::string, std::string>>;
  // The right side g(f(g(f(g(X))))) has two proper subterms that match f(g(X)): f(g(f(g(X)))) with
  // X bound to f(g(X)), and f(g(X)) with X bound to X. my lists both, in that order.
  EXPECT_EQ(my("in/p.xml"), (Q{{"1", "f(g(X))", "f(g(f(g(X))))", "X|-> f(g(X))"}, {"1", "f(g(X))", "f(g(X))", "X|-> X"}}));
}

