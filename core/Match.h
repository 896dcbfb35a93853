// The values that the redex search gives and the rewriting engine consumes:
// matched rules, selections, reducts, and the lazy streams of them.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

// MatchedRule = (labelled rule with the search's fresh names, position, match)
struct MatchedRule {
  NRule nrule;
  Position pos;
  MSubst th;
  // Found by quickMatch on the rule's left side itself: matching that
  // redex again gives th and draws nothing. No part of the match's value.
  bool quick = false;
  bool operator==(const MatchedRule& o) const { return nrule == o.nrule && pos == o.pos && th == o.th; }
};
using MatchedRules = std::vector<MatchedRule>;

const NRule& matchedRule_nrule(const MatchedRule& m);  // the rule as matched
const Position& matchedRule_pos(const MatchedRule& m); // where the redex lies
const MSubst& matchedRule_th(const MatchedRule& m);    // the match

// A selection: matches contracted together in one step.
using Selection = MatchedRules;
using Selections = std::vector<Selection>;

// Reduct = (term, labels of the rules contracted, the last contracted first)
using Reduct = std::pair<Tm, std::vector<Name>>;
using Reducts = std::vector<Reduct>;

// Gives the next element of a sequence on each call, nullopt after the last.
template <class T>
using Stream = std::function<std::optional<T>()>;
using SelectionStream = Stream<Selection>;
using ReductStream = Stream<Reduct>;
using TmStream = Stream<Tm>;

// A reduct function: the reducts of a term, produced in order on demand.
// Every one in the system depends on the term and the name supply only; the
// stream draws from the supply it was started with.
using ReductFn = std::function<TmStream(NameSupply&, const Tm&)>;

}  // namespace drim
