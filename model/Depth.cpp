// The walks' error past the term bound.
#include "model/Depth.h"

#include <string>

#include "model/Types.h"

namespace drim {

void tooDeep() { throw Error("term nested too deeply (more than " + std::to_string(kMaxTermDepth) + " levels)"); }

}  // namespace drim
