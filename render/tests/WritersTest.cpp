// The AFS, TRS and HTRS writers and their writing entry points.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "io/Files.h"
#include "io/Process.h"
#include "render/Writers.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempFiles.h"

using namespace drim;
using namespace drim::test;

namespace {

const Ty term = b("term");
// The symbol "unused" occurs in no rule, so it shows which writers print every declaration: HTRS
// lists it under FUN, while the AFS text leaves it out.
const Sig lamSig{{"lam", arr({arr({term}, term)}, term)}, {"app", arr({term, term}, term)}, {"unused", term}};
// app(lam(x.M[x]), N) => M[N]
const NRules beta{rule("1", f("app", {f("lam", {lam("x", m("M", {v("x")}))}), m("N")}), m("M", {m("N")}))};
}  // namespace

// In AFS syntax, a function application is f(args) and an abstraction is "(/\x.body)". A
// meta-variable with one argument is "(F*x)", and with two or more it is "(F *x*y)", with a space
// after the name. The symbols "+" and "*" become xplus and xtimes, and a prime becomes "d".
TEST(WritersAFS, Terms) {
  const std::vector<std::pair<Tm, std::string>> cases{
      {f("f", {v("x")}), "f(x)"},
      {f("f", {v("x"), v("y")}), "f(x,y)"},
      {lam("x", f("f", {v("x")})), "(/\\x.f(x))"},
      {m("F"), "F"},
      {m("F", {v("x")}), "(F*x)"},
      {m("F", {v("x"), v("y")}), "(F *x*y)"},
      {m("F", {v("x"), v("y"), f("c")}), "(F *x*y*c)"},
      {f("c"), "c"},
      {f("+", {f("*"), v("x'")}), "xplus(xtimes,xd)"},
      {f("f", {m("F'", {f("g", {v("x")})}), lam("y", m("G", {v("y"), v("y")}))}), "f((Fd*g(x)),(/\\y.(G *y*y)))"},
  };
  for (const auto& [t, text] : cases) EXPECT_EQ(showTmAFS(t), text);
  EXPECT_EQ(showTmAFSFun("f", {v("x"), v("y")}), "f(x,y)");
  EXPECT_EQ(showTmAFSFun("c", {}), "c");
  EXPECT_EQ(showTmAFSApp("F", {v("x")}), "(F*x)");
  EXPECT_EQ(showTmAFSApp("F", {}), "F");
  // An empty sequence gives "" whatever the opener. With two elements the expected text gains a
  // closing parenthesis, while the one-element case with " " openers does not.
  EXPECT_EQ(showAppseqAFS({}, " ", ","), "");
  EXPECT_EQ(showAppseqAFS({v("x"), v("y")}, "(", ","), "(*x*y)");
  EXPECT_EQ(showAppseqAFS({v("x")}, " ", " "), " *x");
  // A rule ends in a newline. The abstraction under lam keeps its own parentheses inside lam(...),
  // and M[N] prints as (M*N).
  EXPECT_EQ(showRuleAFS(beta[0]), "app(lam((/\\x.(M*x))),N) => (M*N)\n");
}

TEST(WritersAFS, FlexPairEndsTheRun) {
  // The error text names showTmAFS, so a flex-flex pair ends the run instead of being printed.
  EXPECT_NE(errorOf([] { showTmAFS(f("f", {mkFlex(v("x"), v("y"))})); }).find("showTmAFS"), std::string::npos);
}

TEST(WritersAFS, DeepTermEndsTheRunCleanly) {
  Tm t = v("x");
  // Nests s 200000 deep over x. The expectation is an Error exception, not a crash from unbounded
  // recursion.
  for (int i = 0; i < 200000; ++i) t = f("s", {t});
  EXPECT_THROW(showTmAFS(t), Error);
}

// A one-argument arrow prints "-->", and several arguments form a parenthesised product. An arrow
// inside an argument uses "->". A type constructor's name and arguments are joined with no
// separator, and an arrow with no arguments prints only its result.
TEST(WritersAFS, Types) {
  const std::vector<std::pair<Ty, std::string>> cases{
      {term, "term"},
      {arr({}, term), "term"},
      {arr({term}, term), "term --> term"},
      {arr({term, term}, term), "(term * term) --> term"},
      {arr({arr({term}, term)}, term), "(term -> term) --> term"},
      {arr({term}, arr({term}, term)), "term --> term --> term"},
      {arr({term}, arr({term, term}, term)), "term --> (term * term) --> term"},
      {mkTyCon("List", {b("nat")}), "Listnat"},
      {mkTyCon("Pair", {b("a"), arr({b("b")}, b("c"))}), "Pairab --> c"},
      {mkUnknown(), "Unknown"},
  };
  for (const auto& [t, text] : cases) EXPECT_EQ(showTyAFS(t), text);
  EXPECT_EQ(showTyAFS_(arr({term}, term)), "(term --> term)");
  EXPECT_EQ(showTySeqAFS({}, "<", ","), "");
  // A non-empty sequence gets the opener, comma-separated types and a closing parenthesis. An
  // arrow element is not parenthesised here.
  EXPECT_EQ(showTySeqAFS({term}, "(", ","), "(term)");
  EXPECT_EQ(showTySeqAFS({term, arr({term}, term)}, "(", ","), "(term,term --> term)");
}

TEST(WritersAFS, Declarations) {
  EXPECT_EQ(showDeclAFS(Decl{"app", arr({term, term}, term)}), "app : (term * term) --> term\n");
  // Curried arrows are uncurried first.
  EXPECT_EQ(showDeclAFS(Decl{"app", arr({term}, arr({term}, term))}), "app : (term * term) --> term\n");
  EXPECT_EQ(showDeclAFS(Decl{"+", arr({b("o"), b("o")}, b("o"))}), "xplus : (o * o) --> o\n");
  EXPECT_EQ(showDeclAFS(Decl{"c", term}), "c : term\n");
}

TEST(WritersAFS, WholeText) {
  // With no rules, the three sections (symbol declarations, meta-variable declarations, rules)
  // collapse to their two separating newlines.
  EXPECT_EQ(drimtoAFS({}, lamSig), "\n\n");
  // Only lam and app are used by beta, so "unused" is dropped. The meta-variable section gives M
  // the type term -> term because M is applied to one argument.
  EXPECT_EQ(drimtoAFS(beta, lamSig),
            "lam : (term -> term) --> term\n"
            "app : (term * term) --> term\n"
            "\n"
            "M : term -> term\n"
            "N : term\n"
            "\n"
            "app(lam((/\\x.(M*x))),N) => (M*N)\n");
  // A used symbol without a declaration gets no line.
  EXPECT_EQ(drimtoAFS({rule("1", f("g", {f("a")}), f("a"))}, Sig{{"a", term}}), "a : term\n\n\ng(a) => a\n");
}

TEST(WritersTRS, Texts) {
  // An empty TRS keeps the trailing space after "VAR". An empty HTRS still prints all three
  // blocks.
  EXPECT_EQ(drimtoTRS({}), "(VAR )\n(RULES\n)");
  EXPECT_EQ(drimtoHTRS({}, {}), "(FUN\n)\n(VAR\n)\n(RULES\n)");
  EXPECT_EQ(showRuleTRS(rule("1", f("f", {m("X"), v("x")}), m("X"))), "  f X x -> X");
  const NRules two{rule("1", f("f", {m("X")}), f("g", {m("Y"), m("X")})), rule("2", f("g", {m("Z"), m("Y")}), m("Z"))};
  // Meta-variables are listed once each in order of first appearance, X Y Z. Each rule is indented
  // by two spaces, and rules follow each other with no newline.
  EXPECT_EQ(drimtoTRS(two), "(VAR X Y Z )\n(RULES\n  f X -> g Y X  g Z Y -> Z)");
  EXPECT_EQ(drimtoTRS(beta), "(VAR M N )\n(RULES\n  app (lam (\\x.M x)) N -> M N)");
}

TEST(WritersHTRS, Text) {
  // In HTRS, app's two-argument type is printed curried. Every rule ends with a comma.
  EXPECT_EQ(drimtoHTRS(beta, lamSig),
            "(FUN\n"
            "  lam : (term -> term) -> term\n"
            "  app : term -> term -> term\n"
            "  unused : term\n"
            ")\n"
            "(VAR\n"
            "  M : term -> term\n"
            "  N : term\n"
            ")\n"
            "(RULES\n"
            "  app (lam (\\x.M x)) N -> M N,\n"
            ")");
  // Gives exactly the body of the VAR block, one indented line per meta-variable of the rules.
  EXPECT_EQ(showTRSvarsig1(beta, lamSig), "  M : term -> term\n  N : term\n");
}
