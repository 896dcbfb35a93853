// Stand-in until this part lands: ends the run with a clear error.
#include "driver/SnDriver.h"
#include "model/Types.h"

namespace drim {

void ckSNtrsfile(const OutDir&, const std::string&) { throw Error("sn --drim: not built yet"); }
void ckSNxml(const OutDir&, const std::string&) { throw Error("sn --drim on XML problems: not built yet"); }

}  // namespace drim
