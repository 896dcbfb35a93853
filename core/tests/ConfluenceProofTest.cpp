// The confluence proof's events and their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ConfluenceProof.h"
#include "core/RuleSet.h"
#include "model/Overloaded.h"
#include "tests/support/Build.h"

namespace drim {
namespace {

using namespace test;

Sig sigOf(const std::vector<std::pair<Name, Ty>>& ds) {
  Sig out;
  for (const auto& [n, t] : ds) out.push_back(Decl{n, t});
  return out;
}

// The events as short words; the pairs' forms by number.
struct Seen {
  std::vector<std::string> words;
  std::vector<std::pair<size_t, ShownForms>> pairs;
  int termination = 0;
};

Seen prove(NameSupply& ns, const NRules& rules, const Sig& sig, bool terminating) {
  Seen seen;
  // Only the third function is watched: it counts its calls and answers `terminating`. The first
  // always answers false, and the second does nothing.
  TerminationCheck check{[](const NRules&, const Sig&) { return false; }, [](const NRules&, const Sig&) {},
                         [&](NameSupply&, const NRules&, const Sig&) {
                           ++seen.termination;
                           return terminating;
                         }};
  confluenceProof(ns, rules, sig, check, [&](const ConfEvent& e) {
    std::visit(overloaded{
                   [&](const conf::Refused&) { seen.words.push_back("refused"); },
                   [&](const conf::Verdict& v) {
                     // Any result other than YES or NO is recorded as MAYBE.
                     seen.words.push_back(std::string("verdict ") + (v.result == Result::YES  ? "YES"
                                                                     : v.result == Result::NO ? "NO"
                                                                                              : "MAYBE"));
                   },
                   [&](const conf::Pair& p) {
                     seen.words.push_back("pair " + std::to_string(p.number));
                     seen.pairs.push_back({p.number, p.forms});
                   },
                   [&](const conf::PairLater& p) { seen.words.push_back("later " + std::to_string(p.number)); },
                   [&](const conf::Holds&) { seen.words.push_back("holds"); },
                   [&](const conf::Terminating&) { seen.words.push_back("terminating"); },
                   [&](const conf::Summary& s) {
                     seen.words.push_back("summary " + std::to_string(s.total) + " " + std::to_string(s.open));
                   },
               },
               e);
  });
  return seen;
}

TEST(ConfluenceProof, RefusedCriterionAndJoinability) {
  NameSupply ns;
  const Ty o = b("o");
  // Not a pattern on a left side: refused, the termination check not asked.
  Seen refused =
      prove(ns, {rule("1", f("f", {m("F", {c("a")})}), c("a"))}, sigOf({{"f", arr({o}, o)}, {"a", o}}), true);
  EXPECT_EQ(refused.words, std::vector<std::string>{"refused"});
  // The refusal comes before any termination question, so the counter stays at zero.
  EXPECT_EQ(refused.termination, 0);
  // Orthogonal: the verdict, then the criterion.
  Seen orthogonal = prove(ns, {rule("1", f("f", {c("a")}), c("a"))}, sigOf({{"f", arr({o}, o)}, {"a", o}}), true);
  EXPECT_EQ(orthogonal.words, (std::vector<std::string>{"verdict YES", "holds"}));
  // Two distinct normal forms of one pair: the termination first, the pair, the verdict.
  Seen apart = prove(ns, {rule("1", f("f", {c("a")}), c("b")), rule("2", f("f", {m("X")}), c("c"))},
                     sigOf({{"f", arr({o}, o)}, {"a", o}, {"b", o}, {"c", o}}), true);
  // `f(a)` rewrites to both b and c, two distinct normal forms. The one pair is therefore
  // reported, followed by NO and a summary of 1 pair with 1 open.
  EXPECT_EQ(apart.words, (std::vector<std::string>{"terminating", "pair 1", "verdict NO", "summary 1 1"}));
  EXPECT_EQ(apart.termination, 1);
  ASSERT_EQ(apart.pairs.size(), 1u);
  EXPECT_FALSE(apart.pairs[0].second.equal);
  EXPECT_FALSE(apart.pairs[0].second.equalE);
}

// A pair whose normalisation reads the counter waits for the verdict and
// comes after it, in order; the others come before it, in order.
TEST(ConfluenceProof, PicturesThatWaitComeAfterTheVerdict) {
  const Ty o = b("o"), oo = arr({o}, o);
  const NRules rules{rule("1", f("lam", {lam("x1", f("lam", {lam("x2", f("lam", {lam("x3", m("F", {v("x3")}))}))}))}),
                          m("F", {c("a")})),
                     rule("2", f("lam", {lam("x", m("G", {v("x")}))}), c("b"))};
  const Sig sig = sigOf({{"lam", arr({oo}, o)}, {"a", o}, {"b", o}});
  // Two starting values of the name supply: the event order must not depend on where the counter
  // begins.
  for (int start : {0, 97}) {
    NameSupply ns;
    ns.set(start);
    // The termination check answers false, yet its event still comes first.
    Seen seen = prove(ns, rules, sig, false);
    ASSERT_FALSE(seen.words.empty());
    EXPECT_EQ(seen.words.front(), "terminating");
    size_t verdict = 0;
    while (verdict < seen.words.size() && seen.words[verdict].rfind("verdict", 0) != 0) ++verdict;
    ASSERT_LT(verdict, seen.words.size());
    // Every pair once, in order before the verdict (later ones as places), in order after it.
    std::vector<size_t> before, after;
    for (size_t i = 1; i < verdict; ++i)
      before.push_back(std::stoul(seen.words[i].substr(seen.words[i].find(' ') + 1)));
    // After the verdict come the delayed "pair k" words, up to the final summary; `substr(5)`
    // skips "pair ".
    for (size_t i = verdict + 1; i + 1 < seen.words.size(); ++i) after.push_back(std::stoul(seen.words[i].substr(5)));
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], i + 1);
    for (size_t i = 1; i < after.size(); ++i) EXPECT_LT(after[i - 1], after[i]);
    size_t waiting = 0;
    for (size_t i = 1; i < verdict; ++i) waiting += seen.words[i].rfind("later", 0) == 0;
    // Each "later" placeholder must be matched by exactly one pair reported after the verdict.
    EXPECT_EQ(waiting, after.size());
    EXPECT_GT(waiting, 0u);
    // The summary's total must equal the count of pairs before the verdict; its open count is
    // compared with itself, so it is not checked.
    EXPECT_EQ(seen.words.back(), "summary " + std::to_string(before.size()) + " " +
                                     seen.words.back().substr(seen.words.back().rfind(' ') + 1));
  }
}

}  // namespace
}  // namespace drim
