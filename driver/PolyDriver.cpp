// Polynomial-only termination drivers.
#include "driver/PolyDriver.h"

namespace drim {

std::string ckSNb(int /*logMode*/, const NRules& /*rs*/, const Sig& /*sig*/) { throw Error("ckSNb not built yet"); }
std::pair<Result, std::string> funSNb(int /*logMode*/, const NRules& /*rs*/, const Sig& /*sig*/) { throw Error("funSNb not built yet"); }
std::string ckSNtrsB(const RDecls& /*ds*/) { throw Error("ckSNtrsB not built yet"); }
void bsn(const NRules& /*rs*/, const Sig& /*sig*/) { throw Error("bsn not built yet"); }
void snbtrs(const std::string& /*path*/) { throw Error("snbtrs not built yet"); }
void good(const std::string& /*dir*/) { throw Error("good not built yet"); }

}  // namespace drim
