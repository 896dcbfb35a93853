// Multi-step (simultaneous) reducts, the compatibility of redex sets, the
// development-closedness test, N-step reducts and relations on positions.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/Rewrite.h"
#include "model/Types.h"

namespace drim {

class RuleSet;

// The terms of all multi-step reducts of t, in selection order; [t] without redex.
Tms simusteps(NameSupply& ns, const NRules& rules, const Tm& t);
// The same reducts produced one at a time, never holding the subsets.
TmStream simustepStream(NameSupply& ns, const NRules& rules, const Tm& t);
TmStream simustepStream(NameSupply& ns, const RuleSet& rules, const Tm& t);  // the search runs at once, the set is not kept
ReductFn simustepReducts(const NRules& rules);  // simusteps as a reduct function
ReductFn simustepReducts(std::shared_ptr<const RuleSet> rules);

// The compatible non-empty subsets of the matches, in subsequence order.
Selections selectSimuPoss(const MatchedRules& ms);
// The same sets produced one at a time; no incompatible set is ever built.
SelectionStream simuPossStream(std::shared_ptr<const MatchedRules> ms);
Selector simuPossSelector();  // selectSimuPoss as a lazy selector

bool simuPoss(const MatchedRules& ms);                         // the matches may be contracted together
bool simuPos(const Tm& l, const Position& p, const Position& q);  // inner redex q allowed under outer redex p of l
std::optional<Tm> sel_(const Tm& t, const Position& q);        // sel': the subterm at q, if any

// Every critical pair has one side a multi-step reduct of the other, or (at
// the root) a multi-step reduct of one side equals a one-step reduct of the other.
// Development closedness: below the root the inner reduct must develop to the
// outer one; at the root either one to the other, or both meet (a development
// on one side, one step on the other). The test looks at the outer-to-inner
// way first, so the fresh names drawn are those of a test taking either way.
bool dev_closed(NameSupply& ns, const NRules& rules, const std::vector<CP>& cps);
// One pair: closed, closed only by a development of the outer reduct to the
// inner one (which must be checked the other way round), or open.
enum class Closure { Closed, OuterToInner, Open };
Closure devClosure(NameSupply& ns, const NRules& rules, const CP& cp);
Closure devClosure(NameSupply& ns, std::shared_ptr<const RuleSet> rules, const CP& cp);
bool innerToOuter(NameSupply& ns, const NRules& rules, const CP& cp);  // the inner reduct develops to the outer one
bool innerToOuter(NameSupply& ns, std::shared_ptr<const RuleSet> rules, const CP& cp);
// innerToOuter of every pair, the counter left as it was.
bool innerToOuterAll(NameSupply& ns, const NRules& rules, const std::vector<const CP*>& cps);
bool innerToOuterAll(NameSupply& ns, std::shared_ptr<const RuleSet> rules, const std::vector<const CP*>& cps);

Tms uptoNsteps_(NameSupply& ns, int n, const NRules& rules, const Tm& t);  // t before each path of up to n steps
Tms nsteps_(NameSupply& ns, int n, const NRules& rules, const Tm& t);  // the ends of all n-step paths
Tms uptoNsteps(NameSupply& ns, int n, const NRules& rules, const Tm& t);  // uptoNsteps' without repeats
Tms nsteps(NameSupply& ns, int n, const NRules& rules, const Tm& t);  // nsteps' without repeats

bool lePos(const Position& p, const Position& q);  // p is a prefix of q
bool paraPos(const Position& p, const Position& q);  // neither is a prefix of the other
bool parallel(const std::vector<Position>& ps);      // pairwise parallel

}  // namespace drim
