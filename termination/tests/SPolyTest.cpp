#include <gtest/gtest.h>

#include "model/Cells.h"
#include "model/Print.h"
#include "termination/SPoly.h"

using namespace drim;

namespace {

Ty o() { return mkB("o"); }
Tm f(const char* g, Tms as = {}) { return mkFun(g, std::move(as)); }
Tm m(const char* x, Tms as = {}) { return mkMeta(x, std::move(as)); }
NRule rule(const char* lab, Tm l, Tm r) { return NRule{lab, Rule{std::move(l), std::move(r)}}; }

// Restores the log mode a test changed.
struct LogMode {
  int old;
  explicit LogMode(int md) : old(xxGetLogMode()) { xxSetLogMode(md); }
  ~LogMode() { xxSetLogMode(old); }
};

// Runs a query, giving its answer and what it wrote to standard error.
struct Outcome {
  std::pair<std::pair<Result, std::string>, std::string> answer;
  std::string trace;
};
Outcome solve(const Query& q, const SolverConfig& cfg = mysolver()) {
  testing::internal::CaptureStderr();
  Outcome r;
  try {
    r.answer = satisfyWithLog(q, cfg);
  } catch (...) {
    testing::internal::GetCapturedStderr();
    throw;
  }
  r.trace = testing::internal::GetCapturedStderr();
  return r;
}

const Sig sigF{{"f", mkArrow({o()}, o())}};

}  // namespace

TEST(SPoly, StrictProjectionIsSatisfiable) {
  LogMode mode(2);
  Outcome r = solve(mkq({}, {rule("1", f("f", {m("X")}), m("X"))}, sigF));
  EXPECT_EQ(r.answer.first.first, Result::YES);
  EXPECT_EQ(r.answer.second, "<sy expr>");
  EXPECT_EQ(r.trace,
            "[ f(x)=a0x+a1 ] \n\n"
            "X|- [[f(X)]]= a0x+a1 > 1x =[[X]]\n\n");
}
