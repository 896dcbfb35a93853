// Explicit-substitution translation and the binding-system test.
#include "driver/ExplicitSubst.h"

namespace drim {

const Tms& casevars() { throw Error("casevars not built yet"); }
const Tm& varA() { throw Error("varA not built yet"); }
const Tm& varAMN() { throw Error("varAMN not built yet"); }
bool isApTm(const Tm& /*t*/) { throw Error("isApTm not built yet"); }
bool rhsAp(const NRule& /*r*/) { throw Error("rhsAp not built yet"); }
std::optional<FstRule> fstRule(const NRule& /*r*/) { throw Error("fstRule not built yet"); }
std::vector<Constr> enumConstrs(const Sig& /*sig*/, const Ty& /*ty*/) { throw Error("enumConstrs not built yet"); }
Tms mkSvars(int /*n*/) { throw Error("mkSvars not built yet"); }
Tm mkParam(const Name& /*x*/, const Name& /*m*/, const Ty& /*ty*/) { throw Error("mkParam not built yet"); }
Tm mkSubtm(const Sig& /*sig*/, const Name& /*c*/) { throw Error("mkSubtm not built yet"); }
Tm mkSubedtm(const Tms& /*as*/, const Sig& /*sig*/, const Name& /*c*/) { throw Error("mkSubedtm not built yet"); }
NRules mksubRule(const Sig& /*sig*/, const Name& /*h*/) { throw Error("mksubRule not built yet"); }
NRules mksubRuleMN(const NRules& /*rs*/, const Sig& /*sig*/, const Name& /*n*/) { throw Error("mksubRuleMN not built yet"); }
Ty attV(const Ty& /*t*/) { throw Error("attV not built yet"); }
Ty toWHOASTy(const Ty& /*t*/) { throw Error("toWHOASTy not built yet"); }
Sig toWHOAS(const Sig& /*sig*/) { throw Error("toWHOAS not built yet"); }
std::tuple<Sig, NRules, NRule> mkSubsys(const NRules& /*rs*/, const Sig& /*sig*/) { throw Error("mkSubsys not built yet"); }
std::tuple<Result, std::string, NRules> xsubMeth(const NRules& /*rs*/, const Sig& /*sig*/) { throw Error("xsubMeth not built yet"); }
NRule genKeyRel(const NRule& /*r*/) { throw Error("genKeyRel not built yet"); }
bool isOVar(const Tm& /*t*/) { throw Error("isOVar not built yet"); }
bool isMetaAppTm(const Tm& /*t*/) { throw Error("isMetaAppTm not built yet"); }
bool isMetaAppTmR(const Tm& /*t*/) { throw Error("isMetaAppTmR not built yet"); }
bool noMetaApp(const NRule& /*r*/) { throw Error("noMetaApp not built yet"); }
bool bindingCRS(const NRules& /*rs*/, const Sig& /*sig*/) { throw Error("bindingCRS not built yet"); }

}  // namespace drim
