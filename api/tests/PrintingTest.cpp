// The printing entry points: each value's text and a line break on standard output.
#include <gtest/gtest.h>

#include "api/Printing.h"
#include "model/Types.h"
#include "tests/support/Build.h"

using namespace drim;
using namespace drim::test;

// Each pr call prints the value's text followed by a newline. Rules and signatures already end in
// a newline, so they are followed by a blank line. swap gives label "2r" with the sides exchanged.
// The rule in RDecls is numbered "1", and an arrow type prints in parentheses. prin ends with a
// newline, pri does not.
TEST(Printing, ValuesOnTheirOwnLine) {
  NRule r{"2", Rule{c("l"), c("r")}};
  testing::internal::CaptureStdout();
  pr(r);
  pr(NRules{r, swap(r)});
  pr(f("plus", {c("a"), c("b")}));
  pr(Decl{"f", mkArrow({mkB("o")}, mkB("o"))});
  pr(Sig{Decl{"a", mkB("o")}});
  pr(mkArrow({mkB("o")}, mkB("o")));
  pr(RDecls{RRules{{{rid("a"), rid("b")}}}});
  prin("a");
  pri("b");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "(2)  l => r\n\n"
            "(2)  l => r\n(2r)  r => l\n\n"
            "a + b\n"
            "f : o -> o\n\n"
            "a : o\n\n"
            "(o -> o)\n"
            "(1)  a => b\n\n"
            "a\nb");
}
