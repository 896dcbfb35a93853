// Higher-order semantic labelling.
#include "driver/SemLab.h"

namespace drim {

Name labelling(const Name& /*f*/) { throw Error("labelling not built yet"); }
bool funHeaded(const Tm& /*t*/) { throw Error("funHeaded not built yet"); }
Tm xxHSLpi(const std::string& /*caller*/, const Tms& /*ts*/) { throw Error("xxHSLpi not built yet"); }
Tm xxFirstArg(const Tm& /*t*/) { throw Error("xxFirstArg not built yet"); }
Name pickName(const Tm& /*t*/) { throw Error("pickName not built yet"); }
SeaResult sea(const Name& /*f*/, const Tm& /*t*/) { throw Error("sea not built yet"); }
SearchResult search(const Name& /*f*/, const Tm& /*t*/) { throw Error("search not built yet"); }
std::tuple<NRule, NRule, Decl> pickKeyPair(const Name& /*label*/, const NRules& /*rs*/, const Sig& /*sig*/) { throw Error("pickKeyPair not built yet"); }
bool isHSLpossible(const NRules& /*rs*/, const Sig& /*sig*/) { throw Error("isHSLpossible not built yet"); }
std::tuple<Result, std::string, NRules> hsl_(const NRules& /*rs*/, const Sig& /*sig*/) { throw Error("hsl_ not built yet"); }
std::tuple<Result, std::string, NRules> hsl(const NRules& /*rs*/, const Sig& /*sig*/) { throw Error("hsl not built yet"); }
Names funSyms(const NRules& /*rs*/) { throw Error("funSyms not built yet"); }

}  // namespace drim
