// The redex search over a compiled rule list, one match at a time.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

#include "core/Match.h"
#include "core/QuickMatch.h"
#include "core/RuleSet.h"

namespace drim {

// Variants of l => r at position p of t: the rule itself, then free variables renamed to binders above p.
std::vector<std::pair<Tm, Tm>> variation(NameSupply& ns, const Tm& l, const Tm& r, const Position& p, const Tm& t);
// The matches of the active rules in t, in search order (rules, then
// positions in preorder, then variants), found one at a time. A rule is
// matched only at positions that carry the head symbol of its left side,
// unless it is tried everywhere (RuleSet::Info::anywhere); the matcher would
// fail there without a fresh name. The rules must outlive the search.
class RedexSearch {
 public:
  // Room that one search after another may use, handed back when a search
  // ends: the many short searches of a normalisation then allocate little.
  struct Buffers;
  // Draws the suffix (RuleSet::drawSuffix) from ns when some active rule has
  // a binder. room, when given, must outlive the search and serve no other
  // search at the same time.
  RedexSearch(NameSupply& ns, const Tm& t, const RuleSet& rules, Buffers* room = nullptr);
  RedexSearch(const RedexSearch&) = delete;
  RedexSearch& operator=(const RedexSearch&) = delete;
  ~RedexSearch();
  // The attempts draw from ns: the supply the search was made with.
  std::optional<MatchedRule> next(NameSupply& ns);
  // From now on only the matches at p are given; the attempts elsewhere are
  // still made (they may draw or fail), their matches passed over, except
  // those that surely draw nothing and raise nothing (silentAttempt), which
  // are passed over untried. After keepOnly the two questions below are not
  // to be asked.
  void keepOnly(const Position& p) { only_ = p; }
  // After keepOnly: at p, where the rule's variants are made and tried
  // without drawing or failing (silentRule, silentAttempt), they are made one
  // at a time, and those after a match there are passed over.
  void firstOnly() { firstOnly_ = true; }
  int suffix() const { return suffix_; }  // the counter value drawn for the renamed rules, or -1
  // When the search found nothing: a second search of the same term under the
  // same rules, right after this one, would find nothing either and draw only
  // its suffix (the attempts drew nothing and used no copy that the suffix renames).
  bool repeatsEmpty() const { return done_ && !found_ && quiet_; }
  // So far no attempt used a copy that the suffix renames and no match found
  // is of a rule with a binder: apart from draws made inside the attempts,
  // which the caller counts, what the search gave does not depend on the suffix.
  bool suffixFree() const { return quiet_ && !binderFound_; }
  // The counter values that drawing the suffix took (0 without one).
  long suffixDraws() const { return suffixDraws_; }

 private:
  // A function application, abstraction or meta-variable application of t, in preorder.
  struct Node {
    const Tm* tm;
    int parent;  // -1 at the root
    int child;   // 1-based index in the parent
    int arg0;    // for a function application: the id of the symbol heading its first argument
    int depth;   // the length of its position
  };
  bool at(int node, const Position& p) const;  // whether the node stands at p
  void walk();
  Position positionOf(int node) const;
  void startRule();
  const TermFacts& facts();  // of t, made at the first need
  // Whether the spine index may pass over the positions whose spine differs (RuleSet::Spines).
  bool spinesQuiet(const RuleSet::Spines& sp);
  void spineHits(const RuleSet::Spines& sp);  // adds the positions of the rules with Info::bySpine
  // Whether silentAttempt may be asked of the current rule's left side in t
  // (t clean, apart from the rule's binder names), and with varied, of its
  // variants too (made without drawing); known once per rule.
  bool silentRule(bool varied);
  bool apart(const std::vector<Name>& names);  // none of them a name of t
  // Whether silentAttempt holds of l, the left side of rule i or a variant, at sub.
  bool silentVariant(std::size_t i, const Tm& l, const Tm& sub);

  Tm t_;
  const RuleSet& rules_;
  std::optional<Position> only_;
  int suffix_ = -1;
  long drawsAfterSuffix_ = 0;
  long suffixDraws_ = 0;
  std::vector<Node> nodes_;
  std::vector<int> nonVar_;  // function applications and abstractions
  // The function applications with an indexed head, by symbol id and then
  // in preorder: headOf_[k] is the symbol id of node headNodes_[k].
  std::vector<int> headOf_, headNodes_;
  // The positions where the tree found a rule with RuleSet::Info::inTree,
  // or where a rule with RuleSet::Info::bySpine may be tried: (rule, node)
  // pairs sorted, so each rule's nodes come in preorder.
  std::vector<std::pair<size_t, int>> treeHits_;
  std::vector<int> treeNodes_;  // the nodes of treeHits_
  bool exact_ = false;  // every active rule at every position, as the plain search does
  // In the plain search, an indexed rule skips the positions headed otherwise:
  // the matcher fails there at the root without drawing, and no conversion
  // of the term or of a left side there can nest too deeply.
  bool skipClashes_ = false;
  std::vector<size_t> candidates_;
  size_t cand_ = 0;
  std::span<const int> at_;  // positions of the current rule
  size_t pos_ = 0;
  std::vector<std::pair<Tm, Tm>> variants_;
  size_t variant_ = 0;
  bool firstOnly_ = false;
  // Variants made one at a time (firstOnly): the binders above the position
  // and the left side's free variables, and the next pair of them to rename.
  struct Lazy {
    std::vector<Name> binders, free;
    size_t b = 0, v = 0;
  };
  std::optional<Lazy> lazy_;
  bool moreVariants(NameSupply& ns, const NRule& rule);  // adds the next lazy variant; false when there is none
  int node_ = -1;
  bool done_ = false, found_ = false, quiet_ = true, binderFound_ = false;
  // Quick rules of one shape (RuleSet::Info::shape) fail at the same
  // positions: once the first of them has been tried everywhere, the others
  // are tried only where it did not fail.
  struct Shape {
    bool known = false;
    size_t begin = 0, end = 0;  // those positions, in kept_
  };
  std::vector<Shape> shapes_;  // by shape id, sized at the first rule with one
  std::vector<int> kept_;
  int recording_ = -1;  // the shape whose positions the current rule records
  // Whether the rules' deep ground parts may be compared by hash in t (see quickMatchByShape).
  bool groundOk_ = false;
  std::optional<TermFacts> facts_;
  int silentRule_ = -1;  // for the current rule: -1 not yet known, else bit 1 the left side, bit 2 the variants
  // Scratch of the constructor, kept here so that room holds it too.
  std::vector<std::pair<int, int>> byHead_, pairs_;
  std::vector<int> heads_;
  std::vector<size_t> found_rules_;
  Buffers* room_ = nullptr;
  void swapRoom();  // the vectors exchanged with room_'s
};

struct RedexSearch::Buffers {
  std::vector<Node> nodes;
  std::vector<int> nonVar, headOf, headNodes, treeNodes, kept, heads;
  std::vector<std::pair<size_t, int>> treeHits;
  std::vector<size_t> candidates, foundRules;
  std::vector<std::pair<int, int>> byHead, pairs;
};

}  // namespace drim
