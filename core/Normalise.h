// Bounded normalisation, equality modulo equations, joinability of critical
// pairs, redundant rules, meeting under reduct functions, and replacement of
// subterms.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/RedexSearch.h"
#include "core/Rewrite.h"
#include "model/Types.h"

namespace drim {

class RuleSet;

// Pair outcome: (decided equal, verdict).
using JoinOutcome = std::pair<bool, Result>;

// Result of joinableE: (combined verdict, number of pairs, number not decided equal).
struct JoinVerdict {
  Result verdict;
  int total;
  int notEqual;
  bool operator==(const JoinVerdict&) const = default;
};

// The normal forms of a pair's two sides; absent: normalisation abandoned
// (the second side is not normalised when the first is abandoned).
using NormalForms = std::pair<std::optional<Tm>, std::optional<Tm>>;
// The normal forms a verdict found, for the pair's picture: reusable when
// finding them did not depend on the counter (the only draws named the
// searches' suffixes, and no attempt used a copy that a suffix renames); a
// second normalisation then gives the same terms and draws as many suffixes
// (RuleSet::drawSuffixes draws them again).
struct PairForms {
  NormalForms nfs;
  bool reusable = false;
  long suffixes = 0;
};
// A normalisation with the suffixes its searches drew: counterFree as for PairForms.
struct Normalised {
  std::optional<Tm> nf;
  bool counterFree;
  long suffixes;
};
Normalised normaliseCounted(NameSupply& ns, int n, const Tm& t, const RuleSet& rules);
// Normalisations that did not depend on the counter, by the start term's
// hash: the start term, the step count it started at, the normal form
// (nullopt: abandoned) and the suffixes drawn. Held by whoever normalises many
// terms under one set while its masks stay as they are; at most kMaxNodes
// nodes (counted as trees) are held in all.
struct RememberedForms {
  struct Entry {
    int n;
    Tm t;
    std::optional<Tm> nf;
    long suffixes;
  };
  std::unordered_multimap<std::uint64_t, Entry> entries;
  long nodes = 0;
  static constexpr long kMaxNodes = 1L << 20;
  // Room for the searches of one normalisation step and of its normal-form test.
  RedexSearch::Buffers stepRoom, testRoom;
  bool empty() const { return entries.empty(); }
};
// normaliseCounted, remembering in memo: run again on an equal term, a
// normalisation that did not depend on the counter draws the same suffixes and
// gives the same normal form, which is not searched for again.
Normalised normaliseCounted(NameSupply& ns, int n, const Tm& t, const RuleSet& rules, RememberedForms& memo);

// The normal form reached within nine steps by the first-rule strategy; nullopt when abandoned.
std::optional<Tm> normalise(NameSupply& ns, const Tm& t, const NRules& rules);
std::optional<Tm> normalise(NameSupply& ns, const Tm& t, const RuleSet& rules);  // under the active rules of a set
// The same loop with its step counter passed in (normalise starts it at 0).
std::optional<Tm> normalise_(NameSupply& ns, int n, const Tm& t, const NRules& rules);
std::optional<Tm> normalise_(NameSupply& ns, int n, const Tm& t, const RuleSet& rules);
// Alpha-equal, or equal by one first step of an equation (either way round); flex is not read.
bool decideEq(NameSupply& ns, const Tm& s, const Tm& t, const NRules& eqs, const TmPairs& flex);
// Both sides normalised and compared; the verdict combines the comparison with a.
JoinOutcome isJoinE(NameSupply& ns, Result a, const Tm& s, const Tm& t, const NRules& rules, const NRules& eqs,
                    const TmPairs& flex);
JoinOutcome isJoinEUnder(NameSupply& ns, Result a, const Tm& s, const Tm& t, const RuleSet& rules, const NRules& eqs,
                    const TmPairs& flex);
// isJoinEUnder, with the normal forms it found, remembering in memo.
std::pair<JoinOutcome, PairForms> isJoinEForms(NameSupply& ns, Result a, const Tm& s, const Tm& t, const RuleSet& rules,
                                               RememberedForms& memo, const NRules& eqs, const TmPairs& flex);
// isJoinE of every critical pair, combined with a.
JoinVerdict joinableE(NameSupply& ns, Result a, const NRules& rules, const NRules& eqs, const std::vector<CP>& cps);
JoinVerdict joinableEUnder(NameSupply& ns, Result a, const RuleSet& rules, const NRules& eqs, const std::vector<CP>& cps);
// Whether the rule's sides join under the rules without (one copy of) it.
Result redun(NameSupply& ns, const NRule& r, const NRules& rules);
// The rules whose redun is YES, in order, each judged against the rules not yet found redundant.
NRules redundant(NameSupply& ns, const NRules& rules);
// The same over a compiled set whose rules are all active; the redundant
// rules are left masked there, so that it stands for the rules that stay.
NRules redundant(NameSupply& ns, RuleSet& rules);

// Some g-reduct of t1 alpha-equals some f-reduct of t2, or (sym) some f-reduct
// of t1 some g-reduct of t2. The f-reducts are held, the g-reducts streamed;
// the test stops at the first alpha-equal pair.
bool isJoin(NameSupply& ns, const Tm& t1, const ReductFn& g, const ReductFn& f, const Tm& t2, bool sym);
ReductFn singletonReducts();  // the term alone

// The end of a lazy "some x of xs, some y of ys" search whose first x met no
// y (start: the supply before the ys were made). The further x are made from
// ns and held; firstMet gives the index of the first that some y meets, or
// rest.size(), making the ys again, too many to hold, on replay, a copy of
// start. ns ends where the lazy order leaves it: after the x that met, or
// after all of them.
using LaterMeet = std::function<size_t(const Tms& rest, NameSupply& replay)>;
bool meetLater(NameSupply& ns, TmStream& xs, const NameSupply& start, const LaterMeet& firstMet);
// The index of the first of rest alpha-equal to some term of ys, streamed once
// and compared on replay; rest.size() when none is.
size_t firstMetAgain(NameSupply& replay, const Tms& rest, TmStream ys);
// Every critical pair meets within one step on each side (symmetric).
bool joinable(NameSupply& ns, const NRules& rules, const std::vector<CP>& cps);
// Subterms equal to a key replaced by its value; binders renamed when they would capture.
Tm disch(NameSupply& ns, const TmPairs& al, const Tm& t);

}  // namespace drim
