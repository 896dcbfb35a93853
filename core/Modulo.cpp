// Confluence modulo equational axioms by critical pairs, with a printed report.
#include "core/Modulo.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "core/Normalise.h"
#include "core/Overlap.h"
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
    while (auto o = w.next(ns)) emit(std::move(*o));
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

}  // namespace drim
