// Explicit-substitution translation and the binding-system test.
#include "termination/ExplicitSubst.h"

#include <algorithm>
#include <string>

#include "core/ApForm.h"
#include "model/CtorText.h"
#include "model/PrintTy.h"
#include "model/TmWalk.h"
#include "model/Typing.h"
#include "model/Utils.h"

namespace drim {

namespace {

// kX is the bound variable name shared by casevars, the abstractions that mkSubtm and mkSubedtm
// build, and the abstraction fstRule builds.
const Name kX = "x";

Tm var(const Tm& t) { return mkFun(VAR_, {t}); }
Tm metaA() { return mkMeta("A", {}); }

// sub(first, rest...)
Tm subTm(const Tm& first, const Tms& rest) {
  // The abstraction comes first and the packed terms follow. This gives SUB_ 1 + rest.size()
  // arguments, matching the SUB_ declaration that mkSubsys adds (vt, then count copies of t).
  Tms args;
  args.reserve(rest.size() + 1);
  args.push_back(first);
  args.insert(args.end(), rest.begin(), rest.end());
  return mkFun(SUB_, std::move(args));
}

// The three groups of substitution rules over the packed terms ks.
NRules subRules(const Sig& sig, const Tm& varxRhs, const Tms& ks, const std::vector<Constr>& cs) {
  NRules out;
  // Two variable rules plus one rule per constructor.
  out.reserve(cs.size() + 2);
  const Tms& cv = casevars();
  // sub(x.var(x), ks) rewrites to varxRhs, the packed term itself: h(K1..Kn) in mksubRule, the
  // bare N in mksubRuleMN.
  out.push_back(NRule{"sub-varx", Rule{subTm(cv[0], ks), varxRhs}});
  out.push_back(NRule{"sub-varA", Rule{subTm(cv[1], ks), varAMN()}});
  // One rule per constructor of the packed type pushes sub inside the constructor. For lam it is
  // sub(x.lam(y.J1[y,x]), ks) => lam(sub(x.y.J1[y,x], ks)).
  for (const auto& c : cs) {
    const Name& ci = std::get<0>(c);
    out.push_back(NRule{"sub-" + ci, Rule{subTm(mkSubtm(sig, ci), ks), mkSubedtm(ks, sig, ci)}});
  }
  return out;
}

// The parameters P1 .. Pk of c: mkParam of "x", Ji and the i-th argument type of nfTy.
Tms params(const Sig& sig, const Name& c) {
  Tms ps;
  int i = 0;
  // The counter starts at 1, so the names are J1..Jk. An argument type that is not an arrow with
  // at most two arguments makes mkParam end the run.
  for (const Ty& a : src(nfTy(lookupSig(c, sig)))) ps.push_back(mkParam(kX, std::string(1, J_) + std::to_string(++i), a));
  return ps;
}

// Some subterm of t (t included) satisfies p; a postponed pair ends the run.
template <class P>
bool anySubtm(const Tm& t, P&& p) {
  return anySubterm(t, [&](const Tm& u) {
    // p is tried first. A flex node that p rejects ends the run instead of counting as false.
    if (p(u)) return true;
    if (std::holds_alternative<TmFlex>(u->v)) throw Error("subtms: a postponed flex-flex pair");
    return false;
  });
}

}  // namespace

const Tms& casevars() {
  // Built once on first call. Index 0 is x.var(x) and index 1 is x.var(A); varA returns a
  // reference into this same vector.
  static const Tms cv{mkAbs(kX, var(mkV(kX))), mkAbs(kX, var(metaA()))};
  return cv;
}

const Tm& varA() { return casevars()[1]; }

const Tm& varAMN() {
  // The sub-varA right side has the binder dropped, so any variable other than x stays var(A).
  static const Tm t = var(metaA());
  return t;
}

bool isApTm(const Tm& t) {
  const auto* m = std::get_if<TmMeta>(&t->v);
  // Zero arguments, or three or more, give false.
  return m && (m->args.size() == 1 || m->args.size() == 2);
}

bool rhsAp(const NRule& r) { return isApTm(r.rule.rhs); }

std::optional<FstRule> fstRule(const NRule& r) {
  const Tm& l = r.rule.lhs;
  const auto* f = std::get_if<TmFun>(&l->v);
  // The left side needs a function with a first argument, that argument must itself be a function
  // application, and the right side must be M[s] with exactly one argument. A two-argument right
  // side passes rhsAp but yields nothing here.
  if (!f || f->args.empty()) return std::nullopt;
  const auto* g = std::get_if<TmFun>(&f->args[0]->v);
  const auto* m = std::get_if<TmMeta>(&r.rule.rhs->v);
  if (!g || !m || m->args.size() != 1) return std::nullopt;
  const Tm& s = m->args[0];
  const Tm mx = mkAbs(kX, mkMeta(m->m, {mkV(kX)}));
  const NRule key{"key2", Rule{f->args[0], mkMeta(m->m, {mkV(kX)})}};
  // For s = h(ss), h is packed with count |ss| and the right side becomes sub(x.M[x], ss). For
  // beta, s is the bare N, so the result is kind 0, name N, count 1, and the right side
  // sub(x.M[x], N).
  if (const auto* h = std::get_if<TmFun>(&s->v))
    return FstRule{1, h->f, static_cast<int>(h->args.size()), NRule{r.label, Rule{l, subTm(mx, h->args)}}, key};
  if (const auto* n = std::get_if<TmMeta>(&s->v); n && n->args.empty())
    return FstRule{0, n->m, 1, NRule{r.label, Rule{l, subTm(mx, {s})}}, key};
  return std::nullopt;
}

std::vector<Constr> enumConstrs(const Sig& sig, const Ty& ty) {
  std::vector<Constr> out;
  for (const Decl& d : sig)
    if (tgt(d.type) == ty) out.emplace_back(d.name, arity(d.name, sig), src(d.type));
  return out;
}

Tms mkSvars(int n) {
  Tms out;
  for (int i = 1; i <= n; ++i) out.push_back(mkMeta(std::string(1, K_) + std::to_string(i), {}));
  return out;
}

Tm mkParam(const Name& x, const Name& m, const Ty& ty) {
  if (const auto* a = std::get_if<TyArrow>(&ty->v)) {
    switch (a->args.size()) {
      // Arrow with no arguments: m[x]. One argument gives y.m[y,x] and two give y1.y2.m[y1,y2,x],
      // so x is always the last argument.
      case 0: return mkMeta(m, {mkV(x)});
      case 1: return mkAbs("y", mkMeta(m, {mkV("y"), mkV(x)}));
      case 2: return mkAbs("y1", mkAbs("y2", mkMeta(m, {mkV("y1"), mkV("y2"), mkV(x)})));
      default: break;
    }
  }
  throw Error("mkParam:" + ctorText(ty));
}

Tm mkSubtm(const Sig& sig, const Name& c) { return mkAbs(kX, mkFun(c, params(sig, c))); }

Tm mkSubedtm(const Tms& as, const Sig& sig, const Name& c) {
  Tms args;
  // Each parameter is abstracted over x again and wrapped in sub with the same packed terms.
  for (const Tm& p : params(sig, c)) args.push_back(subTm(mkAbs(kX, p), as));
  return mkFun(c, std::move(args));
}

NRules mksubRule(const Sig& sig, const Name& h) {
  // Packs h(K1..Kn) with n from h's arity. The constructors come from h's result type.
  const Tms ks = mkSvars(arity(h, sig));
  return subRules(sig, mkFun(h, ks), ks, enumConstrs(sig, tgt(lookupSig(h, sig))));
}

NRules mksubRuleMN(const NRules& rs, const Sig& sig, const Name& n) {
  const Tm nt = mkMeta(n, {});
  // Packs the single term N. Its type is inferred from how the rules use N.
  return subRules(sig, nt, {nt}, enumConstrs(sig, inferMvar(n, rs, sig)));
}

Ty attV(const Ty& t) {
  if (const auto* b = std::get_if<TyB>(&t->v)) return mkB(b->name + "V");
  // For example, term becomes termV. Arrows and constructors with arguments are returned as they
  // are.
  if (const auto* c = std::get_if<TyCon>(&t->v); c && c->args.empty()) return mkTyCon(c->con + "V", {});
  return t;
}

Ty toWHOASTy(const Ty& t) {
  const auto* a = std::get_if<TyArrow>(&t->v);
  if (!a) throw Error("toWHOASTy: not an arrow type " + ctorText(t));
  Tys args;
  args.reserve(a->args.size());
  for (const Ty& u : a->args) {
    // Only arguments that are arrows change, and only in their own argument types: (term -> term)
    // --> term becomes (termV -> term) --> term. The result type is untouched.
    if (const auto* ua = std::get_if<TyArrow>(&u->v)) {
      Tys inner;
      for (const Ty& v : ua->args) inner.push_back(attV(v));
      args.push_back(mkArrow(std::move(inner), ua->result));
    } else {
      args.push_back(u);
    }
  }
  return mkArrow(std::move(args), a->result);
}

Sig toWHOAS(const Sig& sig) {
  Sig out;
  out.reserve(sig.size());
  for (const Decl& d : sig) out.push_back(Decl{d.name, toWHOASTy(nfTy_(d.type))});
  return out;
}

std::tuple<Sig, NRules, NRule> mkSubsys(const NRules& rs, const Sig& sig) {
  auto unchanged = [&]() -> std::tuple<Sig, NRules, NRule> {
    // With rules present, the input is returned as it is and the first rule stands as the
    // rewritten rule.
    DRIM_ASSERT(!rs.empty(), "mkSubsys: no rules, so no rule to decrease");
    return {sig, rs, rs.front()};
  };
  // Only the first rule whose right side is an application is translated.
  auto cand = std::find_if(rs.begin(), rs.end(), rhsAp);
  if (cand == rs.end()) return unchanged();
  const std::optional<FstRule> fr = fstRule(*cand);
  if (!fr) return unchanged();
  // The order is: the rewritten rule, its sub rules, then the remaining rules in their original
  // order with the candidate left out.
  NRules rules{fr->rewritten};
  NRules subs = fr->kind == 1 ? mksubRule(sig, fr->name) : mksubRuleMN(rs, sig, fr->name);
  rules.insert(rules.end(), subs.begin(), subs.end());
  for (auto it = rs.begin(); it != rs.end(); ++it)
    if (it != cand) rules.push_back(*it);
  const Ty t = tgt(lookupSig(fr->name, sig));
  // var has the type attV(t) -> t, where t is the result type of the packed name.
  const Ty vt = mkArrow({attV(t)}, t);
  Sig nsig = toWHOAS(sig);
  nsig.push_back(Decl{VAR_, vt});
  Tys subArgs{vt};
  for (int i = 0; i < fr->count; ++i) subArgs.push_back(t);
  nsig.push_back(Decl{SUB_, mkArrow(std::move(subArgs), t)});
  return {std::move(nsig), std::move(rules), fr->rewritten};
}

NRule genKeyRel(const NRule& r) {
  const auto* l = std::get_if<TmFun>(&r.rule.lhs->v);
  const auto* rr = std::get_if<TmFun>(&r.rule.rhs->v);
  // Both sides need a function with at least one argument. If u1 has a free meta-variable that t1
  // lacks, r is returned unchanged.
  if (!l || !rr || l->args.empty() || rr->args.empty()) return r;
  const Tm& t1 = l->args[0];
  const Tm& u1 = rr->args[0];
  if (!subseteq(freeMvars(u1), freeMvars(t1))) return r;
  return NRule{r.label + "-key1", Rule{stripBinders_(t1), u1}};
}

bool isOVar(const Tm& t) { return std::holds_alternative<TmV>(t->v); }

bool isMetaAppTm(const Tm& t) {
  const auto* m = std::get_if<TmMeta>(&t->v);
  // A meta-variable with no arguments gives false, because all_of over an empty list holds.
  return m && !std::all_of(m->args.begin(), m->args.end(), isOVar);
}

bool isMetaAppTmR(const Tm& t) {
  if (isMetaAppTm(t)) return true;
  const auto* f = std::get_if<TmFun>(&t->v);
  return f && isAP(f->f);
}

bool noMetaApp(const NRule& r) {
  // The left side is tested with isMetaAppTm only. The right side also rejects applications of
  // "ap".
  return !anySubtm(r.rule.lhs, isMetaAppTm) && !anySubtm(r.rule.rhs, isMetaAppTmR);
}

// An empty rule list gives true.
bool bindingCRS(const NRules& rs, const Sig& /*sig*/) { return std::all_of(rs.begin(), rs.end(), noMetaApp); }

}  // namespace drim
