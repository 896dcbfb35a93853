// Interning of meta-terms by their shape hash.
#include "model/TmTable.h"

namespace drim {

namespace {

// The children of a node, left to right: how many, and the i-th.
size_t childCount(const TmNode& n) {
  switch (n.v.index()) {
    case 1: return std::get<TmFun>(n.v).args.size();
    case 2: return 1;
    case 3: return std::get<TmMeta>(n.v).args.size();
    case 4: return 2;
    default: return 0;
  }
}

const Tm& childAt(const TmNode& n, size_t i) {
  switch (n.v.index()) {
    case 1: return std::get<TmFun>(n.v).args[i];
    case 2: return std::get<TmAbs>(n.v).body;
    case 3: return std::get<TmMeta>(n.v).args[i];
    default: return i == 0 ? std::get<TmFlex>(n.v).left : std::get<TmFlex>(n.v).right;
  }
}

bool sameArgs(const Tms& a, const Tms& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].get() != b[i].get()) return false;
  return true;
}

// Equal values, for nodes whose children are interned: the children compared by address.
bool sameNode(const TmNode& a, const TmNode& b) {
  if (a.shape != b.shape || a.v.index() != b.v.index()) return false;
  switch (a.v.index()) {
    case 0:
      return std::get<TmV>(a.v).name == std::get<TmV>(b.v).name;
    case 1: {
      const auto& f = std::get<TmFun>(a.v);
      const auto& g = std::get<TmFun>(b.v);
      return f.f == g.f && sameArgs(f.args, g.args);
    }
    case 2: {
      const auto& x = std::get<TmAbs>(a.v);
      const auto& y = std::get<TmAbs>(b.v);
      return x.x == y.x && x.body.get() == y.body.get();
    }
    case 3: {
      const auto& m = std::get<TmMeta>(a.v);
      const auto& k = std::get<TmMeta>(b.v);
      return m.m == k.m && sameArgs(m.args, k.args);
    }
    default: {
      const auto& x = std::get<TmFlex>(a.v);
      const auto& y = std::get<TmFlex>(b.v);
      return x.left.get() == y.left.get() && x.right.get() == y.right.get();
    }
  }
}

// n with its children replaced by kids (in the order of childrenOf).
Tm withChildren(const Tm& n, Tms kids) {
  switch (n->v.index()) {
    case 1:
      return mkFun(std::get<TmFun>(n->v).f, std::move(kids));
    case 2:
      return mkAbs(std::get<TmAbs>(n->v).x, std::move(kids[0]));
    case 3:
      return mkMeta(std::get<TmMeta>(n->v).m, std::move(kids));
    case 4:
      return mkFlex(std::move(kids[0]), std::move(kids[1]));
    default:
      return n;
  }
}

}  // namespace

bool TmTable::holds(const Tm& t) const {
  if (slots_.empty()) return false;
  const size_t mask = slots_.size() - 1;
  for (size_t k = t->shape & mask; slots_[k]; k = (k + 1) & mask)
    if (slots_[k].get() == t.get()) return true;
  return false;
}

void TmTable::grow() {
  std::vector<Tm> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Tm());
  const size_t mask = slots_.size() - 1;
  for (Tm& n : old) {
    if (!n) continue;
    size_t k = n->shape & mask;
    while (slots_[k]) k = (k + 1) & mask;
    slots_[k] = std::move(n);
  }
}

Tm TmTable::place(Tm n) {
  if ((used_ + 1) * 2 > slots_.size()) grow();
  const size_t mask = slots_.size() - 1;
  size_t k = n->shape & mask;
  for (; slots_[k]; k = (k + 1) & mask)
    if (slots_[k].get() == n.get() || sameNode(*slots_[k], *n)) return slots_[k];
  slots_[k] = n;
  ++used_;
  return n;
}

Tm TmTable::intern(const Tm& t) {
  if (holds(t)) return t;
  // Post-order with two stacks: the nodes being visited with the index of
  // their next child, and the interned children made so far.
  struct Visit {
    const Tm* t;
    size_t next;
    size_t kids;  // how many children it has
  };
  std::vector<Visit> todo;
  std::vector<Tm> made;
  auto open = [&](const Tm* u) { todo.push_back({u, 0, childCount(**u)}); };
  open(&t);
  while (true) {
    Visit& v = todo.back();
    if (v.next < v.kids) {
      const Tm& kid = childAt(**v.t, v.next++);
      if (holds(kid)) made.push_back(kid);
      else open(&kid);
      continue;
    }
    // Its children are the last v.kids of made, in order.
    const size_t first = made.size() - v.kids;
    bool changed = false;
    for (size_t i = 0; i < v.kids; ++i) changed = changed || made[first + i].get() != childAt(**v.t, i).get();
    Tm node = *v.t;
    if (changed) node = withChildren(node, Tms(std::make_move_iterator(made.begin() + static_cast<std::ptrdiff_t>(first)),
                                               std::make_move_iterator(made.end())));
    made.resize(first);
    todo.pop_back();
    Tm placed = place(std::move(node));
    if (todo.empty()) return placed;
    made.push_back(std::move(placed));
  }
}

}  // namespace drim
