// The discrimination tree of left sides.
//
// Both walks pair the arguments of two equal symbols up to the shorter list,
// as the unifier and the matcher do: a left side's arguments past the
// term's count meet "anything", the term's past the left side's are not read.
#include "core/DiscTree.h"

#include <algorithm>

#include "model/Mix.h"

namespace drim {

// Linear probing over a power-of-two table. slotFor keeps at most half the slots used, so a probe
// always reaches the key or an empty slot and the loop ends.
const DiscTree::SymbolSlot* DiscTree::findSlot(std::uint64_t key) const {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = mixBits(key) & mask;; i = (i + 1) & mask) {
    if (slots_[i].key == key) return &slots_[i];
    if (slots_[i].key == kEmpty) return nullptr;
  }
}

DiscTree::SymbolSlot& DiscTree::slotFor(std::uint64_t key) {
  // Grows before the insert that would pass half full. With 16 slots and 8 used, the ninth key
  // gives 2*9 = 18 > 16, so the table becomes 32. Every old key is probed again under the new
  // mask.
  if (2 * (used_ + 1) > slots_.size()) {
    std::vector<SymbolSlot> old(std::max<size_t>(16, 2 * slots_.size()));
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const SymbolSlot& e : old) {
      if (e.key == kEmpty) continue;
      size_t i = mixBits(e.key) & mask;
      while (slots_[i].key != kEmpty) i = (i + 1) & mask;
      slots_[i] = e;
    }
  }
  // Finds the key or the empty slot where it goes; only a newly taken slot counts toward used_.
  const size_t mask = slots_.size() - 1;
  size_t i = mixBits(key) & mask;
  while (slots_[i].key != key && slots_[i].key != kEmpty) i = (i + 1) & mask;
  if (slots_[i].key == kEmpty) {
    slots_[i].key = key;
    ++used_;
  }
  return slots_[i];
}

// A negative symbol is one no left side holds (symbolOf gives -1), so no edge can carry it.
int DiscTree::firstBySymbol(int node, int s) const {
  if (s < 0) return -1;
  const SymbolSlot* slot = findSlot(edgeKey(node, s));
  return slot ? slot->first : -1;
}

// Returns node's child under k, making it if absent. Star and Lam have one child per node. A
// node's edges of one symbol share a chain through the slot and differ only in arity, so F/2 and
// F/3 are two edges of one chain.
int DiscTree::child(int node, const Key& k) {
  SymbolSlot* slot = nullptr;
  if (k.kind() == Kind::Star || k.kind() == Kind::Lam) {
    const int c = k.kind() == Kind::Star ? nodes_[static_cast<size_t>(node)].star : nodes_[static_cast<size_t>(node)].lam;
    if (c >= 0) return c;
  } else {
    slot = &slotFor(edgeKey(node, k.sym));
    for (int e = slot->first; e >= 0; e = edges_[static_cast<size_t>(e)].nextSym)
      if (edges_[static_cast<size_t>(e)].key.arity == k.arity) return edges_[static_cast<size_t>(e)].child;
  }
  // slot stays valid, since only nodes_ and edges_ grow. The node reference is taken after
  // emplace_back, which may move nodes_.
  const int c = static_cast<int>(nodes_.size());
  const int e = static_cast<int>(edges_.size());
  nodes_.emplace_back();
  edges_.push_back(Edge{k, c});
  Node& n = nodes_[static_cast<size_t>(node)];
  if (k.kind() == Kind::Star) n.star = c;
  else if (k.kind() == Kind::Lam) n.lam = c;
  else {
    if (slot->last >= 0) edges_[static_cast<size_t>(slot->last)].nextSym = e;
    else slot->first = e;
    slot->last = e;
  }
  // Every edge, of any kind, is also on the node's own list in order of making, which skip and all
  // follow.
  if (n.last >= 0) edges_[static_cast<size_t>(n.last)].next = e;
  else n.first = e;
  n.last = e;
  return c;
}

int DiscTree::find(int node, const Key& k) const {
  const Node& n = nodes_[static_cast<size_t>(node)];
  if (k.kind() == Kind::Star) return n.star;
  if (k.kind() == Kind::Lam) return n.lam;
  for (int e = firstBySymbol(node, k.sym); e >= 0; e = edges_[static_cast<size_t>(e)].nextSym)
    if (edges_[static_cast<size_t>(e)].key.arity == k.arity) return edges_[static_cast<size_t>(e)].child;
  return -1;
}

// A tail stands for a chain of single-child nodes. A real child is made for its first key, and the
// rest of the tail and the rules move down to it: a 3-key tail at 10 leaves a child whose tail is
// at 11, of length 2.
void DiscTree::split(int node) {
  Node& n = nodes_[static_cast<size_t>(node)];
  const int from = n.tail, len = n.tailLen, rules = n.rules, lastRule = n.lastRule;
  n.tail = n.tailLen = 0;
  n.rules = n.lastRule = -1;
  const int c = child(node, tailKeys_[static_cast<size_t>(from)]);  // n may have moved
  Node& d = nodes_[static_cast<size_t>(c)];
  d.tail = from + 1;
  d.tailLen = len - 1;
  d.rules = rules;
  d.lastRule = lastRule;
}

// Flattens the left side into preorder keys, pushing arguments last first so the first is read
// first. Past kMaxKeys, each pending subterm becomes one Star, so the keys still cover the whole
// term.
void DiscTree::add(std::size_t rule, const Tm& lhs) {
  std::vector<Key> keys;
  std::vector<const TmNode*> todo{lhs.get()};
  while (!todo.empty()) {
    const TmNode* u = todo.back();
    todo.pop_back();
    Key k{Key::kStar};
    if (keys.size() < static_cast<size_t>(kMaxKeys)) {
      if (const auto* f = std::get_if<TmFun>(&u->v)) {
        auto [it, fresh] = symbols_.emplace(f->f, static_cast<int>(symbols_.size()));
        k = Key{it->second, static_cast<int>(f->args.size())};
        for (size_t i = f->args.size(); i-- > 0;) todo.push_back(f->args[i].get());
      } else if (const auto* a = std::get_if<TmAbs>(&u->v)) {
        k = Key{Key::kLam};
        todo.push_back(a->body.get());
      }
    }
    keys.push_back(k);
  }
  // Follows the existing path, splitting any tail met on the way, since the new keys leave the
  // path below it. Where the path ends, the remaining keys become the new node's tail.
  int node = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (nodes_[static_cast<size_t>(node)].tailLen > 0) split(node);
    const int next = find(node, keys[i]);
    if (next >= 0) {
      node = next;
      continue;
    }
    node = child(node, keys[i]);
    Node& n = nodes_[static_cast<size_t>(node)];
    n.tail = static_cast<int>(tailKeys_.size());
    n.tailLen = static_cast<int>(keys.size() - i - 1);
    tailKeys_.insert(tailKeys_.end(), keys.begin() + static_cast<std::ptrdiff_t>(i + 1), keys.end());
    break;
  }
  // Rules at a node keep the order they were added, which rulesAt returns.
  Node& n = nodes_[static_cast<size_t>(node)];
  const int link = static_cast<int>(rules_.size());
  rules_.push_back(RuleLink{rule, -1});
  if (n.lastRule >= 0) rules_[static_cast<size_t>(n.lastRule)].next = link;
  else n.rules = link;
  n.lastRule = link;
}

void DiscTree::rulesAt(int node, std::vector<std::size_t>& out) const {
  for (int r = nodes_[static_cast<size_t>(node)].rules; r >= 0; r = rules_[static_cast<size_t>(r)].next)
    out.push_back(rules_[static_cast<size_t>(r)].rule);
}

// Caches the last name looked up, so a symbol repeated along the walk costs one comparison.
int DiscTree::symbolOf(const Name& f, LastSymbol& last) const {
  if (!last.known || last.name != f) {
    last.name = f;
    last.id = symbolOf(f);
    last.known = true;
  }
  return last.id;
}

int DiscTree::symbolOf(const Name& f) const {
  auto it = symbols_.find(f);
  return it == symbols_.end() ? -1 : it->second;
}

// Collects the places reached after reading `parts` whole subterms of left-side keys. Each is
// paired with the number of tail keys read there, 0 at a real node.
void DiscTree::skip(int node, int parts, std::vector<std::pair<int, int>>& out) const {
  if (parts == 0) {
    out.emplace_back(node, 0);
    return;
  }
  if (const Node& n = nodes_[static_cast<size_t>(node)]; n.tailLen > 0) {
    // A left side's keys read a whole term: the tail holds the part.
    int k = 0;
    for (; parts > 0; ++k) {
      const Key& key = tailKeys_[static_cast<size_t>(n.tail + k)];
      parts = partsAfter(parts, key);
    }
    out.emplace_back(node, k);
    return;
  }
  for (int e = nodes_[static_cast<size_t>(node)].first; e >= 0; e = edges_[static_cast<size_t>(e)].next) {
    const Edge& d = edges_[static_cast<size_t>(e)];
    skip(d.child, partsAfter(parts, d.key), out);
  }
}

void DiscTree::all(int node, std::vector<std::size_t>& out) const {
  rulesAt(node, out);
  for (int e = nodes_[static_cast<size_t>(node)].first; e >= 0; e = edges_[static_cast<size_t>(e)].next)
    all(edges_[static_cast<size_t>(e)].child, out);
}

namespace {
// Pushes the arguments of f paired with a left side's arity parts, the first on top.
template <class Stack>
void pushArgs(Stack& todo, const TmFun& f, int arity) {
  // Arguments past the term's count are pushed as null, which both walks take as anything.
  for (size_t i = static_cast<size_t>(arity); i-- > 0;) todo.push_back(i < f.args.size() ? f.args[i].get() : nullptr);
}
}  // namespace

// The tail read as the path of nodes it stands for: the same cases as walk,
// each with one way on at most.
void DiscTree::walkTail(int node, std::size_t k, const Stack& todo, std::vector<std::size_t>& out, bool unifying,
                        LastSymbol& last) const {
  const Node& n = nodes_[static_cast<size_t>(node)];
  const Key* keys = tailKeys_.data() + n.tail;
  // Works on a copy, so the caller's stack stays intact for its other branches.
  Stack st = todo;
  while (!st.empty()) {
    const TmNode* q = st.back();
    st.pop_back();
    const auto* f = q ? std::get_if<TmFun>(&q->v) : nullptr;
    const auto* a = q ? std::get_if<TmAbs>(&q->v) : nullptr;
    if (unifying ? !f && !a : !q) {
      for (int parts = 1; parts > 0; ++k) parts = partsAfter(parts, keys[k]);
      continue;
    }
    const Key& key = keys[k++];
    if (key.kind() == Kind::Star) {
      // A tail has its rules only at its end, so leaving the loop reports them all.
      if (!unifying && a) break;  // all the rules below: those at the end
    } else if (key.kind() == Kind::Lam) {
      // A Lam key is passed only when unifying against an abstraction, whose body is read next.
      if (!(unifying && a)) return;
      st.push_back(a->body.get());
    } else {
      // Only the symbol must agree; pushArgs pairs the differing arities.
      if (!f || symbolOf(f->f, last) != key.sym) return;
      pushArgs(st, *f, key.arity);
    }
  }
  rulesAt(node, out);
}

void DiscTree::walk(int node, Stack& todo, std::vector<std::size_t>& out, bool unifying, LastSymbol& last) const {
  const Node& n = nodes_[static_cast<size_t>(node)];
  if (n.tailLen > 0) return walkTail(node, 0, todo, out, unifying, last);
  if (todo.empty()) {
    rulesAt(node, out);
    return;
  }
  const TmNode* q = todo.back();
  todo.pop_back();
  const auto* f = q ? std::get_if<TmFun>(&q->v) : nullptr;
  const auto* a = q ? std::get_if<TmAbs>(&q->v) : nullptr;
  // Unifying, anything of the term but a symbol or an abstraction meets every
  // part of a left side; matching, a meta-variable or variable of the term
  // meets only a meta-variable.
  if (unifying ? !f && !a : !q) {
    // A landing place inside a tail goes on from the keys already read.
    std::vector<std::pair<int, int>> next;
    skip(node, 1, next);
    for (const auto& [k, read] : next) {
      if (read > 0) walkTail(k, static_cast<size_t>(read), todo, out, unifying, last);
      else walk(k, todo, out, unifying, last);
    }
  } else {
    const size_t depth = todo.size();
    // A Star child reads the term's whole part as a meta-variable, without its arguments.
    if (n.star >= 0) {
      // Matching, a meta-variable against an abstraction leaves the match to
      // the matcher, whatever comes after it.
      if (!unifying && a) all(n.star, out);
      else walk(n.star, todo, out, unifying, last);
    }
    if (unifying && a && n.lam >= 0) {
      todo.push_back(a->body.get());
      walk(n.lam, todo, out, unifying, last);
      todo.resize(depth);
    }
    for (int e = f ? firstBySymbol(node, symbolOf(f->f, last)) : -1; e >= 0; e = edges_[static_cast<size_t>(e)].nextSym) {
      const Edge& d = edges_[static_cast<size_t>(e)];
      pushArgs(todo, *f, d.key.arity);
      walk(d.child, todo, out, unifying, last);
      todo.resize(depth);
    }
  }
  // Undoes the pop for the caller.
  todo.push_back(q);
}

// Starts at the root with a fresh symbol cache; out is appended to, not cleared.
void DiscTree::unifiable(const Tm& t, std::vector<std::size_t>& out) const {
  Stack todo{t.get()};
  LastSymbol last;
  walk(0, todo, out, true, last);
}

void DiscTree::matching(const Tm& t, std::vector<std::size_t>& out) const {
  Stack todo{t.get()};
  LastSymbol last;
  walk(0, todo, out, false, last);
}

}  // namespace drim
