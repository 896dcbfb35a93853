// Printers of meta-terms, rules and substitutions.
#include "model/Print.h"

namespace drim {

std::string bra(const std::string& /*open*/, const std::string& /*s*/) { throw Error("bra not built yet"); }
std::string smartPar(const std::string& /*s*/) { throw Error("smartPar not built yet"); }
std::string showTm_(const Tm& /*t*/) { throw Error("showTm_ not built yet"); }
std::string showTm(const Tm& /*t*/) { throw Error("showTm not built yet"); }
std::string showSeq(const Tms& /*ts*/, const std::string& /*open*/, const std::string& /*sep*/) { throw Error("showSeq not built yet"); }
std::string showRule(const Rule& /*r*/) { throw Error("showRule not built yet"); }
std::string showNRule(const NRule& /*r*/) { throw Error("showNRule not built yet"); }
std::string showNRule_(const NRule& /*r*/) { throw Error("showNRule_ not built yet"); }
std::string showRules(const NRules& /*rs*/) { throw Error("showRules not built yet"); }
std::string showNRules(const NRules& /*rs*/) { throw Error("showNRules not built yet"); }
std::string showSubst(const MSubst& /*s*/) { throw Error("showSubst not built yet"); }
std::string showTmHat(int /*unused*/, const Position& /*pos*/, const Tm& /*t*/) { throw Error("showTmHat not built yet"); }
std::string showIdAFSM(const std::string& /*id*/) { throw Error("showIdAFSM not built yet"); }
const Tm& lhs(const NRule& /*r*/) { throw Error("lhs not built yet"); }
const Tm& rhs(const NRule& /*r*/) { throw Error("rhs not built yet"); }
const Name& label(const NRule& /*r*/) { throw Error("label not built yet"); }
const MSubst& getenv(const OVL& /*o*/) { throw Error("getenv not built yet"); }
POVL injPOVL(const OVL& /*o*/) { throw Error("injPOVL not built yet"); }
PCP injPCP(const CP& /*cp*/) { throw Error("injPCP not built yet"); }
OVL getOVL(const POVL& /*p*/) { throw Error("getOVL not built yet"); }
TBool andT(TBool /*a*/, TBool /*b*/) { throw Error("andT not built yet"); }
void pr(const NRule& /*r*/) { throw Error("pr not built yet"); }
void pr(const NRules& /*rs*/) { throw Error("pr not built yet"); }
void pr(const Tm& /*t*/) { throw Error("pr not built yet"); }
void pr(const Decl& /*d*/) { throw Error("pr not built yet"); }
void pr(const Sig& /*s*/) { throw Error("pr not built yet"); }
void pr(const Ty& /*t*/) { throw Error("pr not built yet"); }

}  // namespace drim
