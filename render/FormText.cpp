// The reasons of "not valid form" in words, plain: they go to standard error.
#include "render/FormText.h"

#include "model/Print.h"

namespace drim {

namespace {

// 1 gives "1 argument"; 0 and 2 give "0 arguments" and "2 arguments".
std::string arguments(size_t n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); }

}  // namespace

std::string notValidForm() { return "not valid form"; }

// The reason follows the shared answer text after ": ".
std::string refusalText(const FormFault& f) { return notValidForm() + ": " + formFaultText(f); }

std::string formFaultText(const FormFault& f) {
  using K = FormFault::Kind;
  // Built once here for the several meta-variable cases below.
  const std::string meta = "the meta-variable " + f.name;
  switch (f.kind) {
    case K::NotHeaded:
      return "its left side " + showTm(LogMode::Plain, f.term) + " is not headed by a function symbol";
    case K::PrimesMerge:
      return "the names " + f.name + " and " + f.other + " become one when the rule is renamed apart (a prime becomes d)";
    case K::MarkedMeta:
      return meta + " ends in %, which rewriting takes for the mark of a renamed rule and removes";
    case K::FreeVariable:
      return "the variable " + f.name + " occurs outside the abstraction that binds it";
    case K::SymbolArity:
      // f.declared picks the comparison: have 1, want 2 and declared gives "f is applied to 1
      // argument, but declared with 2"; undeclared gives "f is applied to 1 argument here and to 2
      // elsewhere".
      return f.name + " is applied to " + arguments(f.have) +
             (f.declared ? ", but declared with " + std::to_string(f.want)
                         : " here and to " + std::to_string(f.want) + " elsewhere");
    case K::MetaArity:
      return meta + " is applied to " + arguments(f.have) + " here and to " + std::to_string(f.want) + " elsewhere";
    case K::RightOnly:
      return meta + " occurs on the right side only";
    case K::MetaArgument:
      // Terms are shown in Plain mode, since these lines carry no colours.
      return meta + " on the left side is applied to " + showTm(LogMode::Plain, f.term) +
             ", not to a variable bound above it";
    case K::MetaArgumentTwice:
      return meta + " on the left side is applied to the variable " + f.other + " twice";
    case K::MetaOnAbstraction:
      return meta + " is applied to the abstraction " + showTm(LogMode::Plain, f.term);
    case K::SpecialTerm:
      return "a side is the term " + showTm(LogMode::Plain, f.term) +
             ", which the joinability check does not handle";
    case K::Postponed:
      return "a side holds a postponed pair of the unifier";
  }
  // Reached only for a kind not handled above; the reason is then empty.
  return "";
}

}  // namespace drim
