// Stand-in until this part lands: ends the run with a clear error.
#include "driver/CrDriver.h"
#include "model/Types.h"

namespace drim {

void ckCRtrsfile(const OutDir&, const std::string&) { throw Error("cr --drim: not built yet"); }

}  // namespace drim
