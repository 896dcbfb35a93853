// The left-linear confluence criteria and the form check of a system.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Overlap.h"
#include "core/RuleSet.h"
#include "model/Types.h"

namespace drim {

// Criterion = Orthogonality | TrivialOverlapping | DevelopmentClosedness:
// the left-linear criteria, each of which shows confluence alone.
enum class Criterion { Orthogonality, TrivialOverlapping, DevelopmentClosedness };

// (verdict, the criterion that holds, critical pairs); NO only says that no
// criterion holds. The pairs are computed only as far as someone asks for them.
struct ConfCond {
  Result verdict;
  std::optional<Criterion> criterion;
  std::shared_ptr<CriticalPairs> pairs;
};

ConfCond confCond(NameSupply& ns, const NRules& rs);  // orthogonal, trivial or development closed
// The same with rs compiled at hand (a set whose active rules are rs).
ConfCond confCond(NameSupply& ns, const NRules& rs, std::shared_ptr<const RuleSet> compiled);
bool triv(NameSupply& ns, const NRules& rs, const std::vector<CP>& cps);  // every pair has alpha-equivalent sides
bool linear(const Tm& t);                                    // no meta-variable twice, no free variable twice
bool left_linearRule(const NRule& r);                        // linear left side
bool left_linearRules(const NRules& rs);                     // every rule left-linear
bool linearRule(const NRule& r);                             // both sides linear
bool linearRules(const NRules& rs);                          // every rule linear in both sides
bool non2ndTm(NameSupply& ns, const Tm& t);  // meta-variable applied to an abstraction, or the special term
bool non2nd(NameSupply& ns, const NRules& rs);  // some side of some rule is non2ndTm
// Every rule is one the confluence check can judge: its left side is a
// function symbol applied to a pattern (meta-variables applied to distinct
// variables bound in it), every meta-variable keeps one number of arguments
// and the right side uses only those of the left, no object variable is free,
// and every function symbol has one number of arguments, its declared one.
bool checkableForm(const NRules& rs, const Sig& sig);

// Why a rule is outside that form (or, for non2nd, outside what the
// joinability check handles).
struct FormFault {
  enum class Kind {
    NotHeaded,          // left side not headed by a function symbol: term is it
    PrimesMerge,        // name and other become one name when renamed apart
    MarkedMeta,         // meta-variable name ends in '%', which rewriting removes
    FreeVariable,       // the object variable name is bound by no abstraction above it
    SymbolArity,        // symbol name applied to have arguments, want before (declared says where)
    MetaArity,          // meta-variable name applied to have arguments, want before
    RightOnly,          // meta-variable name on the right side only
    MetaArgument,       // meta-variable name of the left side applied to term, not a bound variable
    MetaArgumentTwice,  // meta-variable name of the left side applied to the variable other twice
    MetaOnAbstraction,  // meta-variable name applied to the abstraction term
    SpecialTerm,        // a side is the term F(x.F(Z,U,x),U)
    Postponed,          // a side holds a postponed flex-flex pair
  };
  Kind kind;
  Name label;  // the rule's
  Name name, other;
  size_t have = 0, want = 0;
  bool declared = false;
  Tm term;
};
// The first rule outside the form of checkableForm, and why; none when all are in it.
std::optional<FormFault> formFault(const NRules& rs, const Sig& sig);
// The first rule that makes non2nd hold, and why.
std::optional<FormFault> non2ndFault(NameSupply& ns, const NRules& rs);

}  // namespace drim
