/*
 * Runs ckCR on two rule sets: one not in valid form, which answers MAYBE and leaves the analysis
 * log as it was, and one left-linear orthogonal rule, whose YES answer lists the rules and the
 * signature.
 */
#include "driver/CrDriver.h"

#include <gtest/gtest.h>

#include "render/Answers.h"
#include "tests/support/Build.h"

namespace drim {
namespace {
using namespace test;

TEST(CkCR, NotValidFormLeavesTheTerminationLogAlone) {
  Analysis a;
  a.mode = LogMode::Plain;
  setLog(a, {"untouched"});
  // f(X, X) => X is not left-linear; F[y.y] applies a meta-variable to an abstraction.
  const NRules rules{
      NRule{"1", Rule{mkFun("f", {m("X"), m("X")}), m("X")}},
      NRule{"2", Rule{mkFun("h", {mkAbs("x", m("F", {mkV("x")}))}), m("F", {mkAbs("y", mkV("y"))})}}};
  const auto r = ckCR(a, rules, {});
  // The verdict both opens and closes the answer, with the reason between.
  EXPECT_EQ(showResult(r), "MAYBE\nnot valid form\nMAYBE");
  EXPECT_EQ(a.log.entries(), std::vector<std::string>{"untouched"});
}

TEST(CkCR, OrthogonalWithoutRedundantRules) {
  Analysis a;
  a.mode = LogMode::Plain;
  const NRules rules{NRule{"1", Rule{mkFun("f", {m("X")}), c("a")}}};
  const Sig sig{Decl{"f", mkArrow({mkB("o")}, mkB("o"))}, Decl{"a", mkArrow({}, mkB("o"))}};
  const auto r = ckCR(a, rules, sig);
  // A nullary symbol's type is printed with an empty argument list before the arrow.
  EXPECT_EQ(showResult(r),
            "YES\n\nby left-linear and orthogonality.\n\n"
            "******** Computation rules ********\n(1)  f(X) => a\n"
            "******** Signature ********\nf : o -> o\na :  -> o\n\nYES");
}

}  // namespace
}  // namespace drim
