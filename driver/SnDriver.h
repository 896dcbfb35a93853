// The built-in termination check of a rule file or an XML problem.
#pragma once

#include <string>

#include "driver/Com.h"

namespace drim {

void ckSNtrsfile(const OutDir& outdir, const std::string& file);
void ckSNxml(const OutDir& outdir, const std::string& file);

}  // namespace drim
