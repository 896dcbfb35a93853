// A rule list compiled once for the redex search: what the search needs to
// know of each rule, its renamed copies, and an index from the head symbol of
// the left sides to the rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/DiscTree.h"
#include "core/QuickMatch.h"
#include "core/Subst.h"
#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

// RuleSet = the rules in list order, each active or masked out, with
//   per rule: Info, renamed copies (one per counter suffix, made on demand);
//   index:    head symbol of the left side -> the rules with it, in list order,
//             split by the symbol heading the first argument where a failure
//             there is one that quickMatch reports without drawing;
//   tree:     in a large set, the quick rules' left sides in a discrimination tree;
//   spines:   in a large set, the other rules with binders by their spines.
// A search sees the active rules only, in list order, exactly as if the
// masked rules had been taken out of the list.
class RuleSet {
 public:
  struct Info {
    bool binder = false;    // a binder in either side: the renamed copy depends on the suffix
    bool lhsBinder = false;  // a binder in the left side
    bool flex = false;      // a postponed pair in it: renaming it ends the run
    bool anywhere = false;  // tried at every position (see the constructor)
    bool quick = false;     // its renamed left side suits quickMatch
    int head = -1;          // symbol id of the left side's head, for indexed rules
    int arg0 = -1;          // symbol id heading its first argument, when the index splits on it
    // The split holds only in a clean term (see TermFacts): a rule with a
    // binder, whose other arguments meet any clean term without drawing.
    bool arg0Clean = false;
    // For a quick rule whose left side has the form of another's (equal but
    // for the names of meta-variables): an id shared by the rules of that form.
    int shape = -1;
    bool groundParts = false;  // quick, with a deep ground part in its left side (see quickMatchByShape)
    // A quick rule of a large set, found through the discrimination tree
    // (tree()) at the positions where quickMatch may not fail, and not
    // through the head index.
    bool inTree = false;
    // A rule of a large set with binders, found through its spine (spines())
    // and not through the head index.
    bool bySpine = false;
  };
  // The spine of a left side: the symbols heading it, its first argument,
  // that one's first argument, and so on. A rule whose spine is not the
  // start of a position's fails there at the first symbol that differs (or
  // at a binder, variable or meta-variable where its spine goes on), before
  // anything beside the spine is met; when nothing beside its spine can draw
  // a name or fail but by a clash there, no attempt at that position draws
  // or raises. That holds (see RedexSearch) in a clean term none of whose
  // names is a binder name of those rules, where none of their abstractions
  // meets a variable, and whose binders do not nest past kMaxArgNames.
  struct Spines {
    std::map<std::vector<int>, std::vector<std::size_t>> rules;  // by spine (symbol ids, two or more)
    std::vector<char> heads;      // by head id: some spine starts with it
    std::vector<Name> binders;    // of their left sides, as renamed but for the suffix
    std::set<std::pair<int, int>> absArgs;  // (symbol id, argument index) that an abstraction of theirs takes
    bool absBody = false;         // some abstraction of theirs is the body of another
    std::size_t metaArgs = 0;     // the most arguments a meta-variable of theirs takes
  };
  const Spines* spines() const { return spines_ ? &*spines_ : nullptr; }
  // Symbols of the indexed left sides, by dense id; kNoSymbol for any other.
  static constexpr int kNoSymbol = -1;
  int symbolId(std::string_view f) const {
    auto it = symbols_.find(f);
    return it == symbols_.end() ? kNoSymbol : it->second;
  }
  int symbolCount() const { return static_cast<int>(symbols_.size()); }

  explicit RuleSet(NRules rules);

  const NRules& rules() const { return rules_; }
  std::size_t size() const { return rules_.size(); }
  const Info& info(std::size_t i) const { return info_[i]; }

  bool active(std::size_t i) const { return active_[i] != 0; }
  void setActive(std::size_t i, bool on);
  NRules activeRules() const;  // the list a search over this set stands for

  // Whether a search draws a counter value for its suffix: some active rule has a binder.
  bool drawsSuffix() const { return activeBinders_ > 0; }
  // A search's suffix: where drawsSuffix, the next counter value that gives
  // no binder of the rules a name of the system (ns.meets), the values passed
  // over drawn too; -1 otherwise.
  int drawSuffix(NameSupply& ns) const;
  // n suffixes drawn again, as n searches would draw them.
  void drawSuffixes(NameSupply& ns, long n) const;

  // The active rules tried at every position, those headed by a symbol of
  // heads that do not split on the first argument, and those of the
  // (head, first-argument symbol) pairs; merged in list order.
  // A pair's second id kAnyArg stands for a position without arguments, where
  // every rule of the head remains. In a term that is not clean the rules
  // split only there (Info::arg0Clean) are taken by their head.
  static constexpr int kAnyArg = -2;
  std::vector<std::size_t> candidates(const std::vector<int>& heads, const std::vector<std::pair<int, int>>& pairs,
                                      bool clean = true) const;
  // The same into out, which it clears first.
  void candidates(const std::vector<int>& heads, const std::vector<std::pair<int, int>>& pairs, bool clean,
                  std::vector<std::size_t>& out) const;
  bool hasCleanSplits() const { return cleanSplits_; }  // some rule has Info::arg0Clean
  // The left sides of the rules with Info::inTree, when there are enough of them.
  const DiscTree* tree() const { return tree_ ? &*tree_ : nullptr; }
  bool treeHead(int head) const { return treeHeads_[static_cast<size_t>(head)] != 0; }  // some such rule has it
  Depth maxDepth() const { return maxDepth_; }  // the deepest left sides
  int shapeCount() const { return shapes_; }     // the shape ids given out

  // Whether some rule has deep ground parts; and per symbol in them its
  // argument count (-1 where they give it two), or nullopt for the other symbols.
  bool hasGroundParts() const { return !groundArity_.empty(); }
  std::optional<int> groundArity(std::string_view f) const {
    auto it = groundArity_.find(f);
    return it == groundArity_.end() ? std::nullopt : std::optional<int>(it->second);
  }

  // The rules holding a postponed pair, which no search can rename.
  const std::vector<std::size_t>& flexRules() const { return flex_; }

  // variant of rule i with "%" and the suffix (the counter value drawn, or -1 for none).
  const NRule& renamed(std::size_t i, int suffix) const;
  // matchTm of the left side of renamed(i, suffix) against t; that left side
  // is converted to a lambda-term once, at its first match. A first-order
  // left side with a repeated meta-variable is matched on the meta-terms
  // where quickMatchRepeating decides.
  MUnified matchRenamed(NameSupply& ns, std::size_t i, int suffix, const Tm& t) const;
  // silentPattern of the left side of renamed(i, suffix), made once, with the
  // binder names of that copy's right side.
  struct Silent {
    SilentPattern lhs;
    std::vector<Name> rhsBinders;
  };
  const Silent& silent(std::size_t i, int suffix) const;

 private:
  NRules rules_;
  std::vector<Info> info_;
  std::vector<char> active_;
  long activeBinders_ = 0;
  Depth maxDepth_;
  int shapes_ = 0;
  std::unordered_map<std::string_view, int> symbols_;  // names inside rules_
  std::vector<std::vector<std::size_t>> byHead_;  // by head id: the rules not split on the first argument
  std::unordered_map<long long, std::vector<std::size_t>> byPair_;  // by (head, arg0) id pair
  std::vector<std::vector<std::size_t>> split_;  // by head id: the rules split on the first argument
  std::vector<std::vector<std::size_t>> cleanSplit_;  // by head id: those of them with Info::arg0Clean
  bool cleanSplits_ = false;
  std::optional<DiscTree> tree_;
  std::vector<char> treeHeads_;  // by head id
  std::optional<Spines> spines_;
  // Whether rule i may be found by its spine, noting it in spines_.
  bool noteSpine(std::size_t i, const Tm& lhs);
  std::vector<std::size_t> anywhere_;
  std::vector<std::size_t> flex_;  // rules holding a postponed pair
  std::vector<Name> binders_;  // the binder names of the rules as renaming makes them (ren), each once
  std::unordered_map<std::string_view, int> groundArity_;  // names inside rules_
  // Renamed copies (by suffix; for a rule without binders one serves every
  // suffix), with the lambda-term of the left side once it was matched.
  struct Copy {
    int key;
    NRule rule;
    std::optional<Term> lhs;
    std::optional<Silent> silent;
    std::optional<bool> repeating;  // its left side suits quickMatchRepeating
  };
  // The copy of rule i under the suffix, made at its first use; the caller holds copiesLock_.
  Copy& copy(std::size_t i, int suffix) const;
  int intern(std::string_view f);
  // Notes the symbols of the left side's deep ground parts; whether it has any.
  bool noteGroundParts(const Tm& lhs);
  static long long pairKey(int h, int a) { return (static_cast<long long>(h) << 32) | static_cast<unsigned>(a); }
  // Per rule, by key + 1 (keys are -1 and counter values, 0..99): found at
  // once, and references stay valid.
  // The copies are made on demand under this lock, so a const set is safe to
  // share between threads; a copy once made never changes.
  mutable std::vector<std::vector<std::unique_ptr<Copy>>> copies_;
  mutable std::mutex copiesLock_;
};

}  // namespace drim
