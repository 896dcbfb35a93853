// The numbered pictures of critical pairs, each pair normalised by its picture.
#include <gtest/gtest.h>

#include "api/PairPictures.h"
#include "render/Pictures.h"
#include "tests/support/Build.h"
#include "model/CtorText.h"
#include "tests/support/CellsGuard.h"

using namespace drim;
using namespace drim::test;

namespace {
// Rule 1 f(X) => a over rule 2 f(b) => c at the root.
OVL ovl() {
  return OVL{rule("1", f("f", {m("X")}), c("a")), rule("2", f("f", {c("b")}), c("c")), {}, {{"X", c("b")}}, {}};
}
CP cp() { return CP{ovl(), {"1", c("a")}, f("f", {c("b")}), {"2", c("c")}}; }
}  // namespace

TEST(PairPictures, NumberedPictures) {
  NameSupply ns;
  EXPECT_EQ(showCPsE(ns, 2, LogMode::Plain, {}, {}, {}), "");
  const NRules rules{ovl().outer, ovl().inner};
  const std::string all = showCPsE(ns, 2, LogMode::Plain, rules, {}, {cp(), cp(), cp()});
  const std::string one = showCP(2, LogMode::Plain, cp()) + std::string(29, ' ') + "---> a =#= c <---\n";
  EXPECT_EQ(all, "1: " + one + "2: " + one + "3: " + one);
}

TEST(PairPictures, AnAbandonedOuterReductGivesNoHope) {
  NameSupply ns;
  // c => d(c) never ends, whatever the inner reduct gives.
  const NRules rules{rule("1", c("c"), f("d", {c("c")}))};
  CP loop = cp();
  loop.outerReduct.second = c("c");
  const std::string all = showCPsE(ns, 2, LogMode::Plain, rules, {}, {loop});
  EXPECT_EQ(all.substr(all.size() - 12), "  *NO HOPE*\n");
}

// The text form of an overlap is its picture in mode 0, coloured by the thread's log mode.
TEST(PairPictures, TextFormsAreTerminalPictures) {
  for (LogMode mode : {LogMode::Terminal, LogMode::Plain}) {
    CellsGuard cells(mode);
    EXPECT_EQ(ctorText(std::vector<OVL>{ovl(), ovl()}),
              "[" + showOVL(0, mode, ovl()) + "," + showOVL(0, mode, ovl()) + "]");
    EXPECT_EQ(ctorText(cp()), showCP(0, mode, cp()));
  }
  CellsGuard terminal(LogMode::Terminal);
  EXPECT_EQ(ctorText(ovl()).rfind("\x1b[1mOverlap \x1b[0m(1)-(2)", 0), 0u);
}
