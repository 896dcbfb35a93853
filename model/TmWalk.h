// Generic walks over meta-terms that keep sharing: a node is rebuilt only
// when one of its children changed, otherwise the same node comes back.
#pragma once

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "model/Overloaded.h"
#include "model/Types.h"

namespace drim {

// The arguments of a function or meta-variable application; nullptr for the others.
inline const Tms* argsOf(const TmNode& n) {
  return std::visit(
      overloaded{
          [](const TmFun& x) { return &x.args; },
          [](const TmMeta& x) { return &x.args; },
          [](const auto&) -> const Tms* { return nullptr; },
      },
      n.v);
}

// The name of a variable, symbol, binder or meta-variable; nullptr for FLEX.
inline const Name* nameOf(const TmNode& n) {
  return std::visit(
      overloaded{
          [](const TmV& x) { return &x.name; },
          [](const TmFun& x) { return &x.f; },
          [](const TmAbs& x) { return &x.x; },
          [](const TmMeta& x) { return &x.m; },
          [](const TmFlex&) -> const Name* { return nullptr; },
      },
      n.v);
}

// The default of rebuild: every name stays.
struct KeepName {};

// t with each child u (arguments, body, the sides of FLEX; left to right)
// replaced by f(u), and then its name (of the variable, symbol, binder or
// meta-variable; FLEX has none) replaced by rename(name); t itself when
// nothing changed. Always inlined, and a switch rather than std::visit: the
// walks recurse through here once per level, and a frame of its own would
// double the stack each level takes.
template <class F, class N = KeepName>
[[gnu::always_inline]] inline Tm rebuild(const Tm& t, F&& f, N&& rename = {}) {
  static_assert(std::is_same_v<decltype(TmNode::v), std::variant<TmV, TmFun, TmAbs, TmMeta, TmFlex>>,
                "the cases below follow the order of the constructors");
  auto args = [&](const Tms& as, Tms& out) __attribute__((always_inline)) {
    out.reserve(as.size());
    bool changed = false;
    for (const Tm& a : as) {
      out.push_back(f(a));
      changed = changed || out.back().get() != a.get();
    }
    return changed;
  };
  // The name after the children, when it differs.
  auto newName = [&](const Name& old) __attribute__((always_inline)) -> std::optional<Name> {
    if constexpr (std::is_same_v<std::decay_t<N>, KeepName>) {
      return std::nullopt;
    } else {
      Name x = rename(old);
      if (x == old) return std::nullopt;
      return x;
    }
  };
  switch (t->v.index()) {
    case 0: {
      const TmV& n = std::get<0>(t->v);
      std::optional<Name> x = newName(n.name);
      return x ? mkV(std::move(*x)) : t;
    }
    case 1: {
      const TmFun& n = std::get<1>(t->v);
      Tms out;
      const bool changed = args(n.args, out);
      std::optional<Name> x = newName(n.f);
      if (!changed && !x) return t;
      return mkFun(x ? std::move(*x) : n.f, std::move(out));
    }
    case 2: {
      const TmAbs& n = std::get<2>(t->v);
      Tm body = f(n.body);
      std::optional<Name> x = newName(n.x);
      if (body.get() == n.body.get() && !x) return t;
      return mkAbs(x ? std::move(*x) : n.x, std::move(body));
    }
    case 3: {
      const TmMeta& n = std::get<3>(t->v);
      Tms out;
      const bool changed = args(n.args, out);
      std::optional<Name> x = newName(n.m);
      if (!changed && !x) return t;
      return mkMeta(x ? std::move(*x) : n.m, std::move(out));
    }
    default: {
      const TmFlex& n = std::get<4>(t->v);
      Tm l = f(n.left);
      Tm r = f(n.right);
      if (l.get() == n.left.get() && r.get() == n.right.get()) return t;
      return mkFlex(std::move(l), std::move(r));
    }
  }
}

// rebuild with every name kept.
template <class F>
[[gnu::always_inline]] inline Tm mapChildren(const Tm& t, F&& f) {
  return rebuild(t, f);
}

// Bottom-up map: the children first, then f of the node as mapChildren
// rebuilt it. With `within` (TmNode::Occurs flags) a subterm holding none of
// those constructors is kept as it is, f never seeing it. One frame per
// level and no depth limit: a walk with a limit recurses through mapChildren.
template <class F>
Tm mapTm(const Tm& t, F&& f, unsigned char within = 0) {
  if (within && !(t->occurs & within)) return t;
  return f(mapChildren(t, [&](const Tm& u) { return mapTm(u, f, within); }));
}

// Whether p holds of some subterm of t (t included), tried in preorder from
// the left; iterative, so that depth costs no stack. With `within`, subterms
// holding none of those constructors are passed over.
template <class P>
bool anySubterm(const Tm& t, P&& p, unsigned char within = 0) {
  std::vector<const Tm*> todo{&t};
  while (!todo.empty()) {
    const Tm& u = *todo.back();
    todo.pop_back();
    if (within && !(u->occurs & within)) continue;
    if (p(u)) return true;
    std::visit(
        overloaded{
            [](const TmV&) {},
            [&](const TmAbs& n) { todo.push_back(&n.body); },
            [&](const TmFlex& n) { todo.insert(todo.end(), {&n.right, &n.left}); },
            [&](const auto& n) {  // TmFun, TmMeta
              for (auto it = n.args.rbegin(); it != n.args.rend(); ++it) todo.push_back(&*it);
            },
        },
        u->v);
  }
  return false;
}

}  // namespace drim
