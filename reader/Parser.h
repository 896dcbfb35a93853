// The rule-file reader: text to file sections, or the reader's errors.
#pragma once

#include <string>

#include "model/Types.h"

namespace drim {

RDecls parseTrs(const std::string& text);

}  // namespace drim
