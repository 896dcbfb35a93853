// Translation of parsed rules into labelled, eta-expanded meta-rules.
#include "core/Translate.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/ApForm.h"
#include "model/CtorText.h"
#include "model/Print.h"
#include "model/TmTable.h"
#include "model/PrintTy.h"
#include "model/TmWalk.h"
#include "model/Utils.h"
#include "unify/Lambda.h"

namespace drim {

namespace {
// The signature with its first declaration of each name at hand: large files
// look symbols up once per argument.
struct SigIndex {
  const Sig& sig;
  std::unordered_map<std::string_view, const Ty*> first;  // names and types inside sig
  explicit SigIndex(const Sig& s) : sig(s) {
    first.reserve(s.size());
    for (const Decl& d : s) first.emplace(d.name, &d.type);
  }
  Ty argTy(const Name& f, int i) const {
    auto it = first.find(f);
    return argTyOf(f, i, it == first.end() ? mkUnknown() : *it->second);
  }
};

enum class Form { Plain, AP };
// The translations of raw subterms that several rules hold, and whether the
// eta-expansion of rule sides (Form::Plain, nested) left one as it was, at
// an argument place of base type or at none: there it comes out unchanged
// again and draws nothing.
using EtaKept = std::unordered_map<const TmNode*, bool>;
Tm etaWith(NameSupply& ns, Form form, const SigIndex& sig, const ArgCtx& c, const Tm& t, bool nested,
           EtaKept* kept = nullptr);
using NameSet = std::unordered_set<Name>;
// What the rules of one file share while they are translated: one node per
// meta-term, the translations of raw subterms that several rules hold (each
// kept alive with its translation, so that its address stays its own), and
// which of those eta-expansion left as they were.
struct TrShare {
  TmTable table;
  std::unordered_map<const RTmNode*, std::pair<RTm, Tm>> done;
  EtaKept kept;
};
NRules trRruleIn(NameSupply& ns, const SigIndex& sig, const Name& label, const NameSet& vs, const RRule& r,
                 TrShare* share = nullptr);
Tm trRTmIn(const NameSet& vs, const RTm& r, TrShare* share = nullptr);

Name upper(const Name& s) { return metaName(s); }
}  // namespace

Name metaName(Name s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

NRules toDRIM(NameSupply& ns, const RDecls& ds) { return toDRIM(ns, ds, sigDRIM(ds)); }

namespace {
// The rules of every RULES section translated in file order, numbered on
// across sections; release(rule) is told when a parsed rule is no longer needed.
template <class Sections, class Release>
NRules translateRules(NameSupply& ns, Sections& ds, const Sig& sig, Release release) {
  SigIndex index(sig);
  NameSet vs;
  for (const auto& d : ds)
    if (const auto* v = std::get_if<RVar>(&d))
      for (const Decl& decl : v->decls) vs.insert(decl.name);
  NRules out;
  // The rules of a large file repeat the same subterms: each is kept once.
  TrShare shared;
  size_t n = 0;
  for (auto& d : ds)
    if (auto* section = std::get_if<RRules>(&d))
      for (auto& rule : section->rules) {
        NRules made;
        ++n;
        try {
          made = trRruleIn(ns, index, std::to_string(n), vs, rule, &shared);
        } catch (const Error& e) {
          // Only here is it known which rule the refusal is about.
          throw RuleError(e.what(), n);
        }
        for (NRule& nr : made) {
          nr.rule.lhs = shared.table.intern(nr.rule.lhs);
          nr.rule.rhs = shared.table.intern(nr.rule.rhs);
          out.push_back(std::move(nr));
        }
        release(rule);
      }
  return out;
}
}  // namespace

NRules toDRIM(NameSupply& ns, const RDecls& ds, const Sig& sig) {
  return translateRules(ns, ds, sig, [](const RRule&) {});
}

NRules toDRIMReleasing(NameSupply& ns, RDecls& ds, const Sig& sig) {
  // Each parsed rule is let go as soon as it is translated, so that the
  // translated rules take the place of the parsed ones in memory.
  return translateRules(ns, ds, sig, [](RRule& r) { r = RRule{}; });
}

Sig sigDRIM(const RDecls& ds) {
  Sig out;
  // A repeated declaration adds nothing (the first one is looked up), and a
  // symbol listed twice would also be counted among the constructors.
  std::unordered_set<std::string_view> seen;
  // Declarations of one type share its node; their flat type is made once.
  std::unordered_map<const TyNode*, Ty> flat;
  for (const RDecl& d : ds)
    if (const auto* f = std::get_if<RFun>(&d))
      for (const Decl& decl : f->decls) {
        if (!seen.insert(decl.name).second) continue;
        auto it = flat.find(decl.type.get());
        if (it == flat.end()) it = flat.emplace(decl.type.get(), uncurTy(decl.type)).first;
        out.push_back(Decl{decl.name, it->second});
      }
  return out;
}


namespace {
NRules trRruleIn(NameSupply& ns, const SigIndex& sig, const Name& label, const NameSet& vs, const RRule& r,
                 TrShare* share) {
  EtaKept* kept = share ? &share->kept : nullptr;
  Tm lhs = etaWith(ns, Form::Plain, sig, std::nullopt, trRTmIn(vs, r.lhs, share), true, kept);
  Tm rhs = etaWith(ns, Form::Plain, sig, std::nullopt, trRTmIn(vs, r.rhs, share), true, kept);
  NRules out{NRule{label, Rule{lhs, rhs}}};
  if (hasAP(rhs)) out.push_back(apRule());
  return out;
}
}  // namespace

NRules trRrule(NameSupply& ns, const Sig& sig, const Name& label, const std::vector<Name>& vs, const RRule& r) {
  return trRruleIn(ns, SigIndex(sig), label, NameSet(vs.begin(), vs.end()), r);
}

namespace {
// The names bound where a subterm stands: a binder's name is bound in its body only.
struct Scope {
  const NameSet& outer;                          // bound everywhere
  std::unordered_map<Name, int> binders;         // binders above, with their multiplicity
  std::size_t open = 0;                          // the binders above, counted
  bool bound(const Name& x) const {
    if (outer.count(x)) return true;
    auto it = binders.find(x);
    return it != binders.end() && it->second > 0;
  }
  bool empty() const { return open == 0 && outer.empty(); }
};

Tm trNode(const NameSet& vs, Scope& sc, const RTm& r, TrShare* share);

// Where no name is bound the translation of a raw term depends on nothing
// else: a subterm held by several rules is translated once.
Tm trIn(const NameSet& vs, Scope& sc, const RTm& r, TrShare* share = nullptr) {
  if (!share || !sc.empty() || !r.shared()) return trNode(vs, sc, r, share);
  auto it = share->done.find(r.get());
  if (it != share->done.end()) return it->second.second;
  Tm out = share->table.intern(trNode(vs, sc, r, share));
  share->done.emplace(r.get(), std::pair{r, out});
  share->kept.emplace(out.get(), false);
  return out;
}

Tm trNode(const NameSet& vs, Scope& sc, const RTm& r, TrShare* share) {
  return std::visit(
      overloaded{
          [&](const RID& n) -> Tm {
            if (sc.bound(n.name)) return mkV(n.name);
            if (vs.count(n.name)) return mkMeta(upper(n.name), {});
            return mkFun(n.name, {});
          },
          [&](const RV& n) -> Tm { return mkV(n.name); },
          [&](const RApp& n) -> Tm {
            RTm spine = flatR(r);
            const auto* seq = std::get_if<RSeq>(&spine->v);
            DRIM_ASSERT(seq, "tr: an application spine is a sequence");
            const RTm& u = seq->head;
            auto args = [&] { return smapR([&](const RTm& a) { return trIn(vs, sc, a, share); }, seq->rest); };
            if (const auto* id = std::get_if<RID>(&u->v)) {
              // A bound name applied is no variable of the rules: it stays a symbol.
              if (vs.count(id->name) && !sc.bound(id->name)) return mkMeta(upper(id->name), args());
              return mkFun(id->name, args());
            }
            if (const auto* v = std::get_if<RV>(&u->v)) return mkMeta(v->name, args());
            // A head that is no identifier: application by the symbol "ap".
            return mkFun(AP_, {trIn(vs, sc, n.fun, share), trIn(vs, sc, n.arg, share)});
          },
          [&](const RLam& n) -> Tm {
            for (const Name& x : n.xs) ++sc.binders[x];
            sc.open += n.xs.size();
            Tm body = trIn(vs, sc, n.body, share);
            sc.open -= n.xs.size();
            for (const Name& x : n.xs) --sc.binders[x];
            for (auto it = n.xs.rbegin(); it != n.xs.rend(); ++it) body = mkAbs(*it, body);
            return body;
          },
          [&](const auto&) -> Tm { throw Error("tr: error in " + ctorText(r)); },
      },
      r->v);
}

Tm trScoped(const NameSet& vs, const NameSet& outer, const RTm& r, TrShare* share = nullptr) {
  Scope sc{outer, {}};
  return trIn(vs, sc, r, share);
}

Tm trRTmIn(const NameSet& vs, const RTm& r, TrShare* share) { return trScoped(vs, NameSet{}, r, share); }
}  // namespace

Tm trRTm(const std::vector<Name>& vs, const RTm& r) { return trRTmIn(NameSet(vs.begin(), vs.end()), r); }

Tm tr(const std::vector<Name>& vs, const std::vector<Name>& bvs, const RTm& r) {
  return trScoped(NameSet(vs.begin(), vs.end()), NameSet(bvs.begin(), bvs.end()), r);
}

namespace {
// The names a new binder must avoid where it is put: the binders above it and
// the object variables free in the term it abstracts.
// The free names are gathered only when a binder is put: most arguments get none.
struct Avoid {
  const std::vector<Name>& above;
  Tm abstracted;  // null: no term
  Names freeNames;
  bool gathered = false;
  void gather() {
    if (gathered) return;
    if (abstracted) freeNames = freevars(abstracted);
    gathered = true;
  }
  bool taken(const Name& y) {
    gather();
    return elem(y, above) || elem(y, freeNames);
  }
  void add(const Name& y) {
    gather();
    freeNames.push_back(y);
  }
};

// The abstractions that the argument type asks for around head(args ++ new variables).
Tm expandBy(NameSupply& ns, const Ty& ty, const std::function<Tm(const Tms&)>& build, Form form, bool meta, const Name& m,
            Avoid avoid) {
  // Every argument of the type, also of an arrow result (a -> b -> c takes two):
  // the eta-long form applies to all of them.
  size_t arity = 0;
  for (const Ty* cur = &ty; const auto* a = std::get_if<TyArrow>(&(*cur)->v); cur = &a->result)
    arity += a->args.size();
  if (arity == 0) return build({});
  if (arity == 1) {
    Name x = avoid.taken("x") ? freshName(ns, "x", [&](const Name& y) { return avoid.taken(y); }) : Name("x");
    return mkAbs(x, build({mkV(x)}));
  }
  std::vector<Name> zs;
  for (size_t i = 0; i < arity; ++i) {
    zs.push_back(freshName(ns, "x", [&](const Name& y) { return avoid.taken(y); }));
    avoid.add(zs.back());  // the names of one expansion differ too
  }
  Tms extra;
  for (const Name& z : zs) extra.push_back(mkV(z));
  Tm body = (form == Form::AP && meta) ? mkAPtm(m, extra) : build(extra);
  for (auto it = zs.rbegin(); it != zs.rend(); ++it) body = mkAbs(*it, body);
  return body;
}

// above: the binders on the path from the root of the rule side to t.
// nested: the arguments of a function application at an argument place are
// expanded too. Rule sides need it: on a left side a bare meta-variable of
// arrow type would match only itself, and both sides must be in the one
// eta-long form, so that a bare argument and its expanded spelling are read
// as one rule.
Tm etaIn(NameSupply& ns, Form form, const SigIndex& sig, const ArgCtx& c, const Tm& t, std::vector<Name>& above, bool nested,
         EtaKept* kept) {
  // Unchanged, the application drew no name; its children's places do not
  // depend on where it stands.
  auto keptAlready = [&] {
    if (!kept) return false;
    auto it = kept->find(t.get());
    return it != kept->end() && it->second;
  };
  auto keep = [&](const Tm& out) {
    if (kept && out.get() == t.get())
      if (auto it = kept->find(t.get()); it != kept->end()) it->second = true;
    return out;
  };
  if (c) {
    if (const auto* m = std::get_if<TmMeta>(&t->v); m && m->args.empty()) {
      Ty ty = sig.argTy(c->first, c->second);
      return expandBy(ns, ty, [&](const Tms& extra) { return extra.empty() ? t : mkMeta(m->m, extra); }, form, true,
                      m->m, Avoid{above, Tm(), {}});
    }
    if (const auto* g = std::get_if<TmFun>(&t->v); g && form == Form::Plain) {
      Ty ty = sig.argTy(c->first, c->second);
      const bool base = nested && !std::holds_alternative<TyArrow>(ty->v);
      if (base && keptAlready()) return t;
      Tms args = g->args;
      bool changed = false;
      if (nested)
        for (size_t j = 0; j < args.size(); ++j) {
          Tm a = etaIn(ns, form, sig, ArgCtx{{g->f, static_cast<int>(j + 1)}}, args[j], above, nested, kept);
          changed = changed || a.get() != args[j].get();
          args[j] = std::move(a);
        }
      Tm t2 = changed ? mkFun(g->f, args) : t;
      if (base) return keep(t2);
      return expandBy(ns,
          ty,
          [&](const Tms& extra) {
            if (extra.empty()) return t2;
            Tms all = args;
            all.insert(all.end(), extra.begin(), extra.end());
            return mkFun(g->f, std::move(all));
          },
          form, false, g->f, Avoid{above, t2, {}});
    }
  }
  auto go = [&](const Tm& u) { return etaIn(ns, form, sig, std::nullopt, u, above, nested, kept); };
  return std::visit(
      overloaded{
          [&](const TmV&) { return t; },
          [&](const TmFun& n) {
            if (nested && keptAlready()) return t;
            int j = 0;
            Tm out = mapChildren(t, [&](const Tm& a) { return etaIn(ns, form, sig, ArgCtx{{n.f, ++j}}, a, above, nested, kept); });
            return nested ? keep(out) : out;
          },
          [&](const TmAbs& n) {
            above.push_back(n.x);
            Tm u = mapChildren(t, go);
            above.pop_back();
            return u;
          },
          [&](const TmMeta& n) {
            Tms args;
            for (const Tm& a : n.args) args.push_back(go(a));
            return form == Form::AP ? mkAPtm(n.m, args) : mkMeta(n.m, std::move(args));
          },
          [&](const TmFlex&) -> Tm {
            std::string msg = form == Form::AP ? "etaExpAP at " : "etaExp at ";
            ctorText(msg, 0, sig.sig);
            ctorText(msg, 0, c);
            ctorText(msg, 0, t);
            throw Error(msg);
          },
      },
      t->v);
}

Tm etaWith(NameSupply& ns, Form form, const SigIndex& sig, const ArgCtx& c, const Tm& t, bool nested, EtaKept* kept) {
  std::vector<Name> above;
  return etaIn(ns, form, sig, c, t, above, nested, kept);
}
}  // namespace

Tm etaExp(NameSupply& ns, const Sig& sig, const ArgCtx& c, const Tm& t) {
  return etaWith(ns, Form::Plain, SigIndex(sig), c, t, false);
}
Tm etaExpand(NameSupply& ns, const Sig& sig, const Tm& t) { return etaExp(ns, sig, std::nullopt, t); }
Tm etaExpAP(NameSupply& ns, const Sig& sig, const ArgCtx& c, const Tm& t) {
  return etaWith(ns, Form::AP, SigIndex(sig), c, t, false);
}
Tm etaExpandAP(NameSupply& ns, const Sig& sig, const Tm& t) { return etaExpAP(ns, sig, std::nullopt, t); }

Tm addAP_tr(const std::vector<Name>& vs, const RTm& r) {
  if (const auto* app = std::get_if<RApp>(&r->v))
    if (const auto* id = std::get_if<RID>(&app->fun->v); id && elem(id->name, vs))
      return mkFun(AP_, {mkMeta(id->name, {}), trRTm(vs, app->arg)});
  if (const auto* lam = std::get_if<RLam>(&r->v)) return addAP_tr(vs, lam->body);
  return trRTm(vs, r);
}

NRules trRruleAP(NameSupply& ns, const Sig& sig, const Name& label, const std::vector<Name>& vs, const RRule& r) {
  SigIndex index(sig);
  Tm lhs = etaWith(ns, Form::AP, index, std::nullopt, addAP_tr(vs, r.lhs), true);
  Tm rhs = etaWith(ns, Form::Plain, index, std::nullopt, trRTm(vs, r.rhs), true);
  NRules out{NRule{label, Rule{lhs, rhs}}};
  if (hasAP(rhs)) out.push_back(apRule());
  return out;
}

RDecls swap(const RDecls&) { throw Error("swap: not defined for file sections"); }

}  // namespace drim
