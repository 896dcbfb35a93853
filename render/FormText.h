// Why a rule is outside the form the confluence check judges, in words.
#pragma once

#include <string>

#include "core/Criteria.h"

namespace drim {

// "the meta-variable F is applied to g(x), not to a variable bound above it", ...
std::string formFaultText(const FormFault& f);

}  // namespace drim
