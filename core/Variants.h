// Renaming rules apart, subterms and replacement at positions, validity of
// unifiers, and the conjunction of three-valued answers.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

// The rule with meta-variables suffixed by a and bound names by b; the label stays.
NRule variant(const NRule& r, const std::string& a, const std::string& b);
// t rebuilt with fv the free object variables of its side (they only lose their primes).
Tm vari(const std::vector<Name>& fv, const Tm& t, const std::string& a, const std::string& b);
// variant of every rule.
NRules variantR(const NRules& rs, const std::string& a, const std::string& b);
// The name with every "'" turned into "d".
Name ren(const Name& x);
// Every name of the rules and the signature, each also as ren makes it: the
// names that a fresh name drawn while they are analysed must not meet.
NameSupply::Reserved systemNames(const NRules& rs, const Sig& sig);

// The number of arguments of each meta-variable's eta-long form: the most it
// is given anywhere in ts (a left side gives every one of them).
std::map<Name, size_t> metaArities(std::initializer_list<const Tm*> ts);
// t with every meta-variable application given the names extra as arguments
// after its own; one with fewer arguments than its arity is eta-expanded
// first, by new binders x' (x1', x2', ... for several) that capture no free
// name of its arguments and none of extra. A postponed pair ends the run.
Tm etaMetas(const Tm& t, const std::map<Name, size_t>& arity, const std::vector<Name>& extra = {});

// t with the character c cut from the end of every meta-variable name.
Tm unvari(const Tm& t, char c);
// unvari on both sides of the rule.
NRule unvariant(const NRule& r, char c);
// unvariant of every rule.
NRules unvariantR(const NRules& rs, char c);
// s without its last character when that is c, else s.
Name cut(const Name& s, char c);

// t and all its subterms, preorder.
Tms subtms(const Tm& t);
// The subterm of t at p; a missing position ends the run.
Tm sel(const Tm& t, const Position& p);
// t with the subterm at p replaced by s.
Tm replace(const Tm& t, const Position& p, const Tm& s);
// The binder names on the path from the root of t to p, outermost first.
std::vector<Name> bvsUpto(const Position& p, const Tm& t);

// A failed unifier, or one breaking the value restriction of a "-v"/"-p" rule.
bool invalid(const MSubst& th, const std::vector<Name>& labels);
// The negation of invalid.
bool valid(const MSubst& th, const std::vector<Name>& labels);
// The label ends with "-v" or "-p".
bool valueNvRule(const Name& label);
// No name bound twice, or some pair given twice.
bool consistent(const MSubst& th);

// The conjunction of two answers (NO before MAYBE before YES).
Result resAnd(Result a, Result b);
// a conjoined with the answers of the pairs.
template <class A>
Result resAnd(Result a, const std::vector<std::pair<A, Result>>& ps) {
  for (const auto& p : ps) a = resAnd(a, p.second);
  return a;
}

}  // namespace drim
