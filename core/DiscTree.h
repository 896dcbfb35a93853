// A discrimination tree over left sides, read in preorder, that finds the
// rules whose left side could meet a term without a clash of symbols.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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
  struct Key {
    Kind kind;
    int sym;    // for Sym: the symbol's id
    int arity;  // for Sym
    bool operator==(const Key&) const = default;
  };
  struct Node {
    std::vector<std::pair<Key, int>> edges;  // to child nodes
    int star = -1, lam = -1;                 // the children by a wildcard and by an abstraction
    std::vector<std::size_t> rules;          // whose keys end here
  };
  // The children of node by symbol s: (argument count, child) pairs.
  const std::vector<std::pair<int, int>>* bySymbol(int node, int s) const;
  static std::uint64_t edgeKey(int node, int s) {
    return (static_cast<std::uint64_t>(static_cast<unsigned>(node)) << 32) | static_cast<unsigned>(s);
  }
  using Stack = std::vector<const TmNode*>;  // what is left of the term to read; nullptr: anything

  int child(int node, const Key& k);
  // The nodes reached from node by reading one whole left-side part.
  void skip(int node, int parts, std::vector<int>& out) const;
  void all(int node, std::vector<std::size_t>& out) const;  // every rule below node
  int symbolOf(const Name& f) const;
  // The rules below node whose rest meets what is left of the term: unifying or matching.
  void walk(int node, Stack& todo, std::vector<std::size_t>& out, bool unifying) const;

  std::vector<Node> nodes_{Node{}};
  std::unordered_map<std::string, int> symbols_;
  std::unordered_map<std::uint64_t, std::vector<std::pair<int, int>>> symbolEdges_;  // by edgeKey
};

}  // namespace drim
