// Higher-order pattern unification and matching of lambda-terms; failure is
// a typed value, shown as the pair named "FAIL" by the flat entry points;
// postponed flex-flex pairs sit under "%FLEX" names.
#pragma once

#include <string>
#include <vector>

#include "model/Types.h"
#include "unify/Lambda.h"

namespace drim {

// Entry points: the composed substitution (ordinary names oldest first, then '%' pairs).
LSubst punify(NameSupply& ns, const BinderCtx& ctx, const Term& s, const Term& t);  // unifier of s and t
LSubst pmatch(NameSupply& ns, const BinderCtx& ctx, const Term& p, const Term& t);  // matcher of pattern p, t's meta-variables frozen
// The same as values: flat(unifyT(...)) is punify(...), drawing the same names
// (a meta-variable named "FAIL" aside, which sees the flat form's entry).
Unified unifyT(NameSupply& ns, const BinderCtx& ctx, const Term& s, const Term& t);
Unified matchT(NameSupply& ns, const BinderCtx& ctx, const Term& p, const Term& t);

// Steps; every substitution here is newest first, as the unifier builds it.
LSubst unif(NameSupply& ns, const BinderCtx& ctx, const LSubst& th, const Term& s, const Term& t);  // one equation
LSubst cases(NameSupply& ns, const BinderCtx& ctx, const LSubst& th, const Term& s, const Term& t);  // by the heads
LSubst rigidrigid(NameSupply& ns, const BinderCtx& ctx, const Term& h1, const Terms& as, const Term& h2, const Terms& bs,
                  const LSubst& th);  // equal heads, arguments pairwise
LSubst flexflex(NameSupply& ns, const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                const LSubst& th);  // two meta-variable applications
LSubst flexflex1(NameSupply& ns, const Name& f, const Terms& as, const Terms& bs, const LSubst& th);  // the same meta-variable
LSubst flexflex2(NameSupply& ns, const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                 const LSubst& th);  // two different meta-variables
// Another name of flexflex2.
inline LSubst flexflex2_(NameSupply& ns, const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                         const LSubst& th) {
  return flexflex2(ns, ctx, f1, as, f2, bs, th);
}
LSubst flexrigid(NameSupply& ns, const std::string& side, const BinderCtx& ctx, const Name& f, const Terms& as, const Term& t,
                 const LSubst& th);  // f applied to as against rigid t; side "FR" or "RF"
LSubst prune(NameSupply& ns, const std::string& side, const BinderCtx& ctx, const Terms& allowed, const LSubst& th,
             const Term& t);  // removes from t what may not stay

}  // namespace drim
