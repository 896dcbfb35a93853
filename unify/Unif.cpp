// Higher-order pattern unification and matching.
//
// The engine keeps the substitution and the binder context oldest first, so
// that a new binding or binder is a push at the back; "newest first" in the
// algorithms reads them from the back. The public steps convert at their edges.
#include "unify/Unif.h"

#include <algorithm>
#include <string>

#include "model/CtorText.h"

namespace drim {

namespace {

// Nesting of arguments and binders that one equation may reach; each level costs
// the engine a few frames, so the bound is lower than the toolkit's.
constexpr int kMaxDepth = 3000;

void checkDepth(int d) {
  if (d > kMaxDepth)
    throw Error("term nested more than " + std::to_string(kMaxDepth) + " levels deep in the unifier");
}

using Th = LSubst;       // oldest first
using Ctx = BinderCtx;   // oldest first

template <class T>
std::vector<T> reversed(const std::vector<T>& xs) { return std::vector<T>(xs.rbegin(), xs.rend()); }

SubstLookup lookup(const Th& th) {
  return [&th](const Name& n) -> const Term* {
    for (auto it = th.rbegin(); it != th.rend(); ++it)
      if (it->first == n) return &it->second;
    return nullptr;
  };
}

Term devarE(const Th& th, const Term& t) { return devarBy(lookup(th), t); }

Th failE(const std::string& msg) { return Th{{"FAIL", mkO(msg)}}; }

Th withBinding(Th th, const Name& n, const Term& v) {
  th.emplace_back(n, v);
  return th;
}

bool hasCtx(const Ctx& ctx, char kind, const Name& x) {
  return std::find(ctx.begin(), ctx.end(), std::make_pair(kind, x)) != ctx.end();
}

bool isConstHead(const Term& t) { return std::holds_alternative<TermC>(strip(t).first->v); }

bool contains(const Terms& xs, const Term& x) { return std::find(xs.begin(), xs.end(), x) != xs.end(); }

std::string text(const Term& t) {
  std::string out;
  ctorText(out, 0, t);
  return out;
}

class Engine {
 public:
  Th unif(Ctx& ctx, Th th, const Term& s, const Term& t, int d) {
    checkDepth(d);
    Term s1 = devarE(th, s);
    if (auto ls = std::get_if<TermAbs>(&s1->v)) {
      Term t1 = devarE(th, t);
      if (auto lt = std::get_if<TermAbs>(&t1->v)) {
        Term c = lt->x == ls->x ? lt->body : rename(ls->x, lt->x, lt->body);
        return under(ctx, 'B', ls->x, [&] { return unif(ctx, std::move(th), ls->body, c, d + 1); });
      }
      if (isConstHead(t1)) return failE("flex-rigid at unif");
      Term eta = mkApp(t1, mkO(ls->x));
      return under(ctx, 'L', ls->x, [&] { return unif(ctx, std::move(th), ls->body, eta, d + 1); });
    }
    Term t1 = devarE(th, t);
    if (auto lt = std::get_if<TermAbs>(&t1->v)) {
      if (isConstHead(s1)) return failE("flex-rigid at unif");
      Term eta = mkApp(s1, mkO(lt->x));
      return under(ctx, 'R', lt->x, [&] { return unif(ctx, std::move(th), eta, lt->body, d + 1); });
    }
    return cases(ctx, std::move(th), s1, t1, d);
  }

  Th cases(Ctx& ctx, Th th, const Term& s, const Term& t, int d) {
    auto [h1, as] = strip(s);
    auto [h2, bs] = strip(t);
    auto w1 = std::get_if<TermW>(&h1->v);
    auto w2 = std::get_if<TermW>(&h2->v);
    if (w1 && w2) return flexflex(ctx, w1->name, as, w2->name, bs, std::move(th));
    if (w1) return flexrigid("FR", ctx, w1->name, as, t, std::move(th), d);
    if (w2) return flexrigid("RF", ctx, w2->name, bs, s, std::move(th), d);
    return rigidrigid(ctx, h1, as, h2, bs, std::move(th), d);
  }

  Th rigidrigid(Ctx& ctx, const Term& h1, const Terms& as, const Term& h2, const Terms& bs, Th th, int d) {
    if (!(h1 == h2)) return failE("Not unifiable at rigid-rigid: " + text(h1) + " " + text(h2));
    size_t n = std::min(as.size(), bs.size());
    for (size_t i = 0; i < n; ++i) th = unif(ctx, std::move(th), as[i], bs[i], d + 1);
    return th;
  }

  Th flexflex(const Ctx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs, Th th) {
    if (f1 == f2) return flexflex1(f1, as, bs, std::move(th));
    return flexflex2(ctx, f1, as, f2, bs, std::move(th));
  }

  Th flexflex1(const Name& f, const Terms& as, const Terms& bs, Th th) {
    if (as == bs) return th;
    if (as.size() != bs.size()) return failE("Not unifiable -- flexflex same");
    Names zs = mkvars(as);
    Term h = xxNewW("H");
    return withBinding(std::move(th), f, hnf(zs, h, eqsel(zs, as, bs)));
  }

  Th flexflex2(const Ctx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs, Th th) {
    if (subset(as, bs)) {
      Names zs2 = mkvars(bs);
      return withBinding(std::move(th), f2, hnf(zs2, mkW(f1), eqsel(zs2, as, bs)));
    }
    if (subset(bs, as)) {
      Names zs1 = mkvars(as);
      return withBinding(std::move(th), f1, hnf(zs1, mkW(f2), eqsel(zs1, as, bs)));
    }
    if (global_restriction(f1, as, f2, bs)) {
      Term h = xxNewW("H");
      Names zs1 = mkvars(as), zs2 = mkvars(bs);
      Term v1 = hnf(zs1, h, eqsel(zs1, as, bs));
      Term v2 = hnf(zs2, h, eqsel(zs2, as, bs));
      th = withBinding(std::move(th), f2, v2);  // F1's binding is the newer one
      return withBinding(std::move(th), f1, v1);
    }
    Names vs;
    for (auto it = ctx.rbegin(); it != ctx.rend(); ++it) vs.push_back(it->second);
    Name n = xxNewO("%FLEX");
    return withBinding(std::move(th), n, mkPair(hnf(vs, mkW(f1), as), hnf(vs, mkW(f2), bs)));
  }

  Th flexrigid(const std::string& side, Ctx& ctx, const Name& f, const Terms& as, const Term& t, Th th, int d) {
    if (occBy(f, lookup(th), t)) return failE("Not unifiable at flex-rigid");
    Names zs = mkvars(as);
    std::vector<std::pair<Term, Name>> ps;
    for (size_t i = 0; i < as.size(); ++i) ps.emplace_back(as[i], zs[i]);
    Term dt = discharge(ps, t);
    th = withBinding(std::move(th), f, abst(zs, dt));
    char kind = whichSide(side);
    Names vs;
    for (auto it = ctx.rbegin(); it != ctx.rend(); ++it)
      if (it->first == kind) vs.push_back(unO(discharge(ps, mkO(it->second))));
    Term t2 = ext(vs, dt);
    Terms allowed;
    allowed.reserve(as.size());
    for (const auto& a : as) allowed.push_back(discharge(ps, a));
    return prune(side, ctx, allowed, std::move(th), t2, d);
  }

  // allowed is newest first, as its text shows in a failure message.
  Th prune(const std::string& side, Ctx& ctx, const Terms& allowed, Th th, const Term& t, int d) {
    checkDepth(d);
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
      bool stays = contains(allowed, h) ||
                   (side == "FR" && !hasCtx(ctx, 'L', y) && !hasCtx(ctx, 'B', y)) ||
                   (side == "RF" && !hasCtx(ctx, 'B', y));
      if (stays) return pruneArgs(side, ctx, allowed, std::move(th), args, d);
      std::string msg = "Not unifiable -- prune MAYBE CRUCIAL for match using " + y + " Ox=";
      ctorText(msg, 0, h);
      msg += " tn=";
      ctorText(msg, 0, allowed);
      return failE(msg);
    }
    if (auto w = std::get_if<TermW>(&h->v)) {
      if (subset(args, allowed)) return th;
      Names zs = mkvars(args);
      Term hh = xxNewW("H");
      return withBinding(std::move(th), w->name, hnf(zs, hh, eqsel(zs, allowed, args)));
    }
    throw Error("prune: unexpected head " + text(h));
  }

 private:
  Th pruneArgs(const std::string& side, Ctx& ctx, const Terms& allowed, Th th, const Terms& args, int d) {
    for (const auto& a : args) th = prune(side, ctx, allowed, std::move(th), a, d + 1);
    return th;
  }

  // Runs k with one more binder in the context.
  template <class K>
  Th under(Ctx& ctx, char kind, const Name& x, K&& k) {
    ctx.emplace_back(kind, x);
    Th r = k();
    ctx.pop_back();
    return r;
  }
};

LSubst thaw(LSubst th) {
  for (auto& p : th) p.second = rg(p.second);
  return th;
}

}  // namespace

// ---------------------------------------------------------------------------
LSubst punify(const BinderCtx& ctx, const Term& s, const Term& t) {
  Ctx c = reversed(ctx);
  return composeAll(reversed(Engine().unif(c, Th{}, s, t, 0)));
}

LSubst pmatch(const BinderCtx& ctx, const Term& p, const Term& t) {
  Ctx c = reversed(ctx);
  return thaw(composeAll(reversed(Engine().unif(c, Th{}, p, gr(t), 0))));
}

LSubst unif(const BinderCtx& ctx, const LSubst& th, const Term& s, const Term& t) {
  Ctx c = reversed(ctx);
  return reversed(Engine().unif(c, reversed(th), s, t, 0));
}

LSubst cases(const BinderCtx& ctx, const LSubst& th, const Term& s, const Term& t) {
  Ctx c = reversed(ctx);
  return reversed(Engine().cases(c, reversed(th), s, t, 0));
}

LSubst rigidrigid(const BinderCtx& ctx, const Term& h1, const Terms& as, const Term& h2, const Terms& bs,
                  const LSubst& th) {
  Ctx c = reversed(ctx);
  return reversed(Engine().rigidrigid(c, h1, as, h2, bs, reversed(th), 0));
}

LSubst flexflex(const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                const LSubst& th) {
  return reversed(Engine().flexflex(reversed(ctx), f1, as, f2, bs, reversed(th)));
}

LSubst flexflex1(const Name& f, const Terms& as, const Terms& bs, const LSubst& th) {
  return reversed(Engine().flexflex1(f, as, bs, reversed(th)));
}

LSubst flexflex2(const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                 const LSubst& th) {
  return reversed(Engine().flexflex2(reversed(ctx), f1, as, f2, bs, reversed(th)));
}

LSubst flexflex2_(const BinderCtx& ctx, const Name& f1, const Terms& as, const Name& f2, const Terms& bs,
                  const LSubst& th) {
  return flexflex2(ctx, f1, as, f2, bs, th);
}

LSubst flexrigid(const std::string& side, const BinderCtx& ctx, const Name& f, const Terms& as, const Term& t,
                 const LSubst& th) {
  Ctx c = reversed(ctx);
  return reversed(Engine().flexrigid(side, c, f, as, t, reversed(th), 0));
}

LSubst prune(const std::string& side, const BinderCtx& ctx, const Terms& allowed, const LSubst& th,
             const Term& t) {
  Ctx c = reversed(ctx);
  return reversed(Engine().prune(side, c, allowed, reversed(th), t, 0));
}

}  // namespace drim
