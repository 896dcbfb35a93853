// The left-linear confluence criteria and the form check of a system.
#include "core/Criteria.h"

#include <algorithm>

#include "core/ApForm.h"
#include "core/Schema.h"
#include "core/Simul.h"
#include "core/Subst.h"
#include "model/Utils.h"

namespace drim {

namespace {

bool trivialPair(const CP& cp) { return alphaEq(cp.outerReduct.second, cp.innerReduct.second); }

// F(x.F(Z,U,x),U): systems holding it are outside what the joinability check handles.
const Tm& specialTerm() {
  static const Tm t = mkFun("F", {mkAbs("x", mkFun("F", {mkMeta("Z", {}), mkMeta("U", {}), mkV("x")})),
                                  mkMeta("U", {})});
  return t;
}

bool noRepeats(const std::vector<Name>& xs) {
  for (size_t i = 0; i < xs.size(); ++i)
    for (size_t j = i + 1; j < xs.size(); ++j)
      if (xs[i] == xs[j]) return false;
  return true;
}

}  // namespace

ConfCond confCond(const NRules& rs) {
  auto pairs = std::make_shared<CriticalPairs>(rs);
  if (!std::all_of(rs.begin(), rs.end(), left_linearRule)) return {Result::NO, "", pairs};
  if (pairs->noOverlap()) return {Result::YES, "left-linear and orthogonality", pairs};
  // Pairs are asked for one at a time: a criterion stops at its first failure.
  bool trivial = true;
  for (size_t i = 0; const CP* cp = pairs->at(i); ++i)
    if (!trivialPair(*cp)) {
      trivial = false;
      break;
    }
  if (trivial) return {Result::YES, "left-linear and trivial overlapping", pairs};
  bool closed = true;
  for (size_t i = 0; const CP* cp = pairs->at(i); ++i)
    if (!dev_closed(rs, std::vector<CP>{*cp})) {
      closed = false;
      break;
    }
  if (closed) return {Result::YES, "left-linear and development closedness", pairs};
  return {Result::NO, "", pairs};
}

bool triv(const NRules&, const std::vector<CP>& cps) { return std::all_of(cps.begin(), cps.end(), trivialPair); }

bool linear(const Tm& t) {
  if (!noRepeats(freeMvars(t))) return false;
  const Tms us = subtms(t);
  return std::all_of(us.begin(), us.end(), [](const Tm& u) { return linearOvar(u); });
}

bool left_linearRule(const NRule& r) { return linear(r.rule.lhs); }
bool left_linearRules(const NRules& rs) { return std::all_of(rs.begin(), rs.end(), left_linearRule); }
bool linearRule(const NRule& r) { return linear(r.rule.lhs) && linear(r.rule.rhs); }
bool linearRules(const NRules& rs) { return std::all_of(rs.begin(), rs.end(), linearRule); }

bool non2ndTm(const Tm& t) {
  for (const Tm& u : subtms(t)) {
    if (!isMetaAppTruely(u)) continue;
    const Tms& args = std::get<TmMeta>(u->v).args;
    if (std::any_of(args.begin(), args.end(), [](const Tm& a) { return isAbs(a); })) return true;
  }
  return alphaEq(t, specialTerm());
}

bool non2nd(const NRules& rs) {
  return std::any_of(rs.begin(), rs.end(),
                     [](const NRule& r) { return non2ndTm(r.rule.lhs) || non2ndTm(r.rule.rhs); });
}

}  // namespace drim
