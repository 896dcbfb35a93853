// Confluence modulo equational axioms by critical pairs, with a printed report.
#include "core/Modulo.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "core/Criteria.h"
#include "core/Normalise.h"
#include "core/Overlap.h"
#include "core/Pictures.h"
#include "model/Cells.h"
#include "model/PrintTy.h"
#include "model/Utils.h"

namespace drim {

namespace {

using Prepared = std::vector<std::shared_ptr<const OverlapRule>>;

Prepared prepare(const NRules& rs) {
  Prepared out;
  out.reserve(rs.size());
  for (const NRule& r : rs) out.push_back(std::make_shared<const OverlapRule>(r));
  return out;
}

// Every overlap in the order of overlapsE, handed to emit as soon as it is
// found: a critical pair built there draws its fresh names before the next
// position of the same ordered pair is unified.
template <class Emit>
void walkOverlapsE(NameSupply& ns, const NRules& rules, const NRules& axioms, Emit emit) {
  const Prepared nR = prepare(numbering(rules));
  const NRules mE = markeq(axioms);
  const Prepared eqs = prepare(mE);
  const Prepared rev = prepare(swap(mE));
  auto pair = [&](const std::shared_ptr<const OverlapRule>& r1, const std::shared_ptr<const OverlapRule>& r2) {
    OverlapWalk w(ns, r1, r2);
    while (auto o = w.next()) emit(std::move(*o));
  };
  for (const auto& r1 : nR)
    for (const auto& r2 : nR) pair(r1, r2);
  // Axioms never overlap each other; with a rule they are tried in both roles and directions.
  for (const auto& r : nR)
    for (std::size_t i = 0; i < eqs.size(); ++i) {
      pair(eqs[i], r);
      pair(rev[i], r);
      pair(r, eqs[i]);
      pair(r, rev[i]);
    }
}

}  // namespace

std::vector<OVL> overlapsE(NameSupply& ns, const NRules& rules, const NRules& axioms) {
  std::vector<OVL> out;
  walkOverlapsE(ns, rules, axioms, [&](OVL&& o) { out.push_back(std::move(o)); });
  return out;
}

std::vector<CP> cpairsE(NameSupply& ns, const NRules& rules, const NRules& axioms) {
  std::vector<CP> cps;
  walkOverlapsE(ns, rules, axioms, [&](OVL&& o) { cps.push_back(computeCP(ns, o)); });
  return cps;
}

Result crimodE(NameSupply& ns, int mode, const NRules& rules, const NRules& axioms) {
  if (!axioms.empty() && !linearRules(rules)) {
    prin(showRulesAxs(rules, axioms) + "*Computation rules must be linear for checking CR modulo.");
    return Result::MAYBE;
  }
  const std::vector<CP> cps = cpairsE(ns, rules, axioms);
  const JoinVerdict j = joinableE(ns, Result::YES, rules, axioms, cps);
  const std::string modulo = axioms.empty() ? "" : " modulo E";
  std::string out = showRulesAxs(rules, axioms);
  out += showCPsE(ns, mode, rules, axioms, cps);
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
