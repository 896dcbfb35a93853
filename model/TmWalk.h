// Generic walks over meta-terms that keep sharing: a node is rebuilt only
// when one of its children changed, otherwise the same node comes back.
#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "model/Overloaded.h"
#include "model/SmallStack.h"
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

// The walks recurse through rebuild once per level: optimised, it is inlined
// into them, as a frame of its own would double the stack a level takes;
// unoptimised, its cases are frames of their own, each holding only its locals.
#ifdef __OPTIMIZE__
#define DRIM_WALK_STEP [[gnu::always_inline]] inline
#else
#define DRIM_WALK_STEP inline
#endif

// The default of rebuild: every name stays.
struct KeepName {};

namespace walkstep {
// The new name of a node, when rename gives another one.
template <class N>
DRIM_WALK_STEP std::optional<Name> newName(N& rename, const Name& old) {
  if constexpr (std::is_same_v<std::decay_t<N>, KeepName>) {
    return std::nullopt;
  } else {
    Name x = rename(old);
    if (x == old) return std::nullopt;
    return x;
  }
}

template <class N>
DRIM_WALK_STEP Tm leaf(const Tm& t, const TmV& n, N& rename) {
  std::optional<Name> x = newName(rename, n.name);
  return x ? mkV(std::move(*x)) : t;
}

// A function or meta-variable application; make builds the new node.
template <class F, class N>
DRIM_WALK_STEP Tm applied(const Tm& t, const Name& name, const Tms& as, F& f, N& rename, Tm (*make)(Name, Tms)) {
  // The new arguments are gathered from the first one that changed: most
  // nodes a walk passes stay as they are.
  Tms out;
  for (size_t i = 0; i < as.size(); ++i) {
    Tm b = f(as[i]);
    if (out.empty() && b.get() == as[i].get()) continue;
    if (out.empty()) {
      out.reserve(as.size());
      out.assign(as.begin(), as.begin() + static_cast<std::ptrdiff_t>(i));
    }
    out.push_back(std::move(b));
  }
  std::optional<Name> x = newName(rename, name);
  if (out.empty() && !x) return t;
  return make(x ? std::move(*x) : name, out.empty() ? as : std::move(out));
}

template <class F, class N>
DRIM_WALK_STEP Tm binder(const Tm& t, const TmAbs& n, F& f, N& rename) {
  Tm body = f(n.body);
  std::optional<Name> x = newName(rename, n.x);
  if (body.get() == n.body.get() && !x) return t;
  return mkAbs(x ? std::move(*x) : n.x, std::move(body));
}

template <class F>
DRIM_WALK_STEP Tm flex(const Tm& t, const TmFlex& n, F& f) {
  Tm l = f(n.left);
  Tm r = f(n.right);
  if (l.get() == n.left.get() && r.get() == n.right.get()) return t;
  return mkFlex(std::move(l), std::move(r));
}
}  // namespace walkstep

// t with each child u (arguments, body, the sides of FLEX; left to right)
// replaced by f(u), and then its name (of the variable, symbol, binder or
// meta-variable; FLEX has none) replaced by rename(name); t itself when
// nothing changed. A switch rather than std::visit, whose dispatch would
// add frames to each level.
template <class F, class N = KeepName>
DRIM_WALK_STEP Tm rebuild(const Tm& t, F&& f, N&& rename = {}) {
  static_assert(std::is_same_v<decltype(TmNode::v), std::variant<TmV, TmFun, TmAbs, TmMeta, TmFlex>>,
                "the cases below follow the order of the constructors");
  switch (t->v.index()) {
    case 0:
      return walkstep::leaf(t, std::get<0>(t->v), rename);
    case 1: {
      const TmFun& n = std::get<1>(t->v);
      return walkstep::applied(t, n.f, n.args, f, rename, mkFun);
    }
    case 2:
      return walkstep::binder(t, std::get<2>(t->v), f, rename);
    case 3: {
      const TmMeta& n = std::get<3>(t->v);
      return walkstep::applied(t, n.m, n.args, f, rename, mkMeta);
    }
    default:
      return walkstep::flex(t, std::get<4>(t->v), f);
  }
}

// rebuild with every name kept.
template <class F>
DRIM_WALK_STEP Tm mapChildren(const Tm& t, F&& f) {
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
  SmallStack<const Tm*> todo{&t};
  while (!todo.empty()) {
    const Tm& u = *todo.back();
    todo.pop_back();
    if (within && !(u->occurs & within)) continue;
    if (p(u)) return true;
    std::visit(
        overloaded{
            [](const TmV&) {},
            [&](const TmAbs& n) { todo.push_back(&n.body); },
            [&](const TmFlex& n) {
              todo.push_back(&n.right);
              todo.push_back(&n.left);
            },
            [&](const auto& n) {  // TmFun, TmMeta
              for (auto it = n.args.rbegin(); it != n.args.rend(); ++it) todo.push_back(&*it);
            },
        },
        u->v);
  }
  return false;
}

}  // namespace drim
