// The "ap" vocabulary, raw-term spines, binder operations and predicates.
#include "core/ApForm.h"

#include <unordered_set>

#include "model/TmWalk.h"
#include "model/Utils.h"

namespace drim {

std::string showLOG(LOG sw) { return sw == LOG::ON ? "ON" : "OFF"; }

// The rule is built on the first call; every later call returns a reference to that same object.
const NRule& apRule() {
  static const NRule r{AP_, Rule{mkFun(AP_, {mkAbs("x", mkMeta("M", {mkV("x")})), mkMeta("N", {})}),
                                 mkMeta("M", {mkMeta("N", {})})}};
  return r;
}

// Any flex node the walk reaches raises Error instead of counting as false.
bool hasAP(const Tm& t) {
  return anySubterm(t, [](const Tm& u) {
    if (std::holds_alternative<TmFlex>(u->v)) throw Error("hasAP: a postponed flex-flex pair has no \"ap\" form");
    const auto* f = std::get_if<TmFun>(&u->v);
    return f && f->f == AP_;
  });
}

// The result is left-nested: m with [a,b] gives ap(ap(M,a),b), and an empty list gives the bare
// meta-variable.
Tm mkAPtm(const Name& m, const Tms& ts) {
  Tm c = mkMeta(m, {});
  for (const Tm& t : ts) c = mkFun(AP_, {c, t});
  return c;
}

bool isAP(const std::string& s) { return s == AP_; }

bool isAtomicR(const RTm& r) {
  return std::holds_alternative<RID>(r->v) || std::holds_alternative<RV>(r->v);
}

// The heads of a are collected and then re-linked onto b from the right. For example [x,y] joined
// with [z] gives [x,y,z]. If a ends in a term that is no REnd, that term becomes an element just
// before b.
RTm sappendR(const RTm& a, const RTm& b) {
  // Walk the sequence iteratively: argument lists can be long.
  std::vector<RTm> heads;
  RTm cur = a;
  while (const auto* s = std::get_if<RSeq>(&cur->v)) {
    heads.push_back(s->head);
    cur = s->rest;
  }
  RTm out = std::holds_alternative<REnd>(cur->v) ? b : mkRSeq(cur, b);
  for (auto it = heads.rbegin(); it != heads.rend(); ++it) out = mkRSeq(*it, out);
  return out;
}

// The left spine is flattened recursively. RApp(RApp(f,a),b) gives [f,a] from the inner call and
// then [f,a,b]. An atomic function applied to a sequence takes that sequence as its argument list.
RTm flatR(const RTm& r) {
  const auto* app = std::get_if<RApp>(&r->v);
  if (!app) return r;
  if (isAtomicR(app->fun)) {
    if (std::holds_alternative<RSeq>(app->arg->v)) return mkRSeq(app->fun, app->arg);
    return mkRSeq(app->fun, mkRSeq(app->arg, mkREnd()));
  }
  return sappendR(flatR(app->fun), mkRSeq(app->arg, mkREnd()));
}

std::string space(int n) {
  DRIM_ASSERT(n >= 0, "space: negative count");
  return std::string(static_cast<size_t>(n), ' ');
}

// The walk stops at the first non-abstraction, so x.y.t with n=5 gives [x,y]. An n of zero or less
// gives an empty list.
std::vector<Name> binders(long n, const Tm& t) {
  std::vector<Name> out;
  const Tm* cur = &t;
  for (; n > 0; --n) {
    const auto* a = std::get_if<TmAbs>(&(*cur)->v);
    if (!a) break;
    out.push_back(a->x);
    cur = &a->body;
  }
  return out;
}

// It stops at the first non-abstraction, so at most n binders are removed.
Tm stripBinders(long n, const Tm& t) {
  const Tm* cur = &t;
  for (; n > 0; --n) {
    const auto* a = std::get_if<TmAbs>(&(*cur)->v);
    if (!a) break;
    cur = &a->body;
  }
  return *cur;
}

Tm stripBinders_(const Tm& t) {
  const Tm* cur = &t;
  while (const auto* a = std::get_if<TmAbs>(&(*cur)->v)) cur = &a->body;
  return *cur;
}

bool binderHeaded(const Tm& t) { return std::holds_alternative<TmAbs>(t->v); }

// Only a variable or a meta-variable without arguments can qualify, and its name must be in vs. An
// empty ts gives true.
bool subsetvars(const Tms& ts, const std::vector<Name>& vs) {
  return std::all_of(ts.begin(), ts.end(), [&](const Tm& t) {
    return std::visit(
        overloaded{
            [&](const TmV& v) { return elem(v.name, vs); },
            [&](const TmMeta& m) { return m.args.empty() && elem(m.m, vs); },
            [](const auto&) { return false; },
        },
        t->v);
  });
}

namespace {
// An empty name starts with no letter, so it counts as usual.
bool startsWith(const std::string& s, char c) { return !s.empty() && s[0] == c; }
}  // namespace

bool valueVar(const std::string& s) { return startsWith(s, 'V'); }
bool nonvalueVar(const std::string& s) { return startsWith(s, 'P'); }
bool usualVar(const std::string& s) { return !valueVar(s) && !nonvalueVar(s); }
bool isA(const std::string& s) { return startsWith(s, 'A'); }
bool isB(const std::string& s) { return startsWith(s, 'B'); }

// Leading binders are stripped first. What remains is a value if it is a variable, a "lam"
// application or a meta-variable whose name starts with 'V'.
bool value(const Tm& t) {
  const Tm* cur = &t;
  while (const auto* a = std::get_if<TmAbs>(&(*cur)->v)) cur = &a->body;
  return std::visit(
      overloaded{
          [](const TmV&) { return true; },
          [](const TmFun& f) { return f.f == "lam"; },
          [](const TmMeta& m) { return valueVar(m.m); },
          [](const auto&) { return false; },  // FLEX; binders are stripped
      },
      (*cur)->v);
}

bool nonvalue(const Tm& t) { return !value(t); }

// A name starting with 'V' needs a value, and one starting with 'P' needs a non-value. Any other
// name accepts every term, and an empty substitution passes.
bool valueUnifier(const MSubst& th) {
  for (const auto& [x, t] : th) {
    bool ok = (valueVar(x) && value(t)) || (nonvalueVar(x) && nonvalue(t)) || usualVar(x);
    if (!ok) return false;
  }
  return true;
}

// A plain variable also counts, not only a meta-variable application.
bool isMetaApp(const Tm& t) {
  return std::holds_alternative<TmV>(t->v) || std::holds_alternative<TmMeta>(t->v);
}
bool isMetaAppTruely(const Tm& t) { return std::holds_alternative<TmMeta>(t->v); }
bool isAbs(const Tm& t) { return std::holds_alternative<TmAbs>(t->v); }
bool isVar(const Tm& t) {
  if (std::holds_alternative<TmV>(t->v)) return true;
  const auto* m = std::get_if<TmMeta>(&t->v);
  return m && m->args.empty();
}

// The answer is false as soon as a name in the freevars list appears there a second time.
bool linearOvar(const Tm& t) {
  std::vector<Name> xs = freevars(t);
  std::unordered_set<Name> seen;
  for (const Name& x : xs)
    if (!seen.insert(x).second) return false;
  return true;
}

}  // namespace drim
