// Overlaps of labelled rules and the critical pairs they give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/DiscTree.h"
#include "core/QuickMatch.h"
#include "core/Subst.h"
#include "model/NameSupply.h"
#include "model/TmTable.h"
#include "model/Types.h"

namespace drim {

class RuleSet;

std::vector<OVL> overlaps(NameSupply& ns, const NRules& rs);  // every ordered pair of the numbered rules
std::vector<OVL> overlap(NameSupply& ns, const NRule& r1, const NRule& r2);  // numbered outer r1, numbered inner r2
NRules numbering(const NRules& rs);                                  // label gets marker character 48 + i (the 53rd: "e")
NRules markeq(const NRules& rs);                                     // label gets the equation marker "e"
// Meta-variable applications raised over vs; one given fewer arguments than
// elsewhere in t (or in the rule) is eta-expanded to that arity first.
Tm fvExt(const std::vector<Name>& vs, const Tm& t);
Rule fvExt(const std::vector<Name>& vs, const Rule& r);
MSubst unifyB(NameSupply& ns, const std::vector<std::pair<char, Name>>& ctx, const Tm& s,
              const Tm& t);                                         // pattern unification under ctx, meta-terms back
MSubst unifyTm(NameSupply& ns, const Tm& s, const Tm& t);  // unifyB with the empty context
// unifyB as a value, drawing the same names.
MUnified unifyBT(NameSupply& ns, const std::vector<std::pair<char, Name>>& ctx, const Tm& s, const Tm& t);
CP computeCP(NameSupply& ns, const OVL& o);  // peak and its two one-step reducts
// The same; matched tells whether both reducts come from a match of their rule.
CP computeCP(NameSupply& ns, const OVL& o, bool& matched);
// The same with the one-rule sets of the overlap's outer and inner rule made
// once and shared between pairs (either may be null: made for this pair).
CP computeCP(NameSupply& ns, const OVL& o, bool& matched, const RuleSet* outerSet, const RuleSet* innerSet);
// th really unifies s and t: no failure and no postponed pair, every binding
// closed (but for the names of `global`) with as many leading binders as its
// meta-variable has arguments, no bound meta-variable in a value, and both
// sides equal under th up to bound names. Draws no fresh name.
bool verifiedUnifier(NameSupply& ns, const Tm& s, const Tm& t, const MSubst& th, const std::vector<Name>& global);
Tm only(const std::vector<std::pair<Tm, std::vector<Name>>>& rs);   // the term of the single reduct, else an Error

// unifyBT with the empty context on two first-order terms (function symbols
// and meta-variables without arguments), made directly: the same failure or
// the same bindings in the same order, each value fully instantiated. The
// unifier draws no fresh name on such terms, and neither does this. nullopt
// where the terms are nested so deeply, for their number of meta-variables,
// that the unifier might reach its bounds, or where a meta-variable's name is
// one the unifier treats apart. exact: every pair of equal symbols met had
// equal argument counts, so that the bindings truly unify the two terms.
struct FirstOrderUnified {
  MUnified unified;
  bool exact = true;
};
std::optional<FirstOrderUnified> unifyFirstOrder(const Tm& s, const Tm& t);

// Positions kept in one array: the positions of many rules cost two
// allocations per rule, not one per position.
class PositionList {
 public:
  PositionList() = default;
  explicit PositionList(const std::vector<Position>& ps);
  std::size_t size() const { return ends_.size(); }
  Position operator[](std::size_t k) const;
  struct Iterator {
    const PositionList* list;
    std::size_t k;
    Position operator*() const { return (*list)[k]; }
    Iterator& operator++() {
      ++k;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return k != o.k; }
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  std::vector<int> flat_;
  std::vector<std::uint32_t> ends_;  // where each position ends in flat_
};

// A numbered rule renamed apart once for both of its parts in the overlaps:
// as outer rule (no suffixes) and as inner rule (suffix "'").
struct OverlapRule {
  explicit OverlapRule(const NRule& numbered);
  // What the rules of one list share while they are renamed: the renamed
  // subterms, one node each, and the inner copies of subterms without object
  // variables, binders or postponed pairs, whose renaming the context leaves alone.
  struct Shared {
    TmTable table;
    std::unordered_map<const TmNode*, Tm> primed;
  };
  OverlapRule(const NRule& numbered, Shared* shared);
  unsigned marker = 0;                   // the marker's character code (48 + i, or 'e' for an equation)
  std::string lab;                       // the label without it
  Rule outer, inner;
  PositionList positions;                // nonVar_nonBinder_pos of the outer left side
  std::vector<Tm> subterms;              // the outer left side's subterm at each position
  std::vector<Name> global;              // free object variables of the two left sides
  bool firstOrder = false;               // both left sides: function symbols and meta-variables without arguments
  // Of each meta-variable of the inner rule that gets arguments: the most it gets.
  std::map<Name, std::size_t> arity;
  // The left side is a small pattern on which the unifier raises no error
  // (see InnerIndex): meta-variables over distinct object variables, each
  // with one argument count, no postponed pair, no name "FAIL".
  bool skeleton = false;
  Depth depth;                           // of the left side
  int binders = 0;                       // the most binders above a position of the outer left side
};

// The overlaps of one ordered pair of numbered rules, one position at a time;
// construction resets the fresh-name counter of ns, as `overlap` does, and
// the walk goes on drawing from ns.
class OverlapWalk {
 public:
  OverlapWalk(NameSupply& ns, const NRule& r1, const NRule& r2);
  OverlapWalk(NameSupply& ns, std::shared_ptr<const OverlapRule> r1, std::shared_ptr<const OverlapRule> r2);
  std::optional<OVL> next(NameSupply& ns);  // the overlap at the next position that gives one
  bool trusted() const { return trusted_; }  // the last overlap's unifier is verified
  std::size_t position() const { return at_; }  // the index of the next position to try
  void resume(std::size_t at) { at_ = at; }     // goes on from the position of that index

 private:
  std::shared_ptr<const OverlapRule> r1_, r2_;
  std::size_t at_ = 0;
  bool trusted_ = true;
};

// The inner rules that may overlap an outer one: those whose left side is
// headed by a function symbol of some overlap position of the outer left
// side, and those whose left side has no function symbol at its head. With
// any other rule the unifier fails at the first step of every position,
// without a fresh name: the walk of that pair finds nothing. Where both
// rules are first-order, an inner rule whose first argument is headed by
// another function symbol than the position's first argument clashes
// rigidly there, which the walk passes over as well.
// Of two skeleton rules (OverlapRule::skeleton) nested well within the
// unifier's bounds, the inner one is left out too when its left side clashes
// (DiscTree::unifiable) with the outer one's at every position: each
// unification there fails, and raises no error, so the walk finds nothing;
// the names it would draw are forgotten when the next walk resets the
// counter. Only the last walk of all, whose names stay, is always made.
class InnerIndex {
 public:
  explicit InnerIndex(const std::vector<std::shared_ptr<const OverlapRule>>& rules);
  std::vector<std::size_t> candidates(std::size_t outer) const;  // indices, ascending

 private:
  // The rules by the head symbol of their inner left side (and, first-order,
  // by the symbol heading its first argument). Names inside the rules, which
  // outlive the index.
  struct PairHash {
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& p) const {
      const std::hash<std::string_view> h;
      return h(p.first) * 31 + h(p.second);
    }
  };
  struct Heads {
    std::unordered_map<std::string_view, std::vector<std::size_t>> byHead;
    std::unordered_map<std::pair<std::string_view, std::string_view>, std::vector<std::size_t>, PairHash> byArg0;
    std::unordered_map<std::string_view, std::vector<std::size_t>> restOfHead;  // the others of byHead
    std::vector<std::size_t> anyHead;
    void add(std::size_t i, const OverlapRule& r);
    void candidates(const OverlapRule& outer, std::vector<std::size_t>& out) const;  // appends
  };
  // Whether the candidates for outer come from others_ and the tree.
  bool byTree(const OverlapRule& outer) const;
  const std::vector<std::shared_ptr<const OverlapRule>>& rules_;
  Heads all_;           // empty where every rule is served by the tree
  Heads others_;        // the rules that are not skeleton rules
  DiscTree skeletons_;  // the skeleton rules' inner left sides
  Depth deepest_;       // of the skeleton rules' left sides
};

// The critical pairs of a rule list in the order of `overlaps`, each overlap
// and pair computed only when first asked for, a pair right after its overlap.
// Only the latest pair is held: one asked for again is made again from where
// its walk stood and the counter values it was made with, which gives the
// same terms; the counter is left as it was. The walks draw from the supply
// each call is given: the same one throughout.
class CriticalPairs {
 public:
  explicit CriticalPairs(const NRules& rs);
  ~CriticalPairs();
  // The index refers to the rules held here.
  CriticalPairs(const CriticalPairs&) = delete;
  CriticalPairs& operator=(const CriticalPairs&) = delete;
  bool noOverlap(NameSupply& ns);                   // computes the first overlap only
  const CP* at(NameSupply& ns, std::size_t i);      // the i-th pair (valid until the next call), or nullptr past the end
  std::vector<CP> all(NameSupply& ns);              // every pair
  std::size_t count(NameSupply& ns);                // the number of pairs, computing those not made yet
  // Pair i (already computed) stands for a real peak: a verified unifier and
  // two reducts by real matches. A verdict may rest only on such pairs.
  bool trusted(std::size_t i) const { return trusted_[i]; }

 private:
  // Pair i came from the walk of rules (r1, r2) resumed at position `from`
  // with the counter at `walked`; its reducts were made with it at `reduced`.
  struct Origin {
    std::uint32_t r1, r2, from;
    int walked, reduced;
  };
  bool nextOverlap(NameSupply& ns);                 // the overlap after the pairs made is in ahead_
  const CP* again(const NameSupply& ns, std::size_t i);  // pair i made once more, on a copy of ns
  CP reducts(NameSupply& ns, const Origin& from, const OVL& o, bool& matched);  // computeCP over the rules' own sets
  std::vector<std::shared_ptr<const OverlapRule>> rules_;
  InnerIndex index_;
  std::vector<std::size_t> inners_;   // the inner rules that may overlap rule r1_, in order
  std::size_t r1_ = 0, r2_ = 0;       // r2_: the next place in inners_
  std::optional<OverlapWalk> walk_;
  bool done_ = false;
  std::vector<Origin> origins_;       // per overlap found
  std::optional<OVL> ahead_;          // the overlap found whose pair is not made yet
  std::size_t made_ = 0;              // pairs made so far
  std::optional<CP> latest_;          // the pair last handed out
  std::size_t latestAt_ = 0;
  std::vector<bool> trusted_;  // per overlap, then per pair
  // The one-rule set of the outer rule of the pair last made: pairs come in
  // the order of their outer rules, and holding one set per rule would cost
  // more than making one again for a pair made out of order.
  std::size_t outerAt_ = 0;
  std::unique_ptr<const RuleSet> outerSet_;
  // Per rule, made at its first pair: its one-rule set as inner rule below no binder.
  std::vector<std::unique_ptr<const RuleSet>> innerSets_;
};

}  // namespace drim
