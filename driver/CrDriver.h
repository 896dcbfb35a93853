// The built-in confluence check of a rule file and its answer text.
#pragma once

#include <string>

#include "driver/Com.h"

namespace drim {

void ckCRtrsfile(const OutDir& outdir, const std::string& file);

}  // namespace drim
