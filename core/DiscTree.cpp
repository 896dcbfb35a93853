// The discrimination tree of left sides.
//
// Both walks pair the arguments of two equal symbols up to the shorter list,
// as the unifier and the matcher do: a left side's arguments past the
// term's count meet "anything", the term's past the left side's are not read.
#include "core/DiscTree.h"

#include <algorithm>

namespace drim {

int DiscTree::child(int node, const Key& k) {
  Node& n = nodes_[static_cast<size_t>(node)];
  int* slot = k.kind == Kind::Star ? &n.star : k.kind == Kind::Lam ? &n.lam : nullptr;
  std::vector<std::pair<int, int>>* bySym = nullptr;
  if (slot) {
    if (*slot >= 0) return *slot;
  } else {
    bySym = &symbolEdges_[edgeKey(node, k.sym)];
    for (const auto& [arity, c] : *bySym)
      if (arity == k.arity) return c;
  }
  const int c = static_cast<int>(nodes_.size());
  if (slot) *slot = c;
  else bySym->emplace_back(k.arity, c);
  nodes_[static_cast<size_t>(node)].edges.emplace_back(k, c);  // n may have moved
  nodes_.emplace_back();
  return c;
}

const std::vector<std::pair<int, int>>* DiscTree::bySymbol(int node, int s) const {
  if (s < 0) return nullptr;
  auto it = symbolEdges_.find(edgeKey(node, s));
  return it == symbolEdges_.end() ? nullptr : &it->second;
}

void DiscTree::add(std::size_t rule, const Tm& lhs) {
  int node = 0;
  int keys = 0;
  std::vector<const TmNode*> todo{lhs.get()};
  while (!todo.empty()) {
    const TmNode* u = todo.back();
    todo.pop_back();
    Key k{Kind::Star, -1, 0};
    if (keys < kMaxKeys) {
      if (const auto* f = std::get_if<TmFun>(&u->v)) {
        auto [it, fresh] = symbols_.emplace(f->f, static_cast<int>(symbols_.size()));
        k = Key{Kind::Sym, it->second, static_cast<int>(f->args.size())};
        for (size_t i = f->args.size(); i-- > 0;) todo.push_back(f->args[i].get());
        ++keys;
      } else if (const auto* a = std::get_if<TmAbs>(&u->v)) {
        k = Key{Kind::Lam, -1, 0};
        todo.push_back(a->body.get());
        ++keys;
      }
    }
    node = child(node, k);
  }
  nodes_[static_cast<size_t>(node)].rules.push_back(rule);
}

int DiscTree::symbolOf(const Name& f) const {
  auto it = symbols_.find(f);
  return it == symbols_.end() ? -1 : it->second;
}

void DiscTree::skip(int node, int parts, std::vector<int>& out) const {
  if (parts == 0) {
    out.push_back(node);
    return;
  }
  for (const auto& [k, c] : nodes_[static_cast<size_t>(node)].edges)
    skip(c, parts - 1 + (k.kind == Kind::Sym ? k.arity : k.kind == Kind::Lam ? 1 : 0), out);
}

void DiscTree::all(int node, std::vector<std::size_t>& out) const {
  const Node& n = nodes_[static_cast<size_t>(node)];
  out.insert(out.end(), n.rules.begin(), n.rules.end());
  for (const auto& e : n.edges) all(e.second, out);
}

namespace {
// Pushes the arguments of f paired with a left side's arity parts, the first on top.
void pushArgs(std::vector<const TmNode*>& todo, const TmFun& f, int arity) {
  for (size_t i = static_cast<size_t>(arity); i-- > 0;) todo.push_back(i < f.args.size() ? f.args[i].get() : nullptr);
}
}  // namespace

void DiscTree::walk(int node, Stack& todo, std::vector<std::size_t>& out, bool unifying) const {
  const Node& n = nodes_[static_cast<size_t>(node)];
  if (todo.empty()) {
    out.insert(out.end(), n.rules.begin(), n.rules.end());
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
    std::vector<int> next;
    skip(node, 1, next);
    for (int k : next) walk(k, todo, out, unifying);
  } else {
    const size_t depth = todo.size();
    if (n.star >= 0) {
      // Matching, a meta-variable against an abstraction leaves the match to
      // the matcher, whatever comes after it.
      if (!unifying && a) all(n.star, out);
      else walk(n.star, todo, out, unifying);
    }
    if (unifying && a && n.lam >= 0) {
      todo.push_back(a->body.get());
      walk(n.lam, todo, out, unifying);
      todo.resize(depth);
    }
    if (const auto* cs = f ? bySymbol(node, symbolOf(f->f)) : nullptr)
      for (const auto& [arity, c] : *cs) {
        pushArgs(todo, *f, arity);
        walk(c, todo, out, unifying);
        todo.resize(depth);
      }
  }
  todo.push_back(q);
}

void DiscTree::unifiable(const Tm& t, std::vector<std::size_t>& out) const {
  Stack todo{t.get()};
  walk(0, todo, out, true);
}

void DiscTree::matching(const Tm& t, std::vector<std::size_t>& out) const {
  Stack todo{t.get()};
  walk(0, todo, out, false);
}

}  // namespace drim
