// Each second name gives what its first name gives.
#include "api/SecondNames.h"

#include <gtest/gtest.h>

#include "io/Files.h"
#include "tests/support/Build.h"
#include "tests/support/CellsGuard.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

// Each check runs an alias and its original on the same input. typeOf on "g", which is absent from
// sig, compares their answers for a missing name too. xxlprt returns its second argument
// unchanged, and the SN log holds a single empty entry.
TEST(SecondNames, GiveWhatTheFirstNamesGive) {
  CellsGuard cells;
  const Ty o = b("o");
  const NRules rs{rule("1", f("f", {m("X")}), m("X"))};
  const Sig sig{{"f", arr({o}, o)}};
  EXPECT_EQ(showNRules(LogMode::Plain, rs), showRules(LogMode::Plain, rs));
  EXPECT_EQ(typeOf("f", sig), lookupSig("f", sig));
  EXPECT_EQ(typeOf("g", sig), lookupSig("g", sig));
  EXPECT_EQ(setLogMode(LogMode::Plain), LogMode::Plain);
  EXPECT_EQ(xxGetLogMode(), LogMode::Plain);
  EXPECT_EQ(xxlprt("hidden", 5), 5);
  EXPECT_EQ(xxGetSNlog(), std::vector<std::string>{""});
  const Tm t = f("f", {f("a"), f("g", {f("b")})});
  EXPECT_EQ(showTmAFSM_(t), showTmAFSM(t));
  EXPECT_EQ(poly2PolyTm(Poly{}, {"x"}), toPolyTm(Poly{}, {"x"}));
  EXPECT_EQ(showSeqAFS({v("x")}, " "), showAppseqAFS({v("x")}, " ", " "));
  const RDecls ds{RFun{{{"f", arr({o}, arr({o}, o))}}}};
  EXPECT_EQ(toSig(ds), sigDRIM(ds));
  // l1 and l2 differ only in the names of their bound variables, so they are alpha-equivalent.
  const Tm l1 = lam("x", lam("y", f("f", {v("x"), v("y")}))), l2 = lam("y", lam("x", f("f", {v("y"), v("x")})));
  EXPECT_TRUE(alpha(l1, l2));
  EXPECT_EQ(alpha(threadNames(), l1, f("a")), alphaEq(l1, f("a")));
  InTempDir d;
  // The file is written and loaded by relative name while the InTempDir guard is alive.
  writeFileText("p.ptrs", "a + b\n");
  EXPECT_EQ(safeloadptrs("p.ptrs"), loadptrs("p.ptrs"));
}
