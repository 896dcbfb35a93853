// Stand-in until this part lands: ends the run with a clear error.
#include "driver/Afsm.h"

namespace drim {

std::string trs2afsm(const RDecls&) { throw Error("print --format afsm: not built yet"); }

}  // namespace drim
