// Interning of meta-terms by their shape hash.
#include "model/TmTable.h"

namespace drim {

namespace {

// The children of a node, left to right.
void childrenOf(const TmNode& n, std::vector<const Tm*>& out) {
  out.clear();
  switch (n.v.index()) {
    case 1:
      for (const Tm& a : std::get<TmFun>(n.v).args) out.push_back(&a);
      break;
    case 2:
      out.push_back(&std::get<TmAbs>(n.v).body);
      break;
    case 3:
      for (const Tm& a : std::get<TmMeta>(n.v).args) out.push_back(&a);
      break;
    case 4:
      out.push_back(&std::get<TmFlex>(n.v).left);
      out.push_back(&std::get<TmFlex>(n.v).right);
      break;
    default:
      break;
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
  struct Frame {
    const Tm* t;
    std::vector<const Tm*> kids;
    Tms done;
    bool changed = false;
  };
  std::vector<Frame> stack;
  auto open = [&](const Tm* u) {
    Frame f{u, {}, {}, false};
    childrenOf(**u, f.kids);
    f.done.reserve(f.kids.size());
    stack.push_back(std::move(f));
  };
  open(&t);
  Tm result;
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.done.size() < f.kids.size()) {
      const Tm* kid = f.kids[f.done.size()];
      if (holds(*kid)) {
        f.done.push_back(*kid);
        continue;
      }
      open(kid);
      continue;
    }
    Tm made = place(f.changed ? withChildren(*f.t, std::move(f.done)) : *f.t);
    stack.pop_back();
    if (stack.empty()) {
      result = std::move(made);
      break;
    }
    Frame& parent = stack.back();
    const Tm* orig = parent.kids[parent.done.size()];
    parent.changed = parent.changed || made.get() != orig->get();
    parent.done.push_back(std::move(made));
  }
  return result;
}

}  // namespace drim
