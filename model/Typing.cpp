// Meta-variable typing: signature look-up and inference from argument positions.
#include "model/Typing.h"

#include <algorithm>

#include "model/PrintTy.h"
#include "model/TmWalk.h"

namespace drim {

namespace {
[[noreturn]] void flexError(const char* op) {
  throw Error(std::string(op) + ": a postponed flex-flex pair has no type");
}
}  // namespace

// emplace leaves an existing key alone, so the first declaration of a repeated name keeps its
// index, which matches the front-to-back search of the plain Sig lookup.
IndexedSig::IndexedSig(Sig sig) : sig_(std::move(sig)) {
  first_.reserve(sig_.size());
  for (std::size_t i = 0; i < sig_.size(); ++i) first_.emplace(sig_[i].name, i);
}

// The first declaration of the name wins. An undeclared name yields the shared Unknown type and
// does not throw.
Ty lookupSig(const Name& name, const Sig& sig) {
  for (const Decl& d : sig)
    if (d.name == name) return d.type;
  return mkUnknown();
}

Ty lookupSig(const Name& name, const IndexedSig& sig) {
  const Decl* d = sig.find(name);
  return d ? d->type : mkUnknown();
}


int arity(const Name& name, const Sig& sig) { return static_cast<int>(src(lookupSig(name, sig)).size()); }

Ty argTyAt(const Name& f, int i, const Sig& sig) { return argTyOf(f, i, lookupSig(f, sig)); }

// The position i counts from 1. Outside 1..n the error says whether f is undeclared (its type is
// TyUnknown) or declared with too few argument types. For example, with f declared with 2 argument
// types, i = 3 throws "argument 3 of f has no type, as f is declared with 2 argument types: …".
Ty argTyOf(const Name& f, int i, const Ty& fty) {
  Tys as = src(fty);
  if (i >= 1 && static_cast<size_t>(i) <= as.size()) return as[static_cast<size_t>(i - 1)];
  std::string why = std::holds_alternative<TyUnknown>(fty->v)
                        ? f + " is not declared"
                        : f + " is declared with " + std::to_string(as.size()) +
                              (as.size() == 1 ? " argument type: " : " argument types: ") + showTy(fty);
  throw Error("index error: argument " + std::to_string(i) + " of " + f + " has no type, as " + why);
}

// Returns the first rule with this label and throws when no rule has it.
NRule pickNRule(const Name& label, const NRules& rs) {
  for (const NRule& r : rs)
    if (r.label == label) return r;
  throw Error("pickNRule: no rule is labelled " + label);
}

// True when some subterm applies meta-variable m, whatever its arguments. Meeting a flex pair
// throws.
bool occur(const Name& m, const Tm& t) {
  return anySubterm(t, [&](const Tm& u) {
    if (std::holds_alternative<TmFlex>(u->v)) flexError("occur");
    const auto* n = std::get_if<TmMeta>(&u->v);
    return n && n->m == m;
  });
}

// Gives 1-based indices: m occurring in ts[0] and ts[2] gives {1, 3}.
std::vector<int> whichOccur(const Name& m, const Tms& ts) {
  std::vector<int> out;
  for (size_t i = 0; i < ts.size(); ++i)
    if (occur(m, ts[i])) out.push_back(static_cast<int>(i + 1));
  return out;
}

// Peels binders in a loop rather than by recursion. x :. y :. m :$ [V y] is true, and so is m :$
// [], bare or under binders.
bool occurMvar(const Name& m, const Tm& t) {
  const Tm* cur = &t;
  while (true) {
    if (const auto* mv = std::get_if<TmMeta>(&(*cur)->v)) return mv->args.empty() && mv->m == m;
    const auto* a = std::get_if<TmAbs>(&(*cur)->v);
    if (!a) return false;
    // x.M[x] is the eta-expanded form of M under its own binder.
    if (const auto* mv = std::get_if<TmMeta>(&a->body->v)) {
      // A one-argument body whose argument is a variable settles the answer here, even when the
      // names differ.
      if (mv->args.size() == 1)
        if (const auto* y = std::get_if<TmV>(&mv->args[0]->v))
          return mv->m == m && y->name == a->x;
    }
    cur = &a->body;
  }
}

namespace {
// The context c is the function and 1-based argument position that t fills, and binders pass it
// through unchanged. Each meta-variable gets the declared type of that position, or Unknown when
// there is none, and its own arguments are walked with no context. Duplicates are kept in walk
// order.
template <class S>
void collectInto(const S& sig, const ArgCtx& c, const Tm& t, Sig& out) {
  std::visit(
      overloaded{
          [](const TmV&) {},
          [&](const TmFun& n) {
            for (size_t i = 0; i < n.args.size(); ++i)
              collectInto(sig, ArgCtx{{n.f, static_cast<int>(i + 1)}}, n.args[i], out);
          },
          [&](const TmAbs& n) { collectInto(sig, c, n.body, out); },
          [&](const TmMeta& n) {
            out.push_back(Decl{n.m, c ? argTyOf(c->first, c->second, lookupSig(c->first, sig)) : mkUnknown()});
            for (const Tm& a : n.args) collectInto(sig, std::nullopt, a, out);
          },
          [](const TmFlex&) { flexError("collect"); },
      },
      t->v);
}
}  // namespace

Sig collect(const Sig& sig, const ArgCtx& c, const Tm& t) {
  Sig out;
  collectInto(sig, c, t, out);
  return out;
}

Sig mvarSigTm(const Sig& sig, const Tm& t) { return collect(sig, std::nullopt, t); }

Sig mvarSigTm(const IndexedSig& sig, const Tm& t) {
  Sig out;
  collectInto(sig, std::nullopt, t, out);
  return out;
}

// Reads left-hand sides only. Only decls equal in both name and type are merged, so one name seen
// with two types stays twice.
Sig mvarSigNRule(const Sig& sig, const NRules& rs) {
  Sig out;
  for (const NRule& r : rs)
    for (Decl& d : collect(sig, std::nullopt, r.rule.lhs))
      if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(std::move(d));
  return out;
}

// Only a function application is searched. If one of its arguments is m itself, that position's
// declared type is the answer. Meta, abstraction and variable heads give Unknown without looking
// inside.
Ty inferMvarIn(const Name& m, const Sig& sig, const Tm& t) {
  const auto* f = std::get_if<TmFun>(&t->v);
  if (!f) {
    if (std::holds_alternative<TmFlex>(t->v)) flexError("inferMvarIn");
    return mkUnknown();
  }
  for (size_t i = 0; i < f->args.size(); ++i)
    if (occurMvar(m, f->args[i])) return argTyAt(f->f, static_cast<int>(i + 1), sig);
  // The first known type wins; later arguments are not looked at.
  for (const Tm& a : f->args) {
    Ty ty = inferMvarIn(m, sig, a);
    if (!std::holds_alternative<TyUnknown>(ty->v)) return ty;
  }
  return mkUnknown();
}

// Each rule's left side is tried before its right side, and the first known type across the rules
// wins.
Ty inferMvar(const Name& m, const NRules& rs, const Sig& sig) {
  for (const NRule& r : rs) {
    Ty ty = inferMvarIn(m, sig, r.rule.lhs);
    if (std::holds_alternative<TyUnknown>(ty->v)) ty = inferMvarIn(m, sig, r.rule.rhs);
    if (!std::holds_alternative<TyUnknown>(ty->v)) return ty;
  }
  return mkUnknown();
}

namespace {
// Gives the target type of a function head from fsig or a meta head from msig. An abstraction
// gives Unknown, and a variable or flex pair throws.
template <class S>
Ty headType(const Tm& t, const S& fsig, const Sig& msig) {
  if (const auto* f = std::get_if<TmFun>(&t->v)) return tgt(lookupSig(f->f, fsig));
  if (const auto* m = std::get_if<TmMeta>(&t->v)) return tgt(lookupSig(m->m, msig));
  if (std::holds_alternative<TmAbs>(t->v)) return mkUnknown();
  throw Error("typeOfTm: only applications and abstractions have a head type");
}
}  // namespace

Ty typeOfTm(const Tm& t, const Sig& fsig, const Sig& msig) { return headType(t, fsig, msig); }
Ty typeOfTm(const Tm& t, const IndexedSig& fsig, const Sig& msig) { return headType(t, fsig, msig); }

}  // namespace drim
