// The rewriting engine: redex selectors over the search, contraction of a
// selection, one-step reducts and the derivation text of a traced step.
#pragma once

#include <compare>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/ApForm.h"
#include "core/Match.h"
#include "model/Ansi.h"
#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

class RuleSet;

// A redex selector: from all matches, in search order, to the selections of
// one step. The selections are produced one at a time, so that a caller that
// stops early never pays for the rest (the compatible sets are exponential).
class Selector {
 public:
  using ListFn = std::function<Selections(const MatchedRules&)>;
  using StreamFn = std::function<SelectionStream(std::shared_ptr<const MatchedRules>)>;
  // A selector given as a plain function of the match list.
  explicit Selector(ListFn f);
  Selector(Selections (*f)(const MatchedRules&));  // so that genRewrite(ns, selectOnePoss, ...) reads as written
  // A selector that produces its selections lazily.
  static Selector lazy(StreamFn f);
  SelectionStream start(std::shared_ptr<const MatchedRules> ms) const;  // selections on demand
  Selections operator()(const MatchedRules& ms) const;                  // all selections
  // The one position the selections take matches from, when it keeps only those.
  const std::optional<Position>& onlyAt() const { return only_; }

 private:
  friend Selector selectOnly(const Position& p);
  Selector() = default;
  StreamFn stream_;
  std::optional<Position> only_;
};

Selections selectOnePoss(const MatchedRules& ms);                  // each match alone, in order
Selections selectOnly(const Position& p, const MatchedRules& ms);  // each match at p alone
Selector selectOnly(const Position& p);                            // selectOnly p as a selector

// The match list of the rules in t, in search order (rules, positions, variants).
MatchedRules allMatches(NameSupply& ns, const Tm& t, const NRules& rules);
MatchedRules allMatches(NameSupply& ns, const Tm& t, const RuleSet& rules);  // the same over the active rules of a set
// The first match in search order, trying no further; nullopt for a normal form.
std::optional<MatchedRule> firstMatch(NameSupply& ns, const Tm& t, const NRules& rules);
std::optional<MatchedRule> firstMatch(NameSupply& ns, const Tm& t, const RuleSet& rules);
// genMatched: the selector applied to all matches of the rules in t.
Selections genMatched(NameSupply& ns, const Selector& select, const Tm& t, const NRules& rules);

// One reduct per selection; (t, []) alone when there is no selection.
Reducts genRewrite(NameSupply& ns, const Selector& select, LOG log, const NRules& rules, const Tm& t);
Reducts genRewrite(NameSupply& ns, const Selector& select, LOG log, const RuleSet& rules, const Tm& t);  // over the active rules of a set
// genRewrite under OFF, the reducts produced on demand (the search itself runs at once).
ReductStream genRewriteStream(NameSupply& ns, const Selector& select, const NRules& rules, const Tm& t);

Reduct rewritePoss(NameSupply& ns, const Tm& t, const Selection& s);  // t with the selection contracted, deepest first
Reduct rewriteFound(NameSupply& ns, const Tm& t, const MatchedRule& m);  // rewritePoss(t, {m}) for a match a search found in t
// The same, nullopt where the redex no longer matches (as genRewrite drops such a selection).
std::optional<Reduct> reductOfFound(NameSupply& ns, const Tm& t, const MatchedRule& m);
// The same over references; nullopt when a redex no longer matches once the deeper ones are contracted.
std::optional<Reduct> rewritePossRefs(NameSupply& ns, const Tm& t, std::vector<const MatchedRule*> s);
// The contraction loop: the sorted matches contracted in turn, labels put in front.
Reduct rewritePoss_(NameSupply& ns, const std::vector<Name>& labels, const Tm& t, const Selection& sorted);
// Longer positions first; equal lengths by position, greater last (never equal).
std::strong_ordering deep_first(const MatchedRule& a, const MatchedRule& b);

Tm rewrite1(NameSupply& ns, const Tm& t, const NRule& e);  // first one-step reduct by e; t without redex
Tm rewriteN(NameSupply& ns, const Tm& t, const NRules& rules);  // first one-step reduct; t without redex
Tm rewriteN(NameSupply& ns, const Tm& t, const RuleSet& rules);
Tms onesteps(NameSupply& ns, const NRules& rules, const Tm& t);  // all one-step reducts; [t] without redex
ReductFn onestepReducts(const NRules& rules);     // onesteps as a reduct function
ReductFn onestepReducts(std::shared_ptr<const RuleSet> rules);
const Tm& fstMated(const Reducts& rs);            // the term of the first reduct
Tms eqsteps(const NRules& unused, const Tm& t);   // [t]

std::string rewriteInfo(LogMode m, const Tm& t, const Reducts& rs);  // derivation text, rs non-empty
std::string showLabs(const std::vector<Name>& labs);      // "" or "(l1,l2)"

}  // namespace drim
