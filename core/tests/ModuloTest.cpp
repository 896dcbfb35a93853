/*
 * Tests critical pairs modulo equational axioms. overlapsE and cpairsE pair each computation rule
 * with an axiom, in both outer and inner roles and in both directions, with the reversed axiom
 * labelled "Ar". crimodE prints a report whose stdout is captured and compared character by
 * character, along with its verdict. The fixture calls xxSetLogMode(2) before each test and
 * xxSetLogMode(0) after it.
 */
#include "core/Modulo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "TermsForTests.h"
#include "model/Cells.h"

namespace drim {
namespace {

using namespace test;

// The report printed by f, and f's verdict.
template <class F>
std::pair<std::string, Result> report(F f) {
  // Capture starts before f runs, so everything f prints lands in the returned string.
  testing::internal::CaptureStdout();
  const Result r = f();
  return {testing::internal::GetCapturedStdout(), r};
}

class ModuloTest : public ::testing::Test {
 protected:
  void SetUp() override { xxSetLogMode(2); }
  // Resetting here keeps later tests from running in the mode SetUp chose.
  void TearDown() override { xxSetLogMode(0); }
  // f(X) = g(X), labelled A.
  NRules axiomA() const { return {rule("A", f("f", {m("X")}), f("g", {m("X")}))}; }
  // f(a) => b and g(a) => b: both sides of A reach b.
  NRules fgRules() const {
    return {rule("1", f("f", {c("a")}), c("b")), rule("2", f("g", {c("a")}), c("b"))};
  }
};

TEST_F(ModuloTest, AxiomsOverlapRulesInBothRolesAndDirections) {
  std::vector<std::pair<std::string, std::string>> labels;
  for (const OVL& o : overlapsE(fgRules(), axiomA())) labels.emplace_back(o.outer.label, o.inner.label);
  // A's f(X) meets only rule 1's f(a), and Ar's g(X) meets only rule 2's g(a), so each axiom
  // direction pairs with one rule, once as outer and once as inner.
  const std::vector<std::pair<std::string, std::string>> want{{"A", "1"}, {"1", "A"}, {"Ar", "2"}, {"2", "Ar"}};
  EXPECT_EQ(labels, want);
  // Each of the four overlaps yields exactly one critical pair.
  EXPECT_EQ(cpairsE(fgRules(), axiomA()).size(), 4u);
  // With no axioms there is nothing to overlap, even though rules 1 and 2 are given.
  EXPECT_TRUE(overlapsE(fgRules(), {}).empty());
}

// The header, the two rules, the peak, the reducts and the join line of one pair.
std::string picture(const std::string& header, const std::string& l, const std::string& r, const std::string& peak,
                    const std::string& reducts, const std::string& join) {
  return header + "\n   L: " + l + "\n   R: " + r + "\n" + peak + "\n" + reducts + "\n" + join + "\n";
}

TEST_F(ModuloTest, JoinableModuloAxiomsReport) {
  const std::string dashes(50, '-');
  const std::string peakF = std::string(36, ' ') + "f(a)", peakG = std::string(36, ' ') + "g(a)";
  const std::string join = std::string(29, ' ') + "---> b =OK= b <---";
  const std::string want =
      "******** Computation rules ********\n(1)  f(a) => b\n(2)  g(a) => b\n\n"
      "******** Equational axioms ********\n(A)  f(X) => g(X)\n"
      "1: " + picture("Overlap (A)-(1)--- X|-> a" + dashes, "|f(X)| => g(X)", "f(a) => b", peakF,
                      std::string(26, ' ') + "g(a) <-(A)-/\\-(1)-> b", join) +
      "2: " + picture("Overlap (1)-(A)--- X'|-> a" + dashes, "|f(a)| => b", "f(X') => g(X')", peakF,
                      std::string(29, ' ') + "b <-(1)-/\\-(A)-> g(a)", join) +
      "3: " + picture("Overlap (Ar)-(2)--- X|-> a" + dashes, "|g(X)| => f(X)", "g(a) => b", peakG,
                      std::string(25, ' ') + "f(a) <-(Ar)-/\\-(2)-> b", join) +
      // 77 characters with a dash in column 76: cut to 76.
      "4: " + picture("Overlap (2)-(Ar)--- X'|-> a" + dashes.substr(1), "|g(a)| => b", "g(X') => f(X')", peakG,
                      std::string(29, ' ') + "b <-(2)-/\\-(Ar)-> f(a)", join) +
      "#Joinable modulo E! (Total 4 CPs)\n";
  // crimodE runs inside the capture, so the whole report, from the rules listing to the total
  // line, is compared.
  const auto [out, verdict] = report([&] { return crimodE(2, fgRules(), axiomA()); });
  EXPECT_EQ(out, want);
  // All four pairs meet at b, giving YES.
  EXPECT_EQ(verdict, Result::YES);
}

}  // namespace
}  // namespace drim
