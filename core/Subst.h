// Positions of meta-terms, capture-avoiding renaming and substitution,
// meta-substitution, equality up to bound names and the matching wrappers.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Types.h"
#include "unify/Lambda.h"

namespace drim {

// Result of incl: LT strictly above, GT at or below, EQ parallel.
enum class PosOrder { LT, EQ, GT };

std::vector<Position> pos(const Tm& t);                   // all positions, preorder
std::vector<Position> nonVar_pos(const Tm& t);            // applications, abstractions, inside meta arguments
std::vector<Position> nonVar_nonBinder_pos(const Tm& t);  // function applications only
PosOrder incl(const Position& p, const Position& q);     // how p lies to q

std::vector<Name> domain(const MSubst& th);   // names not beginning with '%', in order
Tms codomain(const MSubst& th);               // the values of those pairs
TmPairs getFlexpairs(const MSubst& th);       // the sides of the postponed '%' pairs

Tm mrename(NameSupply& ns, const Name& y, const Name& x, const Tm& t);  // free x replaced by V y
Tm msubstvar(NameSupply& ns, const Tm& t, const MSubst& th);  // object variables replaced, capture-avoiding
Tm msubst(NameSupply& ns, const Tm& t, const MSubst& th);  // meta-variables instantiated and reduced

bool alphaEq(NameSupply& ns, const Tm& s, const Tm& t);  // equal up to bound names
bool alphaWith(NameSupply& ns, const std::vector<Name>& syms, const Tm& s, const Tm& t);  // symbols of syms also match
bool alphaEquiv(const Tm& s, const Tm& t);  // equal up to bound names, drawing no fresh name

MSubst matchTm(NameSupply& ns, const Tm& p, const Tm& t);  // pattern match, empty binder context
MSubst matchB(NameSupply& ns, const BinderCtx& ctx, const Tm& p, const Tm& t);  // the same under a binder context
MSubst matchLterms(NameSupply& ns, const Term& p, const Term& t);  // matchTm of metaTOlterm(p) and metaTOlterm(t)

// MUnified = Unified over meta-terms: a substitution, and the failure when
// there is no solution (the flat forms above list it as the entry "FAIL").
struct MUnified {
  std::optional<UnifFailure> failure;
  MSubst subst;
  bool failed() const { return failure.has_value(); }
};
MUnified toMeta(const Unified& u);                   // the bindings converted, the failure kept
MUnified matchT(NameSupply& ns, const Tm& p, const Tm& t);  // matchTm as a value, drawing the same names
MUnified matchLtermsT(NameSupply& ns, const Term& p, const Term& t);  // matchLterms as a value
}  // namespace drim
