// Whole confluence analyses side by side: each thread has its own analysis
// context, so two analyses at once give the texts each gives alone, and the
// library entry point prints nothing.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "api/Cells.h"
#include "core/Criteria.h"
#include "core/Modulo.h"
#include "core/Normalise.h"
#include "core/RuleSet.h"
#include "core/Translate.h"
#include "driver/CrDriver.h"
#include "driver/SnDriver.h"
#include "io/Loaders.h"
#include "model/Print.h"
#include "render/Answers.h"
#include "render/Pictures.h"
#include "termination/SPoly.h"
#include "tests/support/CellsGuard.h"
#include "tests/support/TempFiles.h"

namespace drim {
namespace {
using namespace test;

// Both draw fresh names for the binders of their critical pairs.
const char* const kBinders = R"((FUN
  lam : (term -> term) -> term
  f : term -> term
  g : term, term -> term
  a : term
)
(VAR
  X : term
  Y : term
)
(RULES
  lam(\x. f(x)) -> a,
  lam(\x. lam(\y. g(x, y))) -> a,
  f(X) -> X,
  g(X, Y) -> Y
)
)";

const char* const kPairs = R"((FUN
  r : t -> t
  p : (t -> t), (t -> t) -> t
  c : t
)
(VAR
  X : t
  N : t -> t
  K : t -> t
)
(RULES
  r(p(\x. X, \y. r(N(y)))) -> N(p(\x. x, \i. c)),
  p(\x. K(x), \y. r(N(y))) -> K(c)
)
)";

// The proof text of `cr --drim` for the file, made in the current analysis.
std::string proof(const std::string& file) {
  const RDecls ds = safeLoadtrs(file);
  xxSetLogMode(LogMode::Plain);
  return showResult(ckCR(currentAnalysis(), toDRIM(threadNames(), ds), sigDRIM(ds)));
}

// The proof text made in an analysis of its own.
std::string proofApart(const std::string& file) {
  Analysis a;
  UseAnalysis use(a);
  return proof(file);
}

TEST(Analysis, TwoThreadsGiveTheTextsEachGivesAlone) {
  TempDir dir;
  const std::string one = writeIn(dir, "binders.trs", kBinders);
  const std::string two = writeIn(dir, "pairs.trs", kPairs);
  const std::string aloneOne = proofApart(one), aloneTwo = proofApart(two);
  ASSERT_NE(aloneOne.find("YES"), std::string::npos);
  ASSERT_EQ(proofApart(one), aloneOne);  // the same analysis twice in a row
  ASSERT_EQ(proofApart(two), aloneTwo);

  constexpr int kRounds = 20;
  std::vector<std::string> gotOne, gotTwo;
  // One thread works in its default analysis through the fixed entry points,
  // the other in an analysis of its own for each round.
  std::thread first([&] {
    for (int i = 0; i < kRounds; ++i) {
      xxSetCounter(0);
      gotOne.push_back(proof(one));
    }
  });
  std::thread second([&] {
    for (int i = 0; i < kRounds; ++i) gotTwo.push_back(proofApart(two));
  });
  first.join();
  second.join();
  for (int i = 0; i < kRounds; ++i) {
    EXPECT_EQ(gotOne[i], aloneOne) << "round " << i;
    EXPECT_EQ(gotTwo[i], aloneTwo) << "round " << i;
  }
}

TEST(Analysis, UseAnalysisLeavesTheThreadsOwnAnalysisAlone) {
  CellsGuard cells(LogMode::TeX);
  xxSetCounter(7);
  {
    Analysis a;
    UseAnalysis use(a);
    EXPECT_EQ(xxGetLogMode(), LogMode::Terminal);  // a fresh analysis starts as the program does
    EXPECT_EQ(xxCountUp(), 1);
    xxSetLogMode(LogMode::Plain);
    lpr("x");
    EXPECT_EQ(a.names.value(), 1);
    EXPECT_EQ(a.log.text, "x");
    EXPECT_EQ(xxGetSNlog(), (std::vector<std::string>{"x", ""}));
  }
  EXPECT_EQ(xxGetLogMode(), LogMode::TeX);
  EXPECT_EQ(xxGetCounter(), 7);
}

// The algorithms draw only from the supply they are given: the thread's own
// counter stays as it was, and the texts are those of the fixed entry points.
TEST(Analysis, AnExplicitSupplyLeavesTheThreadsCounterAlone) {
  CellsGuard cells(LogMode::Plain);
  TempDir dir;
  for (const char* text : {kBinders, kPairs}) {
    const RDecls ds = safeLoadtrs(writeIn(dir, "system.trs", text));
    // Every step of a confluence and termination analysis that draws names.
    auto steps = [&](NameSupply& ns) {
      const NRules rules = toDRIM(ns, ds);
      std::string out = showRules(LogMode::Plain, rules);
      ConfCond cc = confCond(ns, rules);
      const std::vector<CP>& cps = cc.pairs->all(ns);
      out += std::to_string(cc.criterion ? static_cast<int>(*cc.criterion) : -1);
      RememberedForms memo;
      const RuleSet set(rules);
      for (size_t i = 0; i < cps.size(); ++i) out += showCPNumbered(0, LogMode::Plain, i + 1, cps[i], shownForms(ns, cps[i], set, memo, {}));
      out += std::to_string(joinableEUnder(ns, Result::YES, RuleSet(rules), {}, cps).notEqual);
      out += std::to_string(redundant(ns, rules).size()) + std::to_string(cpairsE(ns, rules, rules).size());
      mkq(ns, LogMode::Plain, rules, {}, sigDRIM(ds));
      return out + "@" + std::to_string(ns.value());
    };
    xxSetCounter(7);
    const long drawn = xxDrawCount();
    NameSupply ns;
    const std::string got = steps(ns);
    EXPECT_GT(ns.drawn(), 0);
    EXPECT_EQ(xxGetCounter(), 7);
    EXPECT_EQ(xxDrawCount(), drawn);
    xxSetCounter(0);
    EXPECT_EQ(steps(threadNames()), got);
  }
}

}  // namespace
}  // namespace drim
