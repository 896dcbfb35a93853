// Term utilities, lambda-term text and conversions.
#include "model/Utils.h"

namespace drim {

Names funsyms(const Tm& /*t*/) { throw Error("funsyms not built yet"); }
Names freevars(const Tm& /*t*/) { throw Error("freevars not built yet"); }
Names boundvars(const Tm& /*t*/) { throw Error("boundvars not built yet"); }
Names freeMvars(const Tm& /*t*/) { throw Error("freeMvars not built yet"); }
Names funsymsRule(const Rule& /*r*/) { throw Error("funsymsRule not built yet"); }
Names funsymsNRule(const NRule& /*r*/) { throw Error("funsymsNRule not built yet"); }
Names funsymsNRules(const NRules& /*rs*/) { throw Error("funsymsNRules not built yet"); }
Names fvRule(const Rule& /*r*/) { throw Error("fvRule not built yet"); }
Names fvRules(const Rules& /*rs*/) { throw Error("fvRules not built yet"); }
Names fvRules(const NRules& /*rs*/) { throw Error("fvRules not built yet"); }
Names boundvarsR(const RTm& /*t*/) { throw Error("boundvarsR not built yet"); }
std::vector<RRule> getRULES(const RDecls& /*ds*/) { throw Error("getRULES not built yet"); }
Sig getFUN(const RDecls& /*ds*/) { throw Error("getFUN not built yet"); }
Sig getVAR(const RDecls& /*ds*/) { throw Error("getVAR not built yet"); }
Names getVARS(const RDecls& /*ds*/) { throw Error("getVARS not built yet"); }
const Name& sel_var(const Decl& /*d*/) { throw Error("sel_var not built yet"); }
const Name& sel_fun(const Decl& /*d*/) { throw Error("sel_fun not built yet"); }
const Name& funsym(const Decl& /*d*/) { throw Error("funsym not built yet"); }
const Ty& sel_ty(const Decl& /*d*/) { throw Error("sel_ty not built yet"); }
const Ty& typeinfo(const Decl& /*d*/) { throw Error("typeinfo not built yet"); }
Names funsymsSig(const Sig& /*s*/) { throw Error("funsymsSig not built yet"); }
Names funs(const Sig& /*s*/) { throw Error("funs not built yet"); }
Names vars(const Sig& /*s*/) { throw Error("vars not built yet"); }
Ty firstKnown(const Tys& /*ts*/) { throw Error("firstKnown not built yet"); }
const Name& rootfun(const Tm& /*t*/) { throw Error("rootfun not built yet"); }
std::pair<Term, Terms> strip(const Term& /*t*/) { throw Error("strip not built yet"); }
std::pair<Term, Terms> strip_(const Term& /*t*/, const Terms& /*more*/) { throw Error("strip_ not built yet"); }
std::pair<Tm, Tms> stripTm(const Tm& /*t*/) { throw Error("stripTm not built yet"); }
std::pair<Tm, Tms> stripTm_(const Tm& /*t*/, const Tms& /*acc*/) { throw Error("stripTm_ not built yet"); }
std::string showTerm_(const Term& /*t*/) { throw Error("showTerm_ not built yet"); }
std::string showTerm(const Term& /*t*/) { throw Error("showTerm not built yet"); }
std::string showTmTRS(const Tm& /*t*/) { throw Error("showTmTRS not built yet"); }
Term metaTOlterm(const Tm& /*t*/) { throw Error("metaTOlterm not built yet"); }
Tm ltermTOmeta(const Term& /*t*/) { throw Error("ltermTOmeta not built yet"); }
int asc(char /*c*/) { throw Error("asc not built yet"); }
void prin(const std::string& /*s*/) { throw Error("prin not built yet"); }
void pri(const std::string& /*s*/) { throw Error("pri not built yet"); }

}  // namespace drim
