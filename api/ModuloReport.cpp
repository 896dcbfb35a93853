/*
 * Builds and prints the weak-confluence report. crimodE computes the critical pairs of the rules
 * against the axioms, checks them for joinability starting from YES, and prints the rules, the
 * numbered pair pictures and a verdict line in a single prin. The wrappers differ only in picture
 * mode 0 or 1 and in the log mode. cri, critex and ckWCR set the thread's log mode before the
 * report reads it, while crimod and crimodtex keep the mode in force.
 */
#include "api/ModuloReport.h"

#include <string>
#include <vector>

#include "api/Cells.h"
#include "api/Flat.h"
#include "api/Printing.h"
#include "core/Criteria.h"
#include "core/Modulo.h"
#include "core/Normalise.h"
#include "model/Utils.h"
#include "render/Answers.h"
#include "render/Pictures.h"

namespace drim {

Result crimodE(int mode, const NRules& rules, const NRules& axioms) {
  const LogMode log = xxGetLogMode();
  // When there are axioms, non-linear rules are refused before any pairs are computed: the rules
  // and this notice are printed, and MAYBE is returned.
  if (!axioms.empty() && !linearRules(rules)) {
    prin(showRulesAxs(log, rules, axioms) + "*Computation rules must be linear for checking CR modulo.");
    return Result::MAYBE;
  }
  const std::vector<CP> cps = cpairsE(rules, axioms);
  const JoinVerdict j = joinableE(Result::YES, rules, axioms, cps);
  const std::string modulo = axioms.empty() ? "" : " modulo E";
  std::string out = showRulesAxs(log, rules, axioms);
  // The explicit form is called with threadNames(), which does the same as the flat showCPsE
  // wrapper.
  out += showCPsE(threadNames(), mode, log, rules, axioms, cps);
  out += "#";
  if (j.verdict == Result::YES)
    out += "Joinable" + modulo + "!";
  else
    out += "NON " + std::to_string(j.notEqual) + " joinable" + modulo + "...";
  out += " (Total " + std::to_string(j.total) + " CPs)";
  prin(out);
  return j.verdict;
}

Result crimod(const NRules& rules, const NRules& axioms) { return crimodE(0, rules, axioms); }
Result crimodtex(const NRules& rules, const NRules& axioms) { return crimodE(1, rules, axioms); }

Result cri(const NRules& rules) {
  xxSetLogMode(LogMode::Terminal);
  return crimodE(0, rules, {});
}

Result critex(const NRules& rules) {
  xxSetLogMode(LogMode::TeX);
  return crimodE(1, rules, {});
}

Result ckWCR(const NRules& rules) {
  xxSetLogMode(LogMode::Plain);
  return crimodE(0, rules, {});
}

}  // namespace drim
