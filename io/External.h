// Outside provers run under `timeout`, answers to stdout or the output dir.
#pragma once

#include <memory>
#include <string>

#include "io/Files.h"
#include "io/Process.h"
#include "model/NameSupply.h"

namespace drim {

// The time-out of the outside provers when --timeout is not given.
inline const std::string default_timeout = "60";

// Whether text is a time-out that `timeout` takes as a positive duration:
// a decimal number above zero (digits, at most one '.'), then at most one
// of the units s, m, h, d.
bool validTimeout(const std::string& text);
// A valid time-out in words: "60 seconds", "2.5 minutes", "1 hour".
std::string durationText(const std::string& timeout);

// How a prover run ended, as far as the run is concerned.
enum class ProverEnd { ByItself, TimedOut, Stopped };

// Runs `timeout -- T W P WORDS(param)` with stdin from /dev/null; its stdout
// is passed on to ours (a failed write there ends the run), or with an
// output directory it goes to a new file that replaces
// DIR/BASE(P).E when the prover ends by itself (not timed out, killed or
// missing), else the earlier file stays. A wrapper (or `timeout`) that is
// not on the search path, or that cannot be started, ends the run, the
// wrapper before anything is written; nothing else the prover does stops
// the run, and a failed answer file does.
ProverEnd external_exec(const std::string& timeout, const std::string& path,
                        const std::string& wrapper, const std::string& ext,
                        const OutDir& outdir, const std::string& param);

// Where outside programs read an input: the file itself when it is a
// regular file (their messages then name it as given), else a private copy
// of the text that was read, under the input's file name.
class ProgramInput {
 public:
  explicit ProgramInput(const Input& in);
  const std::string& path() const { return path_; }

 private:
  std::unique_ptr<TempDir> dir_;
  std::string path_;
};

ProverEnd acph(const std::string& timeout, const OutDir& outdir, const std::string& file);
ProverEnd csiho(const std::string& timeout, const OutDir& outdir, const std::string& file);
// One WANDA run on a private working copy (AFSM text of a rule file, its
// fresh names drawn from ns, else the file itself); the answer file is
// DIR/BASE(file).wanda + suffix.
ProverEnd wanda(NameSupply& ns, const std::string& timeout, const OutDir& outdir, const std::string& file,
                const std::string& param, const std::string& suffix);
// The same over the text of an input already read; an input that is no
// rule file (isRuleFile) is handed on unchanged.
ProverEnd wanda(NameSupply& ns, const std::string& timeout, const OutDir& outdir, const Input& in,
                const std::string& param, const std::string& suffix);

}  // namespace drim
