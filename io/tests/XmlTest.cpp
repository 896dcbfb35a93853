/*
 * Checks how curryTRS turns rule-file lines into curried text: it indents the lines of each
 * section by two spaces, puts commas between rules, rewrites FUN declarations curried and mangled,
 * and ends the run on a line it does not know. tillClosed splits off one section, and curTypes
 * accepts exactly one FUN section.
 */
#include <gtest/gtest.h>

#include "io/Xml.h"
#include "model/Types.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {

struct CurryCase {
  Lines in;
  Lines out;
};

}  // namespace

TEST(CurryTRS, SectionsAreIndentedAndRulesGetCommas) {
  const CurryCase cases[] = {
      {{"(VAR", "F : o", ")"}, {"(VAR", "  F : o", ")"}},
      {{"(RULES", "a -> b", "b -> c", "c -> d", ")"},
       {"(RULES", "  a -> b,", "  b -> c,", "  c -> d", ")"}},
      {{"(RULES", "a -> b", ")"}, {"(RULES", "  a -> b", ")"}},
      // empty lines between sections vanish, inside a section they stay
      {{"", "(VAR", "", "F : o", ")", "", ""}, {"(VAR", "  ", "  F : o", ")"}},
      // a section without its ")" runs to the end; its last two lines get no comma
      {{"(RULES", "a -> b", "b -> c", "c -> d"}, {"(RULES", "  a -> b,", "  b -> c", "  c -> d"}},
      {{}, {}},
  };
  // Each case must come out exactly as expected; the empty input gives empty output.
  for (const auto& c : cases) EXPECT_EQ(curryTRS(c.in), c.out);
}

TEST(CurryTRS, UnknownLinesEndTheRun) {
  for (const char* bad : {"(COMMENT", " (VAR", "(var", "x"}) {
    // The message quotes the bad line verbatim, so a leading space or lower case makes a header
    // unknown.
    EXPECT_EQ(errorOf([&] { curryTRS({"(VAR", ")", bad}); }), std::string("error: curryTRS on ") + bad);
  }
}

TEST(TillClosed, GivesTheSectionAndTheRest) {
  // Lines up to the ")" are indented, but the ")" itself is not; what follows is returned
  // untouched.
  auto [section, rest] = tillClosed({"a", "", ")", "b"});
  EXPECT_EQ(section, (Lines{"  a", "  ", ")"}));
  EXPECT_EQ(rest, Lines{"b"});
}

TEST(CurTypes, NeedsExactlyOneFunSection) {
  for (const RDecls& bad : {RDecls{}, RDecls{RVar{}}, RDecls{RFun{}, RFun{}}}) {
    EXPECT_EQ(errorOf([&] { curTypes(bad); }), "error on curTypes");
  }
}

TEST(CurryTRS, FunSectionsAreReadCurriedAndMangled) {
  // The argument list "o, o -> o" becomes a chain of arrows, "+" comes out as xplus and "f'" as
  // fd.
  EXPECT_EQ(curryTRS({"(FUN", "+ : o, o -> o", "f' : o -> o", ")"}),
            (Lines{"(FUN", "  xplus : o -> o -> o", "  fd : o -> o", ")"}));
}
