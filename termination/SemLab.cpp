// Higher-order semantic labelling.
#include "termination/SemLab.h"

#include <iostream>

#include "core/ApForm.h"
#include "model/Depth.h"
#include "model/Print.h"
#include "model/PrintTy.h"
#include "model/TmWalk.h"
#include "model/Typing.h"
#include "model/Utils.h"
#include "termination/Poly.h"

namespace drim {

namespace {

// Rebuilds t, replacing each outermost application of f by labelling(f) with the same arguments.
// Every match overwrites latest, so latest ends with the arguments of the match visited last. It
// stays untouched when f never occurs.
Tm walk(const Name& f, const Tm& t, std::optional<Tms>& latest, int depth) {
  // The depth counts nesting from 0 at the root passed in by sea. A deeper term ends the run
  // instead of recursing further.
  if (depth > kMaxTermDepth)
    throw Error("sea: term nested more than " + std::to_string(kMaxTermDepth) + " levels deep");
  if (std::holds_alternative<TmFlex>(t->v)) throw Error("sea: a postponed flex-flex pair");
  // The arguments of a matched f are not walked. Occurrences of f nested inside them stay
  // unlabelled and never reach latest.
  if (const auto* a = std::get_if<TmFun>(&t->v); a && a->f == f) {
    latest = a->args;
    return mkFun(labelling(f), a->args);
  }
  return mapChildren(t, [&](const Tm& u) { return walk(f, u, latest, depth + 1); });
}

}  // namespace

// BOT means f did not occur on the walked side. If f occurred with no arguments, latest is empty
// and xxHSLpi throws here.
Tm SearchResult::key() const { return latest ? xxHSLpi("sea", *latest) : mkV("BOT"); }

Name labelling(const Name& f) { return f + "%"; }

bool funHeaded(const Tm& t) { return std::holds_alternative<TmFun>(t->v); }

// Scans in order, so [x, g(y), h] gives g(y). With no function-headed entry the result is V "bot".
Tm xxHSLpi(const std::string& caller, const Tms& ts) {
  if (ts.empty()) throw Error("xxHSLpi is called with " + caller);
  for (const Tm& t : ts)
    if (funHeaded(t)) return t;
  return mkV("bot");
}

Tm xxFirstArg(const Tm& t) {
  const auto* f = std::get_if<TmFun>(&t->v);
  if (!f) throw Error("xxFirstArg: not a function application: " + showTm(LogMode::Plain, t));
  return xxHSLpi("xxFirstArg", f->args);
}

// Looks through any number of abstractions to the head. A meta-variable has a name only when it is
// applied to nothing.
Name pickName(const Tm& t) {
  const Tm* cur = &t;
  while (const auto* a = std::get_if<TmAbs>(&(*cur)->v)) cur = &a->body;
  if (const auto* v = std::get_if<TmV>(&(*cur)->v)) return v->name;
  if (const auto* f = std::get_if<TmFun>(&(*cur)->v)) return f->f;
  if (const auto* m = std::get_if<TmMeta>(&(*cur)->v)) {
    if (m->args.empty()) return m->m;
    throw Error("pickName: " + showTm(LogMode::Plain, *cur));
  }
  throw Error("pickName: a postponed flex-flex pair");
}

// r.term starts as t only to build r. The walk fills r.latest by reference and then replaces
// r.term.
SeaResult sea(const Name& f, const Tm& t) {
  SeaResult r{t, std::nullopt};
  r.term = walk(f, t, r.latest, 0);
  return r;
}

SearchResult search(const Name& f, const Tm& t) {
  SeaResult s = sea(f, t);
  return SearchResult{std::move(s.term), std::move(s.latest)};
}

// The two returned rules are the rule unchanged when either side is not function-headed. Otherwise
// the labelled rule keeps the left side and labels the right side, and the key rule maps the left
// side's first function-headed argument to the key. If f is absent on the right, the key is V
// "BOT", so the key label ends in "/BOT".
std::tuple<NRule, NRule, Decl> pickKeyPair(const Name& label, const NRules& rs, const Sig& sig) {
  const NRule r = pickNRule(label, rs);
  const auto* l = std::get_if<TmFun>(&r.rule.lhs->v);
  if (!l || !funHeaded(r.rule.rhs)) return {r, r, Decl{"bot", mkB("bot")}};
  const SearchResult s = search(l->f, r.rule.rhs);
  NRule labelled{label + "L", Rule{r.rule.lhs, s.term}};
  std::cerr << "\nKey rule=" << label << "\n";
  const Tm k = s.key();
  const Tm keyLhs = l->args.empty() ? mkFun(l->f, {}) : stripBinders_(xxHSLpi("pickKeyPair", l->args));
  NRule key{label + "/" + pickName(k), Rule{keyLhs, k}};
  return {std::move(key), std::move(labelled), Decl{labelling(l->f), lookupSig(l->f, sig)}};
}

Names funSyms(const NRules& rs) {
  Names all;
  for (const NRule& r : rs) {
    Names fs = funsRule(r);
    all.insert(all.end(), fs.begin(), fs.end());
  }
  return nub_(all);
}

}  // namespace drim
