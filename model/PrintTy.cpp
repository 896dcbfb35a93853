// Printers of types, signatures and systems; currying.
#include "model/PrintTy.h"

namespace drim {

std::string showTy(const Ty& /*t*/) { throw Error("showTy not built yet"); }
std::string showTySeq(const Tys& /*ts*/, const std::string& /*open*/, const std::string& /*sep*/) { throw Error("showTySeq not built yet"); }
std::string showDecl(const Decl& /*d*/) { throw Error("showDecl not built yet"); }
std::string showSig(const Sig& /*s*/) { throw Error("showSig not built yet"); }
std::string showRulesAxs(const NRules& /*rules*/, const NRules& /*axioms*/) { throw Error("showRulesAxs not built yet"); }
std::string showDRIM(const NRules& /*rules*/, const Sig& /*sig*/) { throw Error("showDRIM not built yet"); }
Tys src(const Ty& /*t*/) { throw Error("src not built yet"); }
Ty tgt(const Ty& /*t*/) { throw Error("tgt not built yet"); }
Ty nfTy_(const Ty& /*t*/) { throw Error("nfTy_ not built yet"); }
Ty nfTy(const Ty& /*t*/) { throw Error("nfTy not built yet"); }
Tys uncur_src(const Ty& /*t*/) { throw Error("uncur_src not built yet"); }
Ty uncur_tgt(const Ty& /*t*/) { throw Error("uncur_tgt not built yet"); }
Ty uncurTy(const Ty& /*t*/) { throw Error("uncurTy not built yet"); }
Sig uncurSig(const Sig& /*s*/) { throw Error("uncurSig not built yet"); }
Ty curTy(const Ty& /*t*/) { throw Error("curTy not built yet"); }
Ty det(const Ty& /*a*/, const Ty& /*b*/) { throw Error("det not built yet"); }
NRules replaceNRule(const Name& /*label*/, const NRule& /*r*/, const NRules& /*rs*/) { throw Error("replaceNRule not built yet"); }

}  // namespace drim
