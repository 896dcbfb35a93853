// Fewer compatible sets for the multi-step reducts where many give one term.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/Rewrite.h"

namespace drim {

// The matches from whose compatible sets the multi-step reducts of t are
// formed, every distinct reduct still in the order of its first appearance,
// and the one match (if any) that must form a set alone.
struct DistinctMatches {
  MatchedRules matches;
  std::optional<std::size_t> loner;
};

// Where contracting and comparing the reducts of t can draw no fresh name
// (a term without binders, first-order rules without binders, linear left
// sides), sets that differ only by copies of a rule at one position, or by
// redexes whose contraction gives the redex back, give the same reduct:
// the matches are cut to the first copy of each rule at each position, and
// the contractions that give the redex back to the first one, which stands
// alone (it gives t). nullopt elsewhere: every set must be formed.
std::optional<DistinctMatches> distinctMatches(const Tm& t, const MatchedRules& ms);

// For the matches that distinctMatches gave: every multi-step reduct of t,
// each once, built from the reducts of its subterms (a redex at a node, or
// none, over the reducts of what its meta-variables stand against), without
// the terms of skip. The order is not that of the sets. nullopt when more
// than cap terms would have to be built.
std::optional<Tms> developments(const Tm& t, const DistinctMatches& d, std::size_t cap, const Tms& skip);

// Where t has binders but is otherwise as distinctMatches asks: the same cut,
// provided that no meta-variable of a left side stands against an
// abstraction (and no starred symbol is met), so that the matcher and the
// instantiation of the right sides (first-order, without binders) draw no
// fresh name. For the test below only: developments() takes no binder.
std::optional<DistinctMatches> distinctMatchesBelowBinders(const Tm& t, const MatchedRules& ms);

// For the matches that distinctMatches or distinctMatchesBelowBinders gave:
// whether a term is a multi-step reduct of t up to bound names, decided over
// the two terms (a node develops to a term when it is a redex whose
// contractum's instance matches it, or the same symbol over arguments, or
// the same binder over a body, that develop to its parts) without listing
// the reducts; and whether that decides what comparing every reduct with
// the term would, which draws a fresh name only where a binder of the reduct
// met by one of the term named otherwise holds a binder named like it.
// quick: every redex, whatever is contracted below it, is matched within
// kQuickDepth, so that listing the reducts (sets of these matches) draws
// nothing and is refused nowhere; shallow: every reduct is within
// kQuickDepth with every left side, which holds for the matches cut from
// d too; elsewhere the test tells only which terms the listing meets if
// it is neither refused nor draws. deepestSets: per redex matched past
// kQuickDepth, the match indices of a set holding it whose contraction
// matches it with every meta-variable standing against a subterm nested as
// deeply as any set makes it (nullopt where they are too many).
// deepestAmong: the same chosen from the given sets, per meta-variable.
// builtAtLeast, builtAtMost: bounds on the terms developments() builds for
// these matches.
// nullopt when some reduct could nest deeply enough for other walks to refuse it.
struct DevelopmentTest {
  std::function<bool(const Tm&)> decides, reaches;
  bool quick, shallow;
  using Sets = std::vector<std::vector<std::size_t>>;
  std::function<std::optional<Sets>()> deepestSets;
  std::function<std::optional<Sets>(const Sets&)> deepestAmong;
  std::function<std::size_t()> builtAtLeast, builtAtMost;
};
std::optional<DevelopmentTest> developmentTest(const Tm& t, const DistinctMatches& d);

}  // namespace drim
