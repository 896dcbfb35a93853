// Stand-in until this part lands: ends the run with a clear error.
#include "driver/External.h"
#include "model/Types.h"

namespace drim {

void acph(const std::string&, const OutDir&, const std::string&) { throw Error("--acph: not built yet"); }
void csiho(const std::string&, const OutDir&, const std::string&) { throw Error("--csiho: not built yet"); }
void wanda(const std::string&, const OutDir&, const std::string&, const std::string&, const std::string&) { throw Error("--wanda: not built yet"); }

}  // namespace drim
