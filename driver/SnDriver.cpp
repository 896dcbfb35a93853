// The termination driver: General Schema text and the `sn --drim` answers.
#include "driver/SnDriver.h"

#include <iostream>

#include "core/Translate.h"
#include "io/Loaders.h"
#include "io/Xml.h"
#include "model/Cells.h"
#include "reader/Parser.h"
#include "render/Answers.h"
#include "render/SchemaText.h"

namespace drim {

GSTriple generalSchema(Analysis& a, const NRules& rules, const Sig& sig) { return generalSchema(a, rules, sig, true); }

GSTriple generalSchema(Analysis& a, const NRules& rules, const Sig& sig, bool failedLabels) {
  resetLog(a);
  // Each event is logged as it comes; in Plain mode the text keeps what the
  // log gets, the other modes print at once and keep nothing.
  std::string text = schemaHeader();
  auto log = [&](const GSEvent& e) {
    std::string entry = showGSEvent(e, a.mode);
    if (a.mode == LogMode::Plain) text += entry;
    lpr(a, entry);
  };
  GSTriple out{false, {}, {}};
  if (failedLabels) {
    GSOutcome gs = theGS(a.names, rules, sig, log);
    out.verdict = gs.verdict;
    out.failed = std::move(gs.failed);
  } else {
    out.verdict = theGSVerdict(a.names, rules, sig, log);
  }
  text += schemaMark(out.verdict);
  out.text = std::move(text);
  return out;
}

namespace {
// The event's entry in a's log mode, logged in a.
GSSink logIn(Analysis& a) {
  return [&a](const GSEvent& e) { lpr(a, showGSEvent(e, a.mode)); };
}
}  // namespace

Result ckSN(Analysis& a, const NRules& rules, const Sig& sig) {
  resetLog(a);
  a.mode = LogMode::Plain;
  return bool2result(theGSVerdict(a.names, rules, sig, logIn(a)));
}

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
  a.mode = LogMode::Terminal;
  const bool v = theGSVerdict(a.names, rules, sig, logIn(a));
  std::cout << schemaMark(v) << "\n";
}

void ckSNtrs(Analysis& a, LogMode logMode, const OutDir& outdir, const Loader& load, const std::string& file) {
  // The parsed sections are let go once translated: the check reuses their memory.
  Sig sig;
  NRules rules;
  {
    RDecls ds = load(file);
    a.mode = logMode;
    sig = sigDRIM(ds);
    rules = toDRIMReleasing(a.names, ds, sig);
  }
  GSTriple gs = generalSchema(a, rules, sig, false);
  std::string text = std::move(gs.text);
  text += terminationTail(rules, sig, bool2result(gs.verdict));
  use_outdir(file, outdir, std::string("sn"), text);
}

void ckSNtrsfile(Analysis& a, const OutDir& outdir, const std::string& file) {
  ckSNtrs(a, LogMode::Plain, outdir, safeLoadtrs, file);
}

void ckSNxml(Analysis& a, const OutDir& outdir, const std::string& file) {
  ckSNtrs(a, LogMode::Plain, outdir, safeLoadXMLasTRS, file);
}

void sntrs(Analysis& a, const std::string& file) { ckSNtrs(a, LogMode::Terminal, std::nullopt, safeLoadtrs, file); }

void snXML(Analysis& a, const std::string& file) { ckSNtrs(a, LogMode::Plain, std::nullopt, safeLoadXMLasTRS, file); }

}  // namespace drim
