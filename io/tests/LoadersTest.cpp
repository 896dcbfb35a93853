// Loaders of rule files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "io/Files.h"
#include "io/Loaders.h"
#include "io/Process.h"
#include "model/Print.h"
#include "model/Utils.h"
#include "tests/support/Build.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

// A rule file with a FUN section of two symbols, one variable and one rule: the three sections
// that safeLoadtrs should give.
const char* const fText = "(FUN\n  f : o -> o\n  g : o -> o\n)\n(VAR\n  X : o\n)\n(RULES\n  f(X) -> g(X)\n)\n";
}  // namespace

TEST(Loaders, RuleFiles) {
  NameSupply ns;
  InTempDir d;
  writeFileText("a.trs", fText);
  const RDecls ds = safeLoadtrs("a.trs");
  ASSERT_EQ(ds.size(), 3u);
  auto [rules, sig] = loadTRSasDRIM(ns, "a.trs");
  EXPECT_EQ(showRules(LogMode::Plain, rules), "(1)  f(X) => g(X)\n");
  EXPECT_EQ(sig.size(), 2u);
  // A missing file, and a RULES section with no closing parenthesis, both throw Error.
  EXPECT_THROW(safeLoadtrs("none.trs"), Error);
  writeFileText("bad.trs", "(RULES f(X) -> \n");
  EXPECT_THROW(safeLoadtrs("bad.trs"), Error);
}

TEST(Loaders, PtrsTextHasItsSymbolsReplaced) {
  InTempDir d;
  writeFileText("p.ptrs", "a + b * c / d ! e\n");
  // Each of +, *, / and ! is replaced by a word, and the spaces around it stay as they were.
  EXPECT_EQ(loadptrs("p.ptrs"), "a xplus b xtimes c xdiv d bang e\n");
  EXPECT_THROW(loadptrs("none.ptrs"), Error);
}
