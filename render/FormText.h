// Why a rule is outside the form the confluence check judges, in words, and
// the answer's text for it.
#pragma once

#include <string>

#include "core/Criteria.h"

namespace drim {

// "the meta-variable F is applied to g(x), not to a variable bound above it", ...
std::string formFaultText(const FormFault& f);
// The answer's text for a refused form: "not valid form".
std::string notValidForm();
// The line for standard error: "not valid form: " and the reason in words.
std::string refusalText(const FormFault& f);

}  // namespace drim
