// The termination driver: General Schema text and the `sn --drim` answers.
#include "driver/SnDriver.h"

#include <iostream>

#include "core/Translate.h"
#include "io/Loaders.h"
#include "io/Xml.h"
#include "model/Cells.h"
#include "model/CtorText.h"
#include "model/PrintTy.h"
#include "reader/Parser.h"
#include "render/Afsm.h"

namespace drim {

namespace {
const char* mark(bool verdict) { return verdict ? "#SN!" : "#No idea.."; }
}  // namespace

GSTriple generalSchema(const NRules& rules, const Sig& sig) {
  xxResetSNlog();
  GSOutcome out = theGS(rules, sig);
  std::string text = "******** Modified General Schema criterion ********\n";
  text += out.log;
  text += mark(out.verdict);
  return GSTriple{out.verdict, out.failed, std::move(text)};
}

Result ckSN(const NRules& rules, const Sig& sig) {
  xxResetSNlog();
  xxSetLogMode(LogMode::Plain);
  return bool2result(theGS(rules, sig).verdict);
}

void sn(const NRules& rules, const Sig& sig) {
  // Only the constructor entry is logged in the mode in force; the rest of
  // the check goes to the terminal, before the mark.
  const bool v = theGS(rules, sig, [] { xxSetLogMode(LogMode::Terminal); }).verdict;
  lprt(mark(v));
}

void sn_(const NRules& rules, const Sig& sig) {
  xxSetLogMode(LogMode::Terminal);
  const bool v = theGS(rules, sig).verdict;
  std::cout << mark(v) << "\n";
}

void ckSNtrs(LogMode logMode, const OutDir& outdir, const Loader& load, const std::string& file) {
  // The parsed sections are let go once translated: the check reuses their memory.
  Sig sig;
  NRules rules;
  {
    const RDecls ds = load(file);
    xxSetLogMode(logMode);
    sig = sigDRIM(ds);
    rules = toDRIM(ds, sig);
  }
  GSTriple gs = generalSchema(rules, sig);
  std::string text = std::move(gs.text);
  text += "\n******** Signature ********\n";
  for (const auto& d : sig) text += showDeclAFSM(d);
  text += "\n";
  text += showRulesAxs(rules, {});
  text += "\n\n";
  text += ctorText(bool2result(gs.verdict));
  use_outdir(file, outdir, std::string("sn"), text);
}

void ckSNtrsfile(const OutDir& outdir, const std::string& file) { ckSNtrs(LogMode::Plain, outdir, safeLoadtrs, file); }

void ckSNxml(const OutDir& outdir, const std::string& file) { ckSNtrs(LogMode::Plain, outdir, safeLoadXMLasTRS, file); }

void sntrs(const std::string& file) { ckSNtrs(LogMode::Terminal, std::nullopt, safeLoadtrs, file); }

void snXML(const std::string& file) { ckSNtrs(LogMode::Plain, std::nullopt, safeLoadXMLasTRS, file); }

}  // namespace drim
