// Outside provers run under `timeout`, answers to stdout or the output dir.
#pragma once

#include <string>

#include "driver/Com.h"

namespace drim {

void acph(const std::string& timeout, const OutDir& outdir, const std::string& file);
void csiho(const std::string& timeout, const OutDir& outdir, const std::string& file);
void wanda(const std::string& timeout, const OutDir& outdir, const std::string& file,
           const std::string& param, const std::string& suffix);

}  // namespace drim
