// AFSM text of a parsed rule file.
#pragma once

#include <string>

#include "model/Types.h"

namespace drim {

std::string trs2afsm(const RDecls& sections);

}  // namespace drim
