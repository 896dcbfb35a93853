// The whole checks that no command runs.
#include "api/Checks.h"

#include <iostream>

#include "driver/CrDriver.h"
#include "io/Loaders.h"
#include "render/Answers.h"
#include "termination/SchemaCheck.h"

namespace drim {

// The log is cleared and the mode forced to Plain before the check, so whatever mode the caller
// had set is overwritten and the log holds only this check's entries.
Result ckSN(Analysis& a, const NRules& rules, const Sig& sig) {
  resetLog(a);
  a.mode = LogMode::Plain;
  return bool2result(theGSVerdict(a.names, rules, sig, logIn(a)));
}

// The sink is built once, before the check. Each event is passed to it first, and only after the
// first event does the mode switch to Terminal. The flag keeps that switch to one time. The final
// mark is written by lpr in whatever mode then holds: Terminal if any event came, otherwise the
// mode in force before the call.
void sn(Analysis& a, const NRules& rules, const Sig& sig) {
  // Only the constructor entry is logged in the mode in force; the rest of
  // the check goes to the terminal, before the mark.
  bool first = true;
  const GSSink log = logIn(a);
  const bool v = theGSVerdict(a.names, rules, sig, [&](const GSEvent& e) {
    log(e);
    if (first) a.mode = LogMode::Terminal;
    first = false;
  });
  lpr(a, schemaMark(v) + "\n");
}

void sn_(Analysis& a, const NRules& rules, const Sig& sig) {
  // The mode is set before logIn(a) builds the sink. Unlike sn, the mark goes straight to
  // std::cout rather than through lpr.
  a.mode = LogMode::Terminal;
  const bool v = theGSVerdict(a.names, rules, sig, logIn(a));
  std::cout << schemaMark(v) << "\n";
}

void sntrs(Analysis& a, const std::string& file) { ckSNtrs(a, LogMode::Terminal, std::nullopt, safeLoadtrs, file); }

void snXML(Analysis& a, const std::string& file) { ckSNtrs(a, LogMode::Plain, std::nullopt, safeLoadXMLasTRS, file); }

// The outdir parameter is unnamed and never read; the rules are loaded in logMode and then passed
// to ckCR.
std::pair<Result, std::string> ckCRtrs(Analysis& a, LogMode logMode, const OutDir&, const Loader& load,
                                       const std::string& file) {
  const auto [rules, sig] = loadRules(a, load, file, logMode);
  return ckCR(a, rules, sig);
}

void crtrs(Analysis& a, const std::string& file) {
  // The file is loaded with the mode set to Terminal; cr below differs only in taking a system
  // already in memory.
  const auto [rules, sig] = loadRules(a, safeLoadtrs, file, LogMode::Terminal);
  std::cout << showResult(confluenceAnswer(a, rules, sig)) << '\n';
}

void cr(Analysis& a, const NRules& rules, const Sig& sig) {
  a.mode = LogMode::Terminal;
  std::cout << showResult(confluenceAnswer(a, rules, sig)) << '\n';
}

}  // namespace drim
