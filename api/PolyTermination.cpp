// Polynomial-only termination drivers.
#include "api/PolyTermination.h"

#include <iostream>

#include "api/Cells.h"
#include "api/Flat.h"
#include "api/Printing.h"
#include "api/Utilities.h"
#include "core/Translate.h"
#include "io/Loaders.h"
#include "render/Answers.h"
#include "termination/ExplicitSubst.h"
#include "termination/SPoly.h"

namespace drim {

std::pair<Result, std::string> funSNb(LogMode logMode, const NRules& rs, const Sig& sig) {
  // The mode is set first: the query's traces follow it.
  xxSetLogMode(logMode);
  // The interpretation of a meta-variable application ignores its arguments,
  // which is sound only when they are variables: such a right side could grow
  // without the polynomials seeing it.
  if (!bindingCRS(rs, sig))
    return {Result::MAYBE, "Not judged: a meta-variable is applied to a term that is no variable"};
  return satisfyWithLog(mkqB({}, rs, sig)).first;
}

std::string ckSNb(LogMode logMode, const NRules& rs, const Sig& sig) {
  const auto [v, a] = funSNb(logMode, rs, sig);
  std::string text = verdictWord(v);
  text += "\n\n";
  text += signatureText(sig);
  text += showRulesAxs(logMode, rs, {});
  if (!a.empty()) {
    text += "******** Termination model ********\n";
    text += a;
    text += "\n";
    text += snMark(v);
  }
  return text;
}

std::tuple<Result, std::string, NRules> xsubMeth(NameSupply& ns, LogMode mode, const NRules& rs, const Sig& sig) {
  auto [nsig, nrules, rewritten] = mkSubsys(rs, sig);
  const auto [answer, queryText] = satisfyWithLog(mkqB(ns, mode, nrules, {rewritten}, nsig));
  std::string text = "******** Explicit substitution translation ********\n";
  text += queryText;
  text += answer.second;
  text += "\n";
  text += snMark(answer.first);
  return {answer.first, std::move(text), std::move(nrules)};
}

std::string ckSNtrsB(const RDecls& ds) { return ckSNb(LogMode::Plain, toDRIM(ds), sigDRIM(ds)); }

void bsn(const NRules& rs, const Sig& sig) { std::cout << ckSNb(LogMode::Terminal, rs, sig) << "\n"; }

void snbtrs(const std::string& path) {
  const RDecls ds = safeLoadtrs(path);
  std::string text(52, '-');
  text += path;
  text += "\n";
  text += ckSNb(LogMode::Terminal, toDRIM(ds), sigDRIM(ds));
  std::cout << text << "\n";
}

void good(const std::string& dir) {
  for (const auto& [name, binding] : dotrsdir(bindingCRS, dir))
    if (binding) snbtrs(dir + "/" + name + ".trs");
}

}  // namespace drim
