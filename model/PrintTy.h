// The system's notation for types, signature entries and signatures, and
// the operations that reshape types (uncurrying, currying).
#pragma once

#include <string>

#include "model/Types.h"

namespace drim {

std::string showTy(const Ty& t);  // "o", "(o -> o)", "((o,o) -> o)", "c(a,b)", "?"
// "" for no types, else bra(open, types by showTy joined by sep).
std::string showTySeq(const Tys& ts, const std::string& open, const std::string& sep);
std::string showDecl(const Decl& d);  // "f : o -> o\n"
std::string showSig(const Sig& s);    // the showDecl texts concatenated

Tys src(const Ty& t);        // argument types of an arrow; [] otherwise
Ty tgt(const Ty& t);         // result of an arrow; any other type itself
Ty nfTy_(const Ty& t);       // nfTy': an arrow unchanged, any other t becomes [] :-> t
Ty nfTy(const Ty& t);        // nfTy', and nfTy' on each argument type of an arrow
Tys uncur_src(const Ty& t);  // all argument types along nested arrows
Ty uncur_tgt(const Ty& t);   // innermost result; Unknown ends the run
Ty uncurTy(const Ty& t);     // uncur_src :-> uncur_tgt
Sig uncurSig(const Sig& s);  // uncurTy on every entry
Ty curTy(const Ty& t);       // one argument per arrow
Ty det(const Ty& a, const Ty& b);  // a unless it is Unknown, else b
// Every rule carrying the label replaced by r.
NRules replaceNRule(const Name& label, const NRule& r, const NRules& rs);

}  // namespace drim
