// The semantic labelling attempt and its report.
#include <gtest/gtest.h>

#include <functional>

#include "api/SemLabAttempt.h"
#include "api/Cells.h"
#include "model/Print.h"
#include "tests/support/Build.h"
#include "tests/support/CellsGuard.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {

const Ty o = b("o");
// All four symbols have type o -> o, so c and d are unary wrappers like f and g.
const Sig sig{{"f", arr({o}, o)}, {"g", arr({o}, o)}, {"c", arr({o}, o)}, {"d", arr({o}, o)}};

}  // namespace

// The right side applies M to f(X), a term that is no variable. isHSLpossible refuses it, and hsl
// returns MAYBE with empty text and the rules unchanged, writing no trace.
TEST(SemLabAttempt, UnsplittableRuleGivesMaybeWithoutSolver) {
  CellsGuard mode(LogMode::Plain);
  const NRules rs{rule("1", f("f", {m("X")}), m("M", {f("f", {m("X")})}))};
  EXPECT_FALSE(isHSLpossible(rs, sig));
  testing::internal::CaptureStderr();
  const auto [verdict, text, rules] = hsl(rs, sig);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(verdict, Result::MAYBE);
  EXPECT_EQ(text, "");
  EXPECT_EQ(rules, rs);
}

// The self-loop rule passes the shape test, but no weak model with a decreasing key exists. The
// trace starts with the key-rule line and still shows the interpretation of bot.
TEST(SemLabAttempt, NoWeakModelEndsTheMethod) {
  CellsGuard mode(LogMode::Plain);
  const NRules rs{rule("1", f("f", {m("X")}), f("f", {m("X")}))};
  EXPECT_TRUE(isHSLpossible(rs, sig));
  testing::internal::CaptureStderr();
  const auto [verdict, text, rules] = hsl(rs, sig);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(verdict, Result::MAYBE);
  EXPECT_EQ(text, "Unsatisfiable");
  EXPECT_EQ(rules, rs);
  EXPECT_EQ(trace.rfind("\nKey rule=1\n[ ", 0), 0u) << trace;
  EXPECT_NE(trace.find("|- [[bot]]= "), std::string::npos) << trace;
}

// Labelling turns rule 1 into the single rule 1L, marking f on the right side as f%. The text
// shows the weak model, then the General Schema check of the labelled rules, and ends "#SN!". It
// has no explicit-substitution part.
TEST(SemLabAttempt, LabelledSystemPassesTheSchema) {
  CellsGuard mode(LogMode::Plain);
  const NRules rs{rule("1", f("f", {f("c", {m("X")})}), f("f", {f("d", {m("X")})}))};
  testing::internal::CaptureStderr();
  const auto [verdict, text, rules] = hsl(rs, sig);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(verdict, Result::YES);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(showNRule(LogMode::Plain, rules[0]), "(1L)  f(c(X)) => f%(d(X))\n");
  const std::string head =
      "******** Higher-order semantic labelling ********\n"
      "---- Calculating weak model with key decreasingness..\n"
      "#Satisfiable with the values\na0=";
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string gs = "\n\n---- Checking GS with HO semantic labelled ruless..\n"
                         "******** Modified General Schema criterion ********\n";
  EXPECT_NE(text.find(gs), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 6), "\n#SN!\n");
  EXPECT_EQ(text.find("<sy expr>"), std::string::npos);
}

TEST(SemLabAttempt, AcceptedSystemHasNoFailedRule) {
  CellsGuard mode(LogMode::Plain);
  const NRules rs{rule("1", f("f", {f("c", {m("X")})}), m("X"))};
  // For f(c(X)) => X both calls raise an error instead of giving a result.
  EXPECT_NE(errorOf([&] { isHSLpossible(rs, sig); }), kNoError);
  EXPECT_NE(errorOf([&] { hsl(rs, sig); }), kNoError);
}
