// Loaders, directory converters, rule searches, utilities and fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "api/Fixtures.h"
#include "api/Utilities.h"
#include "io/Files.h"
#include "io/Loaders.h"
#include "io/Process.h"
#include "model/Print.h"
#include "model/Utils.h"
#include "tests/support/Build.h"
#include "tests/support/CellsGuard.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

// One first-order rule over sort o; tt2 reports true for this system and false for the beta rule
// below.
const char* const fText = "(FUN\n  f : o -> o\n  g : o -> o\n)\n(VAR\n  X : o\n)\n(RULES\n  f(X) -> g(X)\n)\n";
}  // namespace

TEST(Fixtures, ConstantTerms) {
  using namespace drim::fixtures;
  EXPECT_EQ(showTm(LogMode::Plain, bot()), "bot");
  EXPECT_EQ(showTm(LogMode::Plain, fhha()), "f(h(h(a)))");
  EXPECT_EQ(showTm(LogMode::Plain, s6()), "f(x.f(xd7.g(f(z2.H5,z2.H2),xd7),H5),z1.H2)");
  // bot gives back the same stored object on each call, not a fresh term.
  EXPECT_EQ(&bot(), &bot());
  EXPECT_EQ(sig().size(), 2u);
  EXPECT_EQ(showRules(LogMode::Plain, re()),
            "(1)  app(abs(x.T[x]),S) => T[S]\n"
            "(2)  app(abs(y.abs(x.M[y,x])),S) => abs(x.app(abs(y.M[y,x]),S))\n"
            "(3)  app(app(abs(x.T[x]),S),U) => app(abs(x.app(T[x],U)),S)\n");
  // The stored match is ignored: the rule is matched again at [1].
  EXPECT_EQ(showTm(LogMode::Plain, s3().first), "f(h'(h(a)))");
  // The label list of s3 holds the single label 3.
  EXPECT_EQ(s3().second, std::vector<Name>{"3"});
}

TEST(Fixtures, RewritingOnARuleFile) {
  using namespace drim::fixtures;
  // rus reads ex/454.trs relative to the working directory, so the file is created inside a
  // temporary working directory.
  InTempDir d;
  std::filesystem::create_directory("ex");
  writeFileText("ex/454.trs", "(FUN\n  f : o -> o\n  h : o -> o\n  k : o -> o\n)\n(VAR\n  X : o\n)\n(RULES\n  h(X) -> k(X)\n)\n");
  EXPECT_EQ(showRules(LogMode::Plain, rus()), "(1)  h(X) => k(X)\n");
  // s1 and s2 are three-element lists drawn from that file; s5 and s5_ must agree, and the first
  // part of s5 is the element of s2 that nth gives for 3.
  ASSERT_EQ(s1().size(), 3u);
  ASSERT_EQ(s2().size(), 3u);
  EXPECT_EQ(s5(), s5_());
  EXPECT_EQ(s5().first, nth(s2(), 3));
}

TEST(Fixtures, Tt2ScansItsDirectoryForBindingSystems) {
  using namespace drim::fixtures;
  InTempDir d;
  std::filesystem::create_directories(tt2Dir);
  writeFileText(tt2Dir + "/first.trs", fText);
  writeFileText(tt2Dir + "/beta.trs",
                "(FUN\n  lam : (term -> term) -> term\n  app : term, term -> term\n)\n"
                "(VAR\n  M : term -> term\n  N : term\n)\n(RULES\n  app(lam(M), N) -> M(N)\n)\n");
  auto got = tt2();
  // Sorted first, so the check does not depend on the order in which entries come out of the
  // directory.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"beta", false}, {"first", true}}));
}
