// The built-in confluence check of a rule file and its answer text.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "core/Criteria.h"
#include "driver/SnDriver.h"
#include "io/Files.h"
#include "model/Cells.h"
#include "model/Types.h"

namespace drim {

std::pair<Result, std::string> ckCR(const NRules& rules, const Sig& sig);  // verdict and proof text
std::string showResult(const std::pair<Result, std::string>& r);            // verdict, text, verdict
void ckCRtrsfile(const OutDir& outdir, const std::string& file);            // the `cr --drim` step of one file
// The same with its own loader; the reason of a "not valid form" answer.
std::optional<FormFault> ckCRtrsfile(const OutDir& outdir, const std::string& file, const Loader& load);
std::pair<Result, std::string> ckCRtrs(LogMode logMode, const OutDir& outdir, const Loader& load,
                                       const std::string& file);            // check a loaded file; the outdir is not used
void crtrs(const std::string& file);                                          // check a file, print in Terminal log mode
void cr(const NRules& rules, const Sig& sig);                                 // check a system, print in Terminal log mode

}  // namespace drim
