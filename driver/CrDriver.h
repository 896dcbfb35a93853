// The built-in confluence check of a rule file and its answer text.
#pragma once

#include <string>
#include <utility>

#include "driver/SnDriver.h"
#include "io/Files.h"
#include "model/Cells.h"
#include "model/Types.h"

namespace drim {

std::pair<Result, std::string> ckCR(const NRules& rules, const Sig& sig);  // verdict and proof text
std::string showResult(const std::pair<Result, std::string>& r);            // verdict, text, verdict
void ckCRtrsfile(const OutDir& outdir, const std::string& file);            // the `cr --drim` step of one file
void ckCRtrsfile(const OutDir& outdir, const std::string& file, const Loader& load);  // the same with its own loader
std::pair<Result, std::string> ckCRtrs(LogMode logMode, const OutDir& outdir, const Loader& load,
                                       const std::string& file);            // check a loaded file; the outdir is not used
void crtrs(const std::string& file);                                          // check a file, print in Terminal log mode
void cr(const NRules& rules, const Sig& sig);                                 // check a system, print in Terminal log mode

}  // namespace drim
