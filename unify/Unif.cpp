// Higher-order pattern unification and matching.
//
// The engine keeps the substitution and the binder context oldest first, so
// that a new binding or binder is a push at the back; "newest first" in the
// algorithms reads them from the back. The public steps convert at their edges.
#include "unify/Unif.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "model/CtorText.h"
#include "model/Depth.h"
#include "model/Overloaded.h"
#include "unify/LambdaWalk.h"

namespace drim {

namespace {

void checkLevel(int d) {
  if (d > kMaxUnifierDepth) unifierTooDeep(kMaxUnifierDepth);
}

using Th = LSubst;       // oldest first
using Ctx = BinderCtx;   // oldest first

template <class T>
std::vector<T> reversed(const std::vector<T>& xs) { return std::vector<T>(xs.rbegin(), xs.rend()); }

Th withBinding(Th th, const Name& n, const Term& v) {
  th.emplace_back(n, v);
  return th;
}

bool isConstHead(const Term& t) { return std::holds_alternative<TermC>(strip(t).first->v); }

// Calls f on the name of every variable and binder of the terms; with
// kOnce, each shared node is walked once (worth it on large shared terms,
// a cost on the small trees of most calls).
template <bool kOnce, class F>
void eachName(std::vector<const TermNode*> todo, F&& f) {
  std::unordered_set<const TermNode*> seen;
  while (!todo.empty()) {
    const TermNode* n = todo.back();
    todo.pop_back();
    if (kOnce && !seen.insert(n).second) continue;
    std::visit(
        overloaded{
            [&](const TermW& x) { f(x.name); },
            [&](const TermO& x) { f(x.name); },
            [](const TermC&) {},
            [&](const TermApp& x) { todo.insert(todo.end(), {x.fun.get(), x.arg.get()}); },
            [&](const TermAbs& x) {
              f(x.x);
              todo.push_back(x.body.get());
            },
            [&](const TermPair& x) { todo.insert(todo.end(), {x.left.get(), x.right.get()}); },
            [](const TermEnd&) {},
        },
        n->v);
  }
}

// Every name of a term (meta-variables, object variables, binders) into a set.
void namesInto(const Term& t, std::unordered_set<Name>& out) {
  eachName<false>({t.get()}, [&](const Name& x) { out.insert(x); });
}

bool inCtx(const Ctx& ctx, const Name& x) {
  return std::any_of(ctx.begin(), ctx.end(), [&](const auto& e) { return e.second == x; });
}

// The element of `in` that each element of `of` stands for: its first occurrence
// not yet taken, or none.
std::vector<std::optional<size_t>> occurrences(const Terms& of, const Terms& in) {
  std::vector<bool> taken(in.size(), false);
  std::vector<std::optional<size_t>> out;
  out.reserve(of.size());
  for (const auto& e : of) {
    std::optional<size_t> at;
    for (size_t i = 0; i < in.size() && !at; ++i)
      if (!taken[i] && in[i] == e) at = i;
    if (at) taken[*at] = true;
    out.push_back(at);
  }
  return out;
}

class Engine {
 public:
  // names: every name of the problem, so that fresh names stay apart from them.
  // names: every name of the problem, gathered when a fresh name is first wanted.
  using Names_ = std::unordered_set<Name>;
  Engine(NameSupply& ns, std::function<Names_()> names) : ns_(ns), makeNames_(std::move(names)) {}
  NameSupply& supply() { return ns_; }

  // The last failure: the bindings made before it are dropped, those after
  // it are kept, as the flat form lists them behind its FAIL entry.
  const std::optional<UnifFailure>& failure() const { return failure_; }
  // th with the failure in front as the flat form's entry.
  Th flatten(Th th) const { return flat(Unified{failure_, std::move(th)}); }

  Th unif(Ctx& ctx, Th th, const Term& s, const Term& t, int d) {
    checkLevel(d);
    Term s1 = devarE(th, s);
    if (auto ls = std::get_if<TermAbs>(&s1->v)) {
      Term t1 = devarE(th, t);
      if (std::optional<Th> r = chains(ctx, th, s1, t1, d)) return std::move(*r);
      if (auto lt = std::get_if<TermAbs>(&t1->v)) {
        // Both binders become one name; it must not capture a free name of the
        // other body. (Hiding a binder of the context is harmless here: a
        // binder of both sides is the strictest kind.)
        Name x = ls->x;
        Term b = ls->body;
        if (lt->x != x && freeIn(x, lt->body)) {
          x = fresh(ls->x, b, lt->body);
          b = rename(ns_, x, ls->x, b);
        }
        Term c = lt->x == x ? lt->body : rename(ns_, x, lt->x, lt->body);
        return under(ctx, 'B', x, [&] { return unif(ctx, std::move(th), b, c, d + 1); });
      }
      if (isConstHead(t1)) return failE(UnifFailure::Kind::AbsAgainstRigid, {s1, t1});
      auto [x, b] = opened(ctx, *ls, t1);
      Term eta = mkApp(t1, mkO(x));
      return under(ctx, 'L', x, [&] { return unif(ctx, std::move(th), b, eta, d + 1); });
    }
    Term t1 = devarE(th, t);
    if (std::optional<Th> r = chains(ctx, th, s1, t1, d)) return std::move(*r);
    if (auto lt = std::get_if<TermAbs>(&t1->v)) {
      if (isConstHead(s1)) return failE(UnifFailure::Kind::AbsAgainstRigid, {s1, t1});
      auto [y, c] = opened(ctx, *lt, s1);
      Term eta = mkApp(s1, mkO(y));
      return under(ctx, 'R', y, [&] { return unif(ctx, std::move(th), eta, c, d + 1); });
    }
    return cases(ctx, std::move(th), s1, t1, d);
  }

  Th cases(Ctx& ctx, Th th, const Term& s, const Term& t, int d) {
    auto [h1, as] = strip(s);
    auto [h2, bs] = strip(t);
    auto w1 = std::get_if<TermW>(&h1->v);
    auto w2 = std::get_if<TermW>(&h2->v);
    if (w1 && w2) return flexflex(ctx, w1->name, as, w2->name, bs, std::move(th));
    if (w1) return flexrigid(Side::FR, ctx, w1->name, as, t, std::move(th), d);
    if (w2) return flexrigid(Side::RF, ctx, w2->name, bs, s, std::move(th), d);
    return rigidrigid(ctx, h1, as, h2, bs, std::move(th), d);
  }

  Th rigidrigid(Ctx& ctx, const Term& h1, const Terms& as, const Term& h2, const Terms& bs, Th th, int d) {
    if (!(h1 == h2)) return failE(UnifFailure::Kind::RigidClash, {h1, h2});
    size_t n = std::min(as.size(), bs.size());
    for (size_t i = 0; i < n; ++i) th = unif(ctx, std::move(th), as[i], bs[i], d + 1);
    return th;
  }

  Th flexflex(const Ctx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs, Th th) {
    if (f1 == f2) return flexflex1(f1, as, bs, std::move(th));
    return flexflex2(ctx, f1, as, f2, bs, std::move(th));
  }

  // F as = F bs: F keeps the arguments that agree place by place.
  Th flexflex1(const Name& f, const Terms& as, const Terms& bs, Th th) {
    if (as == bs) return th;
    if (as.size() != bs.size()) return failE(UnifFailure::Kind::FlexFlexArity, {mkW(f)});
    Names zs = mkvars(as);
    Term h = freshW();
    Terms keep;
    for (size_t i = 0; i < as.size(); ++i)
      if (as[i] == bs[i]) keep.push_back(mkO(zs[i]));
    return withBinding(std::move(th), f, hnf(zs, h, keep));
  }

  // F1 as = F2 bs with every argument of one side among the other's: the
  // larger side becomes the smaller applied to the matching argument names.
  // Otherwise both become one fresh H applied to their common arguments, taken
  // in the order of the shorter side.
  Th flexflex2(const Ctx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs, Th th) {
    auto namesOf = [](const Names& zs, const std::vector<std::optional<size_t>>& at) {
      Terms out;
      for (const auto& i : at)
        if (i) out.push_back(mkO(zs[*i]));
      return out;
    };
    if (subset(as, bs)) {
      Names zs2 = mkvars(bs);
      return withBinding(std::move(th), f2, hnf(zs2, mkW(f1), namesOf(zs2, occurrences(as, bs))));
    }
    if (subset(bs, as)) {
      Names zs1 = mkvars(as);
      return withBinding(std::move(th), f1, hnf(zs1, mkW(f2), namesOf(zs1, occurrences(bs, as))));
    }
    if (global_restriction(f1, as, f2, bs)) {
      Term h = freshW();
      Names zs1 = mkvars(as), zs2 = mkvars(bs);
      const Terms& shortL = as.size() < bs.size() ? as : bs;
      Terms common;
      for (const auto& e : shortL)
        if (elem(e, as) && elem(e, bs)) common.push_back(e);
      Term v1 = hnf(zs1, h, namesOf(zs1, occurrences(common, as)));
      Term v2 = hnf(zs2, h, namesOf(zs2, occurrences(common, bs)));
      th = withBinding(std::move(th), f2, v2);  // F1's binding is the newer one
      return withBinding(std::move(th), f1, v1);
    }
    Names vs;
    for (auto it = ctx.rbegin(); it != ctx.rend(); ++it) vs.push_back(it->second);
    // Apart from the pairs postponed before, also once the counter came round.
    Name n = freshName(ns_, "%FLEX", [&](const Name& y) { return names().count(y) != 0; });
    names().insert(n);
    return withBinding(std::move(th), n, mkPair(hnf(vs, mkW(f1), as), hnf(vs, mkW(f2), bs)));
  }

  // F as against a rigid t: F becomes t with its arguments abstracted, and
  // whatever t holds beyond them is pruned. The meta-variables of t are
  // already raised over every binder they may see, so nothing is raised here.
  Th flexrigid(Side side, Ctx& ctx, const Name& f, const Terms& as, const Term& t, Th th, int d) {
    if (occBy(f, lookup(th), t)) return failE(UnifFailure::Kind::Occurs, {mkW(f), t});
    Names zs = argNames(as, t);
    std::vector<std::pair<Term, Name>> ps;
    for (size_t i = 0; i < as.size(); ++i) ps.emplace_back(as[i], zs[i]);
    Term dt = discharge(ps, t);
    th = withBinding(std::move(th), f, abst(zs, dt));
    Terms allowed;
    allowed.reserve(as.size());
    for (const auto& a : as) allowed.push_back(discharge(ps, a));
    return prune(side, ctx, allowed, std::move(th), dt, d);
  }

  // allowed is newest first, as its text shows in a failure message.
  Th prune(Side side, Ctx& ctx, const Terms& allowed, Th th, const Term& t, int d) {
    checkLevel(d);
    if (passes(ctx, allowed, t, d)) return th;
    auto [h, args] = strip(devarE(th, t));
    if (auto l = std::get_if<TermAbs>(&h->v)) {
      Terms allowed2;
      allowed2.reserve(allowed.size() + 1);
      allowed2.push_back(mkO(l->x));
      allowed2.insert(allowed2.end(), allowed.begin(), allowed.end());
      return under(ctx, 'L', l->x, [&] { return prune(side, ctx, allowed2, std::move(th), l->body, d + 1); });
    }
    if (std::holds_alternative<TermC>(h->v)) return pruneArgs(side, ctx, allowed, std::move(th), args, d);
    if (auto o = std::get_if<TermO>(&h->v)) {
      const Name& y = o->name;
      // A meta-variable sees a binder of the context only through its
      // arguments, whichever side it came from: one of the left side can
      // reach the right through a binding made before (F := z1. X).
      bool stays = elem(h, allowed) || !inCtx(ctx, y);
      if (stays) return pruneArgs(side, ctx, allowed, std::move(th), args, d);
      Terms concerned{h};
      concerned.insert(concerned.end(), allowed.begin(), allowed.end());
      return failE(UnifFailure::Kind::Escape, std::move(concerned));
    }
    if (auto w = std::get_if<TermW>(&h->v)) {
      if (subset(args, allowed)) return th;
      // m keeps the arguments that may stay, taken in the order of allowed.
      Names zs = mkvars(args);
      Term hh = freshW();
      Terms keep;
      for (const auto& i : occurrences(allowed, args))
        if (i) keep.push_back(mkO(zs[*i]));
      return withBinding(std::move(th), w->name, hnf(zs, hh, keep));
    }
    throw Error("prune: unexpected head " + ctorText(h));
  }

 private:
  // Two chains met level by level, as unif meets them: abstractions on both
  // sides, or one constant applied to one argument on both sides. Each
  // abstraction renames the right body's binder to the left's; each
  // application goes on with the arguments (rigidrigid). Where the left
  // binders are pairwise distinct and none is a name of the right term, no
  // level draws a name, binds or fails, so the renamings are made in one pass
  // at the bottom instead of one pass per abstraction. nullopt (nothing done)
  // where the chains hold few abstractions or the terms are deep; once
  // refused for the names, not asked again in this problem.
  std::optional<Th> chains(Ctx& ctx, Th& th, const Term& s, const Term& t, int d) {
    if (noChains_) return std::nullopt;
    std::vector<std::pair<const Name*, const Name*>> links;  // (left binder, right binder), outermost first
    const Term* a = &s;
    const Term* b = &t;
    int levels = 0;
    for (;; ++levels) {
      const auto* la = std::get_if<TermAbs>(&(*a)->v);
      const auto* lb = std::get_if<TermAbs>(&(*b)->v);
      if (la && lb) {
        links.emplace_back(&la->x, &lb->x);
        a = &la->body;
        b = &lb->body;
        continue;
      }
      const auto* pa = std::get_if<TermApp>(&(*a)->v);
      const auto* pb = std::get_if<TermApp>(&(*b)->v);
      const auto* ca = pa ? std::get_if<TermC>(&pa->fun->v) : nullptr;
      const auto* cb = pb ? std::get_if<TermC>(&pb->fun->v) : nullptr;
      if (!ca || !cb || ca->name != cb->name) break;
      a = &pa->arg;
      b = &pb->arg;
    }
    constexpr size_t kShortChain = 2;
    if (links.size() < kShortChain || t->pairs || d + s->height + t->height > kMaxUnifierDepth) return std::nullopt;
    std::unordered_set<std::string_view> rightNames, left;
    eachName<true>({t.get()}, [&](const Name& x) { rightNames.insert(x); });
    std::unordered_map<std::string_view, const Name*> to;  // right binder -> left binder, the innermost winning
    std::uint64_t mask = 0;
    for (const auto& [x, y] : links) {
      if (rightNames.count(*x) || !left.insert(*x).second) {
        noChains_ = true;
        return std::nullopt;
      }
      to[*y] = x;
      mask |= nameBit(*y);
    }
    for (int k = 0; k < levels; ++k) checkLevel(d + k);
    for (const auto& link : links) ctx.emplace_back('B', *link.first);
    Term c = renamedAll(*b, to, mask);
    Th r = unif(ctx, std::move(th), *a, c, d + levels);
    ctx.resize(ctx.size() - links.size());
    return r;
  }

  // t with every free O y that `to` maps renamed to its value; no value is
  // a name of t, so nothing is captured.
  static Term renamedAll(const Term& t, std::unordered_map<std::string_view, const Name*>& to, std::uint64_t mask) {
    if (!(t->oNames & mask)) return t;
    if (auto o = std::get_if<TermO>(&t->v)) {
      auto it = to.find(o->name);
      return it == to.end() ? t : mkO(*it->second);
    }
    if (auto ap = std::get_if<TermApp>(&t->v)) {
      Term f = renamedAll(ap->fun, to, mask);
      return walk::reApp(t, *ap, f, renamedAll(ap->arg, to, mask));
    }
    if (auto l = std::get_if<TermAbs>(&t->v)) {
      auto it = to.find(l->x);
      if (it == to.end()) return walk::reLam(t, *l, renamedAll(l->body, to, mask));
      const Name* hidden = it->second;
      to.erase(it);
      Term body = renamedAll(l->body, to, mask);
      to.emplace(l->x, hidden);
      return walk::reLam(t, *l, body);
    }
    return t;
  }

  // Whether pruning t leaves everything as it is, told without walking it as
  // a tree: t has no meta-variable (nothing to bind, nothing bound to look
  // up), no postponed pair, and every free variable of it stays (allowed, or
  // bound by no binder of the context); and the walk would not go too deep.
  bool passes(const Ctx& ctx, const Terms& allowed, const Term& t, int d) {
    if (t->wNames || t->pairs || d + t->height - 1 > kMaxUnifierDepth) return false;
    std::uint64_t bound = 0;
    for (const auto& e : ctx) bound |= nameBit(e.second);
    if (!(t->oNames & bound)) return true;
    for (std::string_view y : freeOf(t))
      if (inCtx(ctx, Name(y)) && !elem(mkO(Name(y)), allowed)) return false;
    return true;
  }

  // The free object variables of a term, sorted, each once; per node, so
  // that a shared node is looked at once.
  const std::vector<std::string_view>& freeOf(const Term& t) {
    if (const auto* known = free_.find(t)) return *known;
    std::vector<std::string_view> out;
    auto merge = [&](const std::vector<std::string_view>& more) {
      std::vector<std::string_view> both;
      std::set_union(out.begin(), out.end(), more.begin(), more.end(), std::back_inserter(both));
      out.swap(both);
    };
    if (auto o = std::get_if<TermO>(&t->v)) {
      out.push_back(o->name);
    } else if (auto a = std::get_if<TermApp>(&t->v)) {
      merge(freeOf(a->fun));
      merge(freeOf(a->arg));
    } else if (auto l = std::get_if<TermAbs>(&t->v)) {
      out = freeOf(l->body);
      auto it = std::lower_bound(out.begin(), out.end(), std::string_view(l->x));
      if (it != out.end() && *it == l->x) out.erase(it);
    }
    free_.emplace(t, out);
    return *free_.find(t);
  }

  Th failE(UnifFailure::Kind kind, Terms terms) {
    failure_ = UnifFailure{kind, std::move(terms)};
    failTerm_.reset();
    return Th{};
  }

  // Bindings newest first; after a failure the flat form's entry named
  // "FAIL" comes behind them, so a meta-variable of that name finds it.
  SubstLookup lookup(const Th& th) {
    return [this, &th](const Name& n) -> const Term* {
      for (auto it = th.rbegin(); it != th.rend(); ++it)
        if (it->first == n) return &it->second;
      if (!failure_ || n != "FAIL") return nullptr;
      if (!failTerm_) failTerm_ = mkO(failureText(*failure_));
      return &*failTerm_;
    };
  }

  Term devarE(const Th& th, const Term& t) { return devarBy(ns_, lookup(th), t); }

  Th pruneArgs(Side side, Ctx& ctx, const Terms& allowed, Th th, const Terms& args, int d) {
    for (const auto& a : args) th = prune(side, ctx, allowed, std::move(th), a, d + 1);
    return th;
  }

  // A new meta-variable "H" and a counter value, apart from every name of the problem.
  Term freshW() {
    Name n = freshName(ns_, "H", [&](const Name& y) { return names().count(y) != 0; });
    names().insert(n);
    return mkW(n);
  }

  // A new binder name for x, apart from the problem's names and the two bodies.
  Name fresh(const Name& x, const Term& a, const Term& b) {
    Name n = freshName(ns_, x, [&](const Name& y) { return names().count(y) || occursIn(y, a) || occursIn(y, b); });
    names().insert(n);
    return n;
  }

  // The binder and body of an abstraction met by a term without one (which is
  // then applied to the binder): renamed when the name is free in that term or
  // already in the context.
  std::pair<Name, Term> opened(const Ctx& ctx, const TermAbs& a, const Term& other) {
    if (!inCtx(ctx, a.x) && !freeIn(a.x, other)) return {a.x, a.body};
    Name x = fresh(a.x, a.body, other);
    return {x, rename(ns_, x, a.x, a.body)};
  }


  // The argument names z1, z2, ... of a binding, primed while one of them
  // occurs in the arguments or in the term they are abstracted from.
  static Names argNames(const Terms& as, const Term& t) {
    Names zs = mkvars(as);
    // The names that occursIn finds, gathered once: a walk per name would
    // take time in the number of arguments times the term.
    std::unordered_set<std::string_view> taken;
    std::vector<const TermNode*> todo{t.get()};
    for (const auto& a : as) todo.push_back(a.get());
    eachName<true>(std::move(todo), [&](const Name& x) { taken.insert(x); });
    auto clash = [&] {
      return std::any_of(zs.begin(), zs.end(), [&](const Name& z) { return taken.count(z) != 0; });
    };
    while (clash())
      for (auto& z : zs) z += '\'';
    return zs;
  }

  // Runs k with one more binder in the context.
  template <class K>
  Th under(Ctx& ctx, char kind, const Name& x, K&& k) {
    ctx.emplace_back(kind, x);
    Th r = k();
    ctx.pop_back();
    return r;
  }

  NameSupply& ns_;
  walk::NodeTable<std::vector<std::string_view>> free_;  // freeOf, the nodes held
  Names_& names() {
    if (!names_) names_ = makeNames_();
    return *names_;
  }
  std::function<Names_()> makeNames_;
  std::optional<Names_> names_;
  std::optional<UnifFailure> failure_;
  std::optional<Term> failTerm_;  // the failure's flat entry value, made when looked up
  bool noChains_ = false;          // chains refused for the names
};

std::unordered_set<Name> problemNames(std::initializer_list<const Term*> ts, const Th& th = {}) {
  std::unordered_set<Name> out;
  for (const Term* t : ts) namesInto(*t, out);
  for (const auto& [n, v] : th) {
    out.insert(n);
    namesInto(v, out);
  }
  return out;
}

LSubst thaw(LSubst th) {
  for (auto& p : th) p.second = rg(p.second);
  return th;
}

// A failed problem keeps composing the bindings made after its failure, so
// that it draws the same fresh names as the flat form. Only a problem that
// names a meta-variable "FAIL" (which then sees the flat entry) is composed
// in the flat form itself.
Unified solved(Engine& e, Th th, bool failNamed, bool matching) {
  auto finish = [&](LSubst done) {
    if (matching) return thaw(std::move(done));
    return e.failure() ? done : idempotent(e.supply(), std::move(done));
  };
  if (!e.failure()) return Unified{std::nullopt, finish(composeAll(e.supply(), reversed(th)))};
  if (!failNamed) return Unified{e.failure(), finish(composeAll(e.supply(), reversed(th)))};
  LSubst all = finish(composeAll(e.supply(), reversed(e.flatten(std::move(th)))));
  all.erase(all.begin());
  return Unified{e.failure(), std::move(all)};
}

Unified problem(NameSupply& ns, const BinderCtx& ctx, const Term& s, const Term& t, bool matching) {
  const bool failNamed = occursIn("FAIL", s) || occursIn("FAIL", t);
  Engine e(ns, [&] { return problemNames({&s, &t}); });
  Ctx c = reversed(ctx);
  Th th = e.unif(c, Th{}, s, matching ? gr(t) : t, 0);
  return solved(e, std::move(th), failNamed, matching);
}

}  // namespace

// ---------------------------------------------------------------------------
Unified unifyT(NameSupply& ns, const BinderCtx& ctx, const Term& s, const Term& t) { return problem(ns, ctx, s, t, false); }

Unified matchT(NameSupply& ns, const BinderCtx& ctx, const Term& p, const Term& t) { return problem(ns, ctx, p, t, true); }

LSubst punify(NameSupply& ns, const BinderCtx& ctx, const Term& s, const Term& t) {
  Ctx c = reversed(ctx);
  Engine e(ns, [&] { return problemNames({&s, &t}); });
  return idempotent(ns, composeAll(ns, reversed(e.flatten(e.unif(c, Th{}, s, t, 0)))));
}

LSubst pmatch(NameSupply& ns, const BinderCtx& ctx, const Term& p, const Term& t) {
  Ctx c = reversed(ctx);
  Engine e(ns, [&] { return problemNames({&p, &t}); });
  return thaw(composeAll(ns, reversed(e.flatten(e.unif(c, Th{}, p, gr(t), 0)))));
}

// The steps below run one engine each and give its flat form.
LSubst unif(NameSupply& ns, const BinderCtx& ctx, const LSubst& th, const Term& s, const Term& t) {
  Ctx c = reversed(ctx);
  Engine e(ns, [&] { return problemNames({&s, &t}, th); });
  return reversed(e.flatten(e.unif(c, reversed(th), s, t, 0)));
}

LSubst cases(NameSupply& ns, const BinderCtx& ctx, const LSubst& th, const Term& s, const Term& t) {
  Ctx c = reversed(ctx);
  Engine e(ns, [&] { return problemNames({&s, &t}, th); });
  return reversed(e.flatten(e.cases(c, reversed(th), s, t, 0)));
}

LSubst rigidrigid(NameSupply& ns, const BinderCtx& ctx, const Term& h1, const Terms& as, const Term& h2, const Terms& bs,
                  const LSubst& th) {
  Ctx c = reversed(ctx);
  Engine e(ns, [&] { return problemNames({}, th); });
  return reversed(e.flatten(e.rigidrigid(c, h1, as, h2, bs, reversed(th), 0)));
}

LSubst flexflex(NameSupply& ns, const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                const LSubst& th) {
  Engine e(ns, [&] { return problemNames({}, th); });
  return reversed(e.flatten(e.flexflex(reversed(ctx), f1, as, f2, bs, reversed(th))));
}

LSubst flexflex1(NameSupply& ns, const Name& f, const Terms& as, const Terms& bs, const LSubst& th) {
  Engine e(ns, [&] { return problemNames({}, th); });
  return reversed(e.flatten(e.flexflex1(f, as, bs, reversed(th))));
}

LSubst flexflex2(NameSupply& ns, const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                 const LSubst& th) {
  Engine e(ns, [&] { return problemNames({}, th); });
  return reversed(e.flatten(e.flexflex2(reversed(ctx), f1, as, f2, bs, reversed(th))));
}

LSubst flexrigid(NameSupply& ns, const std::string& side, const BinderCtx& ctx, const Name& f, const Terms& as, const Term& t,
                 const LSubst& th) {
  Ctx c = reversed(ctx);
  Engine e(ns, [&] { return problemNames({&t}, th); });
  return reversed(e.flatten(e.flexrigid(sideOf(side), c, f, as, t, reversed(th), 0)));
}

LSubst prune(NameSupply& ns, const std::string& side, const BinderCtx& ctx, const Terms& allowed, const LSubst& th,
             const Term& t) {
  Ctx c = reversed(ctx);
  Engine e(ns, [&] { return problemNames({&t}, th); });
  return reversed(e.flatten(e.prune(sideOf(side), c, allowed, reversed(th), t, 0)));
}

}  // namespace drim
