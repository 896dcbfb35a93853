// Translation of parsed rules into labelled, eta-expanded meta-rules.
#include "core/Translate.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "core/ApForm.h"
#include "model/CtorText.h"
#include "model/Print.h"
#include "model/PrintTy.h"
#include "model/Utils.h"
#include "unify/Lambda.h"

namespace drim {

namespace {
bool member(const Name& x, const std::vector<Name>& xs) { return std::find(xs.begin(), xs.end(), x) != xs.end(); }

// The signature with its first declaration of each name at hand: large files
// look symbols up once per argument.
struct SigIndex {
  const Sig& sig;
  std::unordered_map<Name, Ty> first;
  explicit SigIndex(const Sig& s) : sig(s) {
    for (const Decl& d : s) first.emplace(d.name, d.type);
  }
  Ty argTy(const Name& f, int i) const {
    auto it = first.find(f);
    return argTyOf(f, i, it == first.end() ? mkUnknown() : it->second);
  }
};

enum class Form { Plain, AP };
Tm etaWith(Form form, const SigIndex& sig, const ArgCtx& c, const Tm& t);
using NameSet = std::unordered_set<Name>;
NRules trRruleIn(const SigIndex& sig, const Name& label, const NameSet& vs, const RRule& r);
Tm trRTmIn(const NameSet& vs, const RTm& r);

// Declared variables become meta-variables named in upper case.
Name upper(Name s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
}  // namespace

NRules toDRIM(const RDecls& ds) {
  Sig sig = sigDRIM(ds);
  SigIndex index(sig);
  Names names = getVARS(ds);
  NameSet vs(names.begin(), names.end());
  NRules out;
  int k = 0;
  for (const RRule& r : getRULES(ds))
    for (NRule& nr : trRruleIn(index, std::to_string(++k), vs, r)) out.push_back(std::move(nr));
  return out;
}

Sig sigDRIM(const RDecls& ds) {
  Sig out;
  for (const Decl& d : getFUN(ds)) out.push_back(Decl{d.name, uncurTy(d.type)});
  return out;
}

Sig toSig(const RDecls& ds) { return sigDRIM(ds); }

namespace {
NRules trRruleIn(const SigIndex& sig, const Name& label, const NameSet& vs, const RRule& r) {
  Tm lhs = etaWith(Form::Plain, sig, std::nullopt, trRTmIn(vs, r.lhs));
  Tm rhs = etaWith(Form::Plain, sig, std::nullopt, trRTmIn(vs, r.rhs));
  NRules out{NRule{label, Rule{lhs, rhs}}};
  if (hasAP(rhs)) out.push_back(apRule());
  return out;
}
}  // namespace

NRules trRrule(const Sig& sig, const Name& label, const std::vector<Name>& vs, const RRule& r) {
  return trRruleIn(SigIndex(sig), label, NameSet(vs.begin(), vs.end()), r);
}

namespace {
Tm trIn(const NameSet& vs, const NameSet& bvs, const RTm& r) {
  return std::visit(
      [&](const auto& n) -> Tm {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, RID>) {
          if (bvs.count(n.name)) return mkV(n.name);
          if (vs.count(n.name)) return mkMeta(upper(n.name), {});
          return mkFun(n.name, {});
        } else if constexpr (std::is_same_v<N, RV>) {
          return mkV(n.name);
        } else if constexpr (std::is_same_v<N, RApp>) {
          RTm spine = flatR(r);
          const auto* seq = std::get_if<RSeq>(&spine->v);
          DRIM_ASSERT(seq, "tr: an application spine is a sequence");
          const RTm& u = seq->head;
          auto args = [&] { return smapR([&](const RTm& a) { return trIn(vs, bvs, a); }, seq->rest); };
          if (const auto* id = std::get_if<RID>(&u->v)) {
            if (vs.count(id->name)) return mkMeta(upper(id->name), args());
            return mkFun(id->name, args());
          }
          if (const auto* v = std::get_if<RV>(&u->v)) return mkMeta(v->name, args());
          // A head that is no identifier: application by the symbol "ap".
          return mkFun(AP_, {trIn(vs, bvs, n.fun), trIn(vs, bvs, n.arg)});
        } else if constexpr (std::is_same_v<N, RLam>) {
          Tm body = trIn(vs, bvs, n.body);
          for (auto it = n.xs.rbegin(); it != n.xs.rend(); ++it) body = mkAbs(*it, body);
          return body;
        } else {
          throw Error("tr: error in " + ctorText(r));
        }
      },
      r->v);
}

// A name bound anywhere in r counts as bound everywhere in r.
Tm trRTmIn(const NameSet& vs, const RTm& r) {
  Names bvs = boundvarsR(r);
  return trIn(vs, NameSet(bvs.begin(), bvs.end()), r);
}
}  // namespace

Tm trRTm(const std::vector<Name>& vs, const RTm& r) { return trRTmIn(NameSet(vs.begin(), vs.end()), r); }

Tm tr(const std::vector<Name>& vs, const std::vector<Name>& bvs, const RTm& r) {
  return trIn(NameSet(vs.begin(), vs.end()), NameSet(bvs.begin(), bvs.end()), r);
}

namespace {
// The abstractions that the argument type asks for around head(args ++ new variables).
Tm expandBy(const Ty& ty, const std::function<Tm(const Tms&)>& build, Form form, bool meta, const Name& m) {
  const auto* arrow = std::get_if<TyArrow>(&ty->v);
  if (!arrow || arrow->args.empty()) return build({});
  if (arrow->args.size() == 1) return mkAbs("x", build({mkV("x")}));
  std::vector<Name> zs;
  for (size_t i = 0; i < arrow->args.size(); ++i) zs.push_back(xxNewO("x"));
  Tms extra;
  for (const Name& z : zs) extra.push_back(mkV(z));
  Tm body = (form == Form::AP && meta) ? mkAPtm(m, extra) : build(extra);
  for (auto it = zs.rbegin(); it != zs.rend(); ++it) body = mkAbs(*it, body);
  return body;
}

Tm etaWith(Form form, const SigIndex& sig, const ArgCtx& c, const Tm& t) {
  if (c) {
    if (const auto* m = std::get_if<TmMeta>(&t->v); m && m->args.empty()) {
      Ty ty = sig.argTy(c->first, c->second);
      return expandBy(ty, [&](const Tms& extra) { return extra.empty() ? t : mkMeta(m->m, extra); }, form, true,
                      m->m);
    }
    if (const auto* g = std::get_if<TmFun>(&t->v); g && form == Form::Plain) {
      Ty ty = sig.argTy(c->first, c->second);
      return expandBy(
          ty,
          [&](const Tms& extra) {
            if (extra.empty()) return t;
            Tms args = g->args;
            args.insert(args.end(), extra.begin(), extra.end());
            return mkFun(g->f, std::move(args));
          },
          form, false, g->f);
    }
  }
  return std::visit(
      [&](const auto& n) -> Tm {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, TmV>) {
          return t;
        } else if constexpr (std::is_same_v<N, TmFun>) {
          Tms args;
          for (size_t j = 0; j < n.args.size(); ++j)
            args.push_back(etaWith(form, sig, ArgCtx{{n.f, static_cast<int>(j + 1)}}, n.args[j]));
          return mkFun(n.f, std::move(args));
        } else if constexpr (std::is_same_v<N, TmAbs>) {
          return mkAbs(n.x, etaWith(form, sig, std::nullopt, n.body));
        } else if constexpr (std::is_same_v<N, TmMeta>) {
          Tms args;
          for (const Tm& a : n.args) args.push_back(etaWith(form, sig, std::nullopt, a));
          return form == Form::AP ? mkAPtm(n.m, args) : mkMeta(n.m, std::move(args));
        } else {
          std::string msg = form == Form::AP ? "etaExpAP at " : "etaExp at ";
          ctorText(msg, 0, sig.sig);
          ctorText(msg, 0, c);
          ctorText(msg, 0, t);
          throw Error(msg);
        }
      },
      t->v);
}
}  // namespace

Tm etaExp(const Sig& sig, const ArgCtx& c, const Tm& t) { return etaWith(Form::Plain, SigIndex(sig), c, t); }
Tm etaExpand(const Sig& sig, const Tm& t) { return etaExp(sig, std::nullopt, t); }
Tm etaExpAP(const Sig& sig, const ArgCtx& c, const Tm& t) { return etaWith(Form::AP, SigIndex(sig), c, t); }
Tm etaExpandAP(const Sig& sig, const Tm& t) { return etaExpAP(sig, std::nullopt, t); }

Tm addAP_tr(const std::vector<Name>& vs, const RTm& r) {
  if (const auto* app = std::get_if<RApp>(&r->v))
    if (const auto* id = std::get_if<RID>(&app->fun->v); id && member(id->name, vs))
      return mkFun(AP_, {mkMeta(id->name, {}), trRTm(vs, app->arg)});
  if (const auto* lam = std::get_if<RLam>(&r->v)) return addAP_tr(vs, lam->body);
  return trRTm(vs, r);
}

NRules trRruleAP(const Sig& sig, const Name& label, const std::vector<Name>& vs, const RRule& r) {
  SigIndex index(sig);
  Tm lhs = etaWith(Form::AP, index, std::nullopt, addAP_tr(vs, r.lhs));
  Tm rhs = etaWith(Form::Plain, index, std::nullopt, trRTm(vs, r.rhs));
  NRules out{NRule{label, Rule{lhs, rhs}}};
  if (hasAP(rhs)) out.push_back(apRule());
  return out;
}

std::string centering(const std::string& s) {
  long n = 38 - static_cast<long>(s.size()) / 2;
  return n > 0 ? std::string(static_cast<size_t>(n), ' ') + s : s;
}

void pr(const RDecls& ds) { pr(toDRIM(ds)); }

RDecls swap(const RDecls&) { throw Error("swap: not defined for file sections"); }

}  // namespace drim
