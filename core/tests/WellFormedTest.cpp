// The checks that a file's sections are the system written: merged names,
// double declarations, undeclared names and types.
#include <gtest/gtest.h>

#include "core/Translate.h"
#include "core/WellFormed.h"
#include "model/Utils.h"
#include "reader/Parser.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {

// The refusal's message, "" when the file is accepted.
std::string mergeError(const std::string& text) {
  std::string e = errorOf([&] { checkNames(parseTrs(text), &text, "t.trs"); });
  return e == kNoError ? "" : e;
}

TEST(WellFormed, NamesThatBecomeOne) {
  struct Case {
    const char* text;
    const char* error;  // "" when accepted
  } cases[] = {
      {"(VAR x : o  X : o) (RULES f(x) -> X)", "t.trs: the names x and X both become X: rename one of them"},
      {"(FUN + : o -> o  xplus : o -> o)", "t.trs: the names + and xplus both become xplus: rename one of them"},
      {"(FUN a* : o) (RULES f(axtimes) -> a)", "t.trs: the names a* and axtimes both become axtimes: rename one of them"},
      {"(FUN X : o) (VAR x : o)", "t.trs: the names X and x both become X: rename one of them"},
      // An undeclared constant meets a variable too.
      {"(VAR x : o) (RULES f(x) -> X)", "t.trs: the names x and X both become X: rename one of them"},
      {"(FUN f : o -> o) (VAR x : o) (RULES f(x) -> x)", ""},
      {"(FUN + : o, o -> o) (RULES +(a, b) -> +(b, a))", ""},
      // A bound name is no symbol: it may be spelt like one.
      {"(VAR x : o) (RULES f(\\X. X, x) -> x)", ""},
      {"(FUN f : o -> o  f : o -> o)", ""},
      {"(FUN f : o -> o -> o) (FUN f : o, o -> o)", ""},
      {"(FUN f : o -> o) (FUN f : o -> p)",
       "t.trs: f is declared twice, with the types o -> o and o -> p: keep one of them"},
      {"(FUN a : o) (VAR a : o -> o)",
       "t.trs: a is declared both as a symbol of type o and as a variable of type o -> o: rename one of them"},
  };
  for (const Case& c : cases) EXPECT_EQ(mergeError(c.text), c.error) << c.text;
}

TEST(WellFormed, UndeclaredNames) {
  RDecls ds = parseTrs("(FUN f : o -> o) (VAR L : o) (RULES f(L) -> c, f(c) -> g(d, L), f(\\x. x(a)) -> c)");
  EXPECT_EQ(undeclaredApplied(ds), (std::pair<size_t, Name>{2, "g"}));
  EXPECT_EQ(checkNames(ds, nullptr, "t.trs"), (std::vector<std::pair<size_t, Name>>{{1, "c"}, {2, "d"}, {3, "a"}}));
  // As the reader renames them, and each once.
  const std::string text = "(FUN f : o -> o) (RULES f(a+) -> a+, f(f(b)) -> b)";
  EXPECT_EQ(checkNames(parseTrs(text), &text, "t.trs"),
            (std::vector<std::pair<size_t, Name>>{{1, "axplus"}, {2, "b"}}));
  // A bound name applied stays a symbol, so it is undeclared too.
  EXPECT_EQ(undeclaredApplied(parseTrs("(FUN f : o -> o) (RULES f(\\x. x(f(x))) -> f(x))")),
            (std::pair<size_t, Name>{1, "x"}));
}

std::string typeError(const std::string& text) {
  RDecls ds = parseTrs(text);
  NameSupply ns;
  const auto fault = illTyped(toDRIM(ns, ds), sigDRIM(ds), getVAR(ds));
  return fault ? fault->message : "";
}

TEST(WellFormed, RulesTypedByTheDeclarations) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"(FUN f : o -> o  a : o  b : p) (RULES f(b) -> a)",
       "rule 1 is ill-typed: b has type p where o is expected (argument 1 of f)"},
      {"(FUN f : o -> o  b : p) (VAR X : o) (RULES f(X) -> b)",
       "rule 1 is ill-typed: its left side f(X) has type o and its right side b the type p"},
      {"(FUN f : (o -> o) -> o  a : o) (VAR F : o -> o) (RULES f(\\x. F(x, x)) -> a)",
       "rule 1 is ill-typed: F[x,x] gives F 2 arguments, but its type o -> o takes 1"},
      // A binder takes the type of its place.
      {"(FUN lam : (o -> o) -> t  app : t, o -> o) (RULES lam(\\x. app(x, x)) -> lam(\\x. x))",
       "rule 1 is ill-typed: x has type o where t is expected (argument 1 of app)"},
      {"(FUN g : o -> o  a : o) (RULES g(a) -> g(\\x. a))",
       "rule 1 is ill-typed: x.a is an abstraction where o is expected (argument 1 of g)"},
      {"(FUN map : (nat -> nat) -> list -> list  cons : nat -> list -> list  nil : list) "
       "(VAR F : nat -> nat  H : nat  T : list) (RULES map(F, cons(H, T)) -> cons(F(H), map(\\y. F(y), T)))",
       ""},
      // Undeclared constants take any type; the beta rule is not the file's.
      {"(FUN f : o -> o  ap : (o -> o), o -> o) (RULES f(c) -> (\\x. f(x)) d)", ""},
      {"(FUN f : [o, o] --> o  a : o) (VAR X : o) (RULES f(X, a) -> X)", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(typeError(c.text), c.error) << c.text;
  // The fault names its rule by number, for the line that shows it.
  NameSupply ns;
  const RDecls ds = parseTrs("(FUN f : o -> o  a : o  b : p) (RULES f(a) -> a) (RULES f(b) -> a)");
  const auto fault = illTyped(toDRIM(ns, ds), sigDRIM(ds), getVAR(ds));
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->rule, 2u);
}

}  // namespace
