/*
 * Checks the sentence that formFaultText gives for each kind of form fault, and the refusal line
 * that puts "not valid form: " before that sentence. One table holds the cases, and each row is
 * checked on its own.
 */
#include "render/FormText.h"

#include <gtest/gtest.h>

#include "tests/support/Build.h"

namespace drim {
namespace {

using namespace test;

TEST(FormText, EachReasonInWords) {
  using K = FormFault::Kind;
  // Every fault carries the rule label "1". have and want are argument counts, declared chooses
  // between a declared arity and one seen elsewhere, and term is the offending subterm.
  auto fault = [](K k, Name name, Name other = "", size_t have = 0, size_t want = 0, bool declared = false,
                  Tm term = {}) { return FormFault{k, "1", std::move(name), std::move(other), have, want, declared, term}; };
  // SymbolArity gives two different sentences: with declared set it reads "declared with 2",
  // without it "here and to 1 elsewhere", and a count of 1 takes the singular "argument".
  const std::vector<std::pair<FormFault, std::string>> table = {
      {fault(K::NotHeaded, "", "", 0, 0, false, m("F", {c("a")})), "its left side F[a] is not headed by a function symbol"},
      {fault(K::PrimesMerge, "x'", "xd"), "the names x' and xd become one when the rule is renamed apart (a prime becomes d)"},
      {fault(K::MarkedMeta, "X%"),
       "the meta-variable X% ends in %, which rewriting takes for the mark of a renamed rule and removes"},
      {fault(K::FreeVariable, "y"), "the variable y occurs outside the abstraction that binds it"},
      {fault(K::SymbolArity, "twice", "", 1, 2, true), "twice is applied to 1 argument, but declared with 2"},
      {fault(K::SymbolArity, "g", "", 2, 1), "g is applied to 2 arguments here and to 1 elsewhere"},
      {fault(K::MetaArity, "F", "", 2, 1), "the meta-variable F is applied to 2 arguments here and to 1 elsewhere"},
      {fault(K::RightOnly, "G"), "the meta-variable G occurs on the right side only"},
      {fault(K::MetaArgument, "F", "", 0, 0, false, f("g", {v("x")})),
       "the meta-variable F on the left side is applied to g(x), not to a variable bound above it"},
      {fault(K::MetaArgumentTwice, "F", "x"), "the meta-variable F on the left side is applied to the variable x twice"},
      {fault(K::MetaOnAbstraction, "M", "", 0, 0, false, lam("x", v("x"))),
       "the meta-variable M is applied to the abstraction x.x"},
  };
  // The label "1" appears in none of the expected sentences.
  for (const auto& [f, text] : table) EXPECT_EQ(formFaultText(f), text);
}

TEST(FormText, TheLineForStandardErrorStartsWithTheAnswer) {
  const FormFault f{FormFault::Kind::RightOnly, "1", "G", "", 0, 0, false, {}};
  EXPECT_EQ(notValidForm(), "not valid form");
  // refusalText is notValidForm followed by ": " and the fault's sentence, so the line opens with
  // the answer.
  EXPECT_EQ(refusalText(f), "not valid form: the meta-variable G occurs on the right side only");
}

}  // namespace
}  // namespace drim
