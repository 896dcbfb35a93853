// Translation of a system whose right side applies a meta-variable to a term
// into explicit-substitution form, and the test for binding systems.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "model/Types.h"

namespace drim {

inline const Name VAR_ = "var";  // the variable-injection symbol
inline const char J_ = 'J';      // parameter meta-variables J1, J2, ...
inline const char K_ = 'K';      // packed-argument meta-variables K1, K2, ...

// (kind 1 symbol / 0 meta-variable, packed name, packed count, rewritten rule, key rule).
struct FstRule {
  int kind;
  Name name;
  int count;
  NRule rewritten;
  NRule key;
  bool operator==(const FstRule&) const = default;
};

// (name, arity, argument types) of a constructor.
using Constr = std::tuple<Name, int, Tys>;

const Tms& casevars();  // x.var(x) and x.var(A)
const Tm& varA();       // x.var(A)
const Tm& varAMN();     // var(A)

bool isApTm(const Tm& t);     // a meta-variable applied to exactly one or two arguments
bool rhsAp(const NRule& r);   // isApTm of the right side
// The first rule's application M[s] turned into sub(x.M[x], ...); nothing unless the shape fits.
std::optional<FstRule> fstRule(const NRule& r);
// Declarations whose result type equals ty: (name, arity, argument types), in order.
std::vector<Constr> enumConstrs(const Sig& sig, const Ty& ty);
Tms mkSvars(int n);  // K1 .. Kn without arguments; [] for n < 1
// m[x], y.m[y,x] or y1.y2.m[y1,y2,x] by the arrow's argument count; else "mkParam:" error.
Tm mkParam(const Name& x, const Name& m, const Ty& ty);
Tm mkSubtm(const Sig& sig, const Name& c);                  // x.c(P1, ..., Pk)
Tm mkSubedtm(const Tms& as, const Sig& sig, const Name& c); // c(sub(x.P1, as), ..., sub(x.Pk, as))
NRules mksubRule(const Sig& sig, const Name& h);            // "sub-" rules packing h(K1..Kn)
NRules mksubRuleMN(const NRules& rs, const Sig& sig, const Name& n);  // "sub-" rules packing N
Ty attV(const Ty& t);       // b -> bV, c -> cV without arguments; others unchanged
Ty toWHOASTy(const Ty& t);  // attV inside arrow argument types; a non-arrow ends the run
Sig toWHOAS(const Sig& sig);  // toWHOASTy of nfTy' of every type
// (new signature, new rules, rewritten rule); no rules end the run.
std::tuple<Sig, NRules, NRule> mkSubsys(const NRules& rs, const Sig& sig);
NRule genKeyRel(const NRule& r);  // label "-key1" rule between the first arguments, or r

bool isOVar(const Tm& t);        // an object variable
bool isMetaAppTm(const Tm& t);   // a meta-variable with some argument that is no object variable
bool isMetaAppTmR(const Tm& t);  // isMetaAppTm, or an application of "ap"
bool noMetaApp(const NRule& r);  // no such subterm on either side
bool bindingCRS(const NRules& rs, const Sig& sig);  // every rule passes noMetaApp (sig unused)

}  // namespace drim
