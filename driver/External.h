// Outside provers run under `timeout`, answers to stdout or the output dir.
#pragma once

#include <string>

#include "driver/Files.h"

namespace drim {

// The time-out of the outside provers when --timeout is not given.
inline const std::string default_timeout = "60";

// Runs `timeout T W P WORDS(param)`; stdout to DIR/BASE(P).E when outdir is
// set. Nothing the prover does stops the run.
void external_exec(const std::string& timeout, const std::string& path,
                   const std::string& wrapper, const std::string& ext,
                   const OutDir& outdir, const std::string& param);

void acph(const std::string& timeout, const OutDir& outdir, const std::string& file);
void csiho(const std::string& timeout, const OutDir& outdir, const std::string& file);
// One WANDA run on a private working copy (AFSM text of a rule file, else
// the file itself); the answer file is DIR/BASE(file).wanda + suffix.
void wanda(const std::string& timeout, const OutDir& outdir, const std::string& file,
           const std::string& param, const std::string& suffix);
void wandatrs(const std::string& file, const std::string& param, const std::string& suffix);

}  // namespace drim
