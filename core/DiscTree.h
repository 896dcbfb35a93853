// A discrimination tree over left sides, read in preorder, that finds the
// rules whose left side could meet a term without a clash of symbols.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/SmallStack.h"
#include "model/Types.h"

namespace drim {

// DiscTree = a trie of left sides, each read in preorder as a string of keys:
//   a function symbol with its argument count, an abstraction (then its
//   body), or a wildcard for anything else (a meta-variable application, an
//   object variable, and every part after the first kMaxKeys keys).
// The walks with a term go down the trie and the term together, so that a
// rule shows up only where no pair of its rigid keys clashes with the term.
class DiscTree {
 public:
  // Keys read per left side; the rest of it is wildcards, which keeps the
  // trie and the walks shallow on deep left sides.
  static constexpr int kMaxKeys = 48;

  void add(std::size_t rule, const Tm& lhs);

  // Appends the rules (perhaps more than once) whose left side meets t with
  // no clash that the unifier fails at: two different function symbols, or
  // an abstraction against a function symbol, on a path of function symbols
  // and abstractions from the root of both.
  void unifiable(const Tm& t, std::vector<std::size_t>& out) const;

  // For left sides that are linear first-order patterns: appends the rules
  // (perhaps more than once) whose left side quickMatch does not fail on at
  // t: no different function symbols met, arguments paired up to the shorter
  // list, before a meta-variable meets an abstraction of t in preorder.
  void matching(const Tm& t, std::vector<std::size_t>& out) const;

 private:
  enum class Kind : unsigned char { Star, Lam, Sym };
  // Two words: the kind is told by sym, a symbol's id or one of two marks.
  struct Key {
    static constexpr int kStar = -1, kLam = -2;
    int sym;        // the symbol's id, kStar or kLam
    int arity = 0;  // for a symbol
    Kind kind() const { return sym >= 0 ? Kind::Sym : sym == kLam ? Kind::Lam : Kind::Star; }
    bool operator==(const Key&) const = default;
  };
  // The parts left to read after key k: it reads one and opens its own.
  static int partsAfter(int parts, const Key& k) {
    return parts - 1 + (k.kind() == Kind::Sym ? k.arity : k.kind() == Kind::Lam ? 1 : 0);
  }
  // Flat arrays linked by index: a large rule set makes millions of nodes,
  // and a few words each keep it small. A path that one rule alone takes is
  // not made node by node: its first node holds the rest of the keys (its
  // tail), and is split only when another rule's keys go the same way.
  struct Edge {
    Key key;
    int child;
    int next = -1;     // the node's next edge, in the order made
    int nextSym = -1;  // the node's next edge by the same symbol
  };
  struct Node {
    int star = -1, lam = -1;     // the children by a wildcard and by an abstraction
    int first = -1, last = -1;   // edges to the children, in the order made
    int rules = -1, lastRule = -1;  // into rules_: whose keys end here (at the end of the tail)
    int tail = 0, tailLen = 0;      // the tail's keys: tailKeys_[tail, tail + tailLen)
  };
  struct RuleLink {
    std::size_t rule;
    int next;
  };
  // The edges of a node by one symbol, found by (node, symbol): open
  // addressing, no allocation per entry.
  struct SymbolSlot {
    std::uint64_t key = kEmpty;
    int first = -1, last = -1;  // the chain of edges by nextSym
  };
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static std::uint64_t edgeKey(int node, int s) {
    return (static_cast<std::uint64_t>(static_cast<unsigned>(node)) << 32) | static_cast<unsigned>(s);
  }
  const SymbolSlot* findSlot(std::uint64_t key) const;
  SymbolSlot& slotFor(std::uint64_t key);  // inserts
  int firstBySymbol(int node, int s) const;  // the first edge, or -1
  using Stack = SmallStack<const TmNode*>;  // what is left of the term to read; nullptr: anything

  int child(int node, const Key& k);  // made when missing
  int find(int node, const Key& k) const;  // -1 when missing
  void split(int node);  // the tail's first key made a node of its own
  // The last symbol a walk looked up: a term's symbols come again and again
  // (a tower of one symbol, a symbol in every argument), and comparing the
  // name costs less than hashing it.
  struct LastSymbol {
    std::string_view name;
    int id = -1;
    bool known = false;
  };
  int symbolOf(const Name& f, LastSymbol& last) const;
  // walk at the k-th key of node's tail.
  void walkTail(int node, std::size_t k, const Stack& todo, std::vector<std::size_t>& out, bool unifying,
                LastSymbol& last) const;
  // The places reached from node by reading one whole left-side part: a
  // node and how many keys of its tail are read.
  void skip(int node, int parts, std::vector<std::pair<int, int>>& out) const;
  void all(int node, std::vector<std::size_t>& out) const;  // every rule below node
  void rulesAt(int node, std::vector<std::size_t>& out) const;
  int symbolOf(const Name& f) const;
  // The rules below node whose rest meets what is left of the term: unifying or matching.
  void walk(int node, Stack& todo, std::vector<std::size_t>& out, bool unifying, LastSymbol& last) const;

  std::vector<Node> nodes_{Node{}};
  std::vector<Edge> edges_;
  std::vector<RuleLink> rules_;
  std::vector<Key> tailKeys_;
  std::unordered_map<std::string, int> symbols_;
  std::vector<SymbolSlot> slots_;  // a power of two long, at most half full
  std::size_t used_ = 0;
};

}  // namespace drim
