/*
 * Tests the confluence-modulo report: which overlaps arise between computation rules and
 * equational axioms, the exact text crimodE prints for each pair with its verdict, and the log and
 * picture modes that the wrapper entry points set. Each test runs under a guard that puts the
 * thread in Plain mode and restores its cells afterwards. The report helper runs a check with
 * standard output captured, so whole texts can be compared. The rule sets are tiny, one axiom f(X)
 * = g(X) and rules over constants, so every expected picture can be written out by hand.
 */
#include "api/ModuloReport.h"
#include "api/SecondNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Modulo.h"
#include "api/Cells.h"
#include "tests/support/Build.h"
#include "tests/support/CellsGuard.h"

namespace drim {
namespace {

using namespace test;

// The report printed by f, and f's verdict.
template <class F>
std::pair<std::string, Result> report(F f) {
  // Capture starts before f runs and ends after it returns, so the text holds exactly what f
  // printed.
  testing::internal::CaptureStdout();
  const Result r = f();
  return {testing::internal::GetCapturedStdout(), r};
}

class ModuloTest : public ::testing::Test {
 protected:
  // Puts the thread in Plain mode for every test and gives back its log mode, counter and log when
  // the fixture is destroyed.
  CellsGuard cells_{LogMode::Plain};
  // f(X) = g(X), labelled A.
  NRules axiomA() const { return {rule("A", f("f", {m("X")}), f("g", {m("X")}))}; }
  // f(a) => b and g(a) => b: both sides of A reach b.
  NRules fgRules() const {
    return {rule("1", f("f", {c("a")}), c("b")), rule("2", f("g", {c("a")}), c("b"))};
  }
};

TEST_F(ModuloTest, AxiomsOverlapRulesInBothRolesAndDirections) {
  std::vector<std::pair<std::string, std::string>> labels;
  // Axiom A is used as written and reversed, labelled Ar for g(X) = f(X); each version overlaps a
  // rule both as the outer and as the inner rule, in this order.
  for (const OVL& o : overlapsE(fgRules(), axiomA())) labels.emplace_back(o.outer.label, o.inner.label);
  const std::vector<std::pair<std::string, std::string>> want{{"A", "1"}, {"1", "A"}, {"Ar", "2"}, {"2", "Ar"}};
  EXPECT_EQ(labels, want);
  EXPECT_EQ(cpairsE(fgRules(), axiomA()).size(), 4u);
  // With no axioms, rules 1 and 2 have different roots, so they give no overlap.
  EXPECT_TRUE(overlapsE(fgRules(), {}).empty());
}

// The header, the two rules, the peak, the reducts and the join line of one pair.
std::string picture(const std::string& header, const std::string& l, const std::string& r, const std::string& peak,
                    const std::string& reducts, const std::string& join) {
  // Lines are the header, then L and R each after three spaces, then the peak, the reducts and the
  // join line.
  return header + "\n   L: " + l + "\n   R: " + r + "\n" + peak + "\n" + reducts + "\n" + join + "\n";
}

TEST_F(ModuloTest, JoinableModuloAxiomsReport) {
  const std::string dashes(50, '-');
  const std::string peakF = std::string(36, ' ') + "f(a)", peakG = std::string(36, ' ') + "g(a)";
  const std::string join = std::string(29, ' ') + "---> b =OK= b <---";
  // Rules and axioms are listed first; in pairs 2 and 4 the axiom is the inner rule and its
  // variable is renamed to X'.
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
  // Picture mode 2; every pair closes at b, so the summary reads joinable modulo E and the verdict
  // is YES.
  const auto [out, verdict] = report([&] { return crimodE(2, fgRules(), axiomA()); });
  EXPECT_EQ(out, want);
  EXPECT_EQ(verdict, Result::YES);
}

TEST_F(ModuloTest, NonLinearRulesAreRefusedOnlyWithAxioms) {
  const NRules nonLinear{rule("1", f("f", {m("M"), m("M")}), m("M"))};
  const NRules ab{rule("A", c("a"), c("b"))};
  // With axioms present, a non-linear computation rule stops the check right after the listings:
  // no pairs are shown and the verdict is MAYBE.
  const auto [refused, v1] = report([&] { return crimodE(2, nonLinear, ab); });
  EXPECT_EQ(refused,
            "******** Computation rules ********\n(1)  f(M,M) => M\n\n"
            "******** Equational axioms ********\n(A)  a => b\n"
            "*Computation rules must be linear for checking CR modulo.\n");
  EXPECT_EQ(v1, Result::MAYBE);
  // Without axioms the check runs: no overlap, no picture, no " modulo E".
  const auto [ran, v2] = report([&] { return crimodE(2, nonLinear, {}); });
  // Only the rules section is printed, and the run answers YES with zero pairs.
  EXPECT_EQ(ran, "******** Computation rules ********\n(1)  f(M,M) => M\n#Joinable! (Total 0 CPs)\n");
  EXPECT_EQ(v2, Result::YES);
  // A non-linear right side is refused too.
  const NRules dup{rule("1", f("f", {m("M")}), f("g", {m("M"), m("M")}))};
  EXPECT_EQ(report([&] { return crimodE(2, dup, ab); }).second, Result::MAYBE);
}

TEST_F(ModuloTest, CountsPairsNotShownEqual) {
  // f(a) => g(a) joins both pairs with A; of the root pairs of h, k and m two differ.
  const NRules rs{rule("1", f("f", {c("a")}), f("g", {c("a")})),
                  rule("2", f("h", {c("a")}), c("c")), rule("3", f("h", {m("X")}), c("d")),
                  rule("4", f("k", {c("a")}), c("c")), rule("5", f("k", {m("X")}), c("c")),
                  rule("6", f("m", {c("a")}), c("c")), rule("7", f("m", {m("X")}), c("d"))};
  // Five pairs: two from rule 1 with A, where f(a) reaches g(a) by either step, and three root
  // pairs. h and m give c against d and k gives c twice, so two pairs fail and the verdict is NO.
  const auto [out, verdict] = report([&] { return crimodE(2, rs, axiomA()); });
  const std::string summary = "#NON 2 joinable modulo E... (Total 5 CPs)\n";
  ASSERT_GE(out.size(), summary.size());
  EXPECT_EQ(out.substr(out.size() - summary.size()), summary);
  EXPECT_EQ(verdict, Result::NO);
}

// a => g(a) never stops, so the reduct f(g(a)) cannot be normalised; the pair is marked *NO HOPE*
// and the verdict is MAYBE, not NO.
TEST_F(ModuloTest, AbandonedNormalisationGivesMaybe) {
  const NRules loop{rule("1", f("f", {c("a")}), c("b")), rule("2", c("a"), f("g", {c("a")}))};
  const auto [out, verdict] = report([&] { return crimodE(2, loop, {}); });
  EXPECT_EQ(out,
            "******** Computation rules ********\n(1)  f(a) => b\n(2)  a => g(a)\n"
            "1: Overlap (1)-(2)--- " + std::string(50, '-') + "\n   L: f(|a|) => b\n   R: a => g(a)\n" +
                std::string(36, ' ') + "f(a)\n" + std::string(29, ' ') + "b <-(1)-/\\-(2)-> f(g(a))\n"
                "  *NO HOPE*\n#NON 1 joinable... (Total 1 CPs)\n");
  EXPECT_EQ(verdict, Result::MAYBE);
}

// The wrappers without axioms: the log mode each sets and the picture mode each prints in.
TEST_F(ModuloTest, WrappersSetTheirModes) {
  // One overlap, rule 2 inside rule 1 at a, giving b against f(c), which no rule joins.
  const NRules rs{rule("1", f("f", {c("a")}), c("b")), rule("2", c("a"), c("c"))};
  const std::string rules = "******** Computation rules ********\n(1)  f(a) => b\n(2)  a => c\n";
  const std::string tail = "\n   R: a => c\n";
  const std::string summary = "#NON 1 joinable... (Total 1 CPs)\n";
  const std::string blanks(26, ' ');
  // Terminal mode makes the number, the header word and the peak bold, the match blue and =#= red;
  // the header gets 49 dashes and the peak 32 spaces of indent.
  const std::string terminal =
      rules + "\x1b[1m1\x1b[0m: \x1b[1mOverlap \x1b[0m(1)-(2)--- " + std::string(49, '-') +
      "\n   L: f(\x1b[34ma\x1b[0m) => b" + tail + std::string(32, ' ') + "\x1b[1mf(a)\x1b[0m\n" + blanks +
      "b <-(1)-/\\-(2)-> f(c)\n" + blanks + "---> b\x1b[31m =#= \x1b[0mf(c) <---\n" + summary;
  // TeX mode marks the match with \h, boxes the peak with \rbox after 33 spaces and writes the
  // peak sign as $\jo$.
  const std::string tex = rules + "1: Overlap (1)-(2)--- " + std::string(50, '-') + "\n   L: f(\\h{a}) => b" + tail +
                          std::string(33, ' ') + "\\rbox{f(a)}\n" + blanks + "b <-(1)-$\\jo$-(2)-> f(c)\n" + blanks +
                          "---> b =#= f(c) <---\n" + summary;
  const std::string plain = rules + "1: Overlap (1)-(2)--- " + std::string(50, '-') + "\n   L: f(|a|) => b" + tail +
                            std::string(36, ' ') + "f(a)\n" + blanks + "b <-(1)-/\\-(2)-> f(c)\n" + blanks +
                            "---> b =#= f(c) <---\n" + summary;
  struct Case {
    Result (*run)(const NRules&);
    LogMode logMode;
    std::string text;
  };
  // cri and wcr set Terminal, critex and wcrtex set TeX, and ckWCR sets Plain; each gives the
  // verdict NO.
  const std::vector<Case> cases{{cri, LogMode::Terminal, terminal}, {wcr, LogMode::Terminal, terminal},
                                {critex, LogMode::TeX, tex},        {wcrtex, LogMode::TeX, tex},
                                {ckWCR, LogMode::Plain, plain}};
  for (const Case& k : cases) {
    // Each case starts in a mode other than the expected one, so the final check shows that the
    // wrapper set the mode itself.
    xxSetLogMode(k.logMode == LogMode::Plain ? LogMode::Terminal : LogMode::Plain);
    const auto [out, verdict] = report([&] { return k.run(rs); });
    EXPECT_EQ(out, k.text) << static_cast<int>(k.logMode);
    EXPECT_EQ(verdict, Result::NO);
    EXPECT_EQ(xxGetLogMode(), k.logMode);
  }
  // crimod and crimodtex keep the log mode in force: plain marks, pictures of modes 0 and 1.
  xxSetLogMode(LogMode::Plain);
  // crimod keeps Plain and gives the plain text; crimodtex mixes plain match marks with the TeX
  // box on the peak.
  EXPECT_EQ(report([&] { return crimod(rs, {}); }).first, plain);
  const std::string texPlain = report([&] { return crimodtex(rs, {}); }).first;
  EXPECT_NE(texPlain.find("   L: f(|a|) => b\n"), std::string::npos);
  EXPECT_NE(texPlain.find(std::string(33, ' ') + "\\rbox{f(a)}\n"), std::string::npos);
  EXPECT_EQ(xxGetLogMode(), LogMode::Plain);
}

}  // namespace
}  // namespace drim
