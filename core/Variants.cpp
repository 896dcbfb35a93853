// Renaming apart, positions in terms, validity of unifiers, answer conjunction.
#include "core/Variants.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/ApForm.h"
#include "model/CtorText.h"
#include "model/TmWalk.h"
#include "model/Utils.h"

namespace drim {

namespace {

// bound: the binders in scope, so an occurrence bound inside the side gets
// the bound suffix even when the same name also occurs free in that side.
Tm variGo(const std::vector<Name>& fv, std::vector<Name>& bound, const Tm& t,
          const std::string& a, const std::string& b) {
  // go recurses into a child with the same fv, the same binder stack and the same two suffixes.
  auto go = [&](const Tm& u) { return variGo(fv, bound, u, a, b); };
  // suffixed(s) makes a renamer that first turns primes into 'd' with ren and then appends s, so
  // suffixed("_b") maps "x'" to "xd_b".
  auto suffixed = [](const std::string& s) { return [&s](const Name& x) { return ren(x) + s; }; };
  return std::visit(
      overloaded{
          [&](const TmV& n) {
            // A variable is kept free only when it is in fv and no binder above binds it, and then
            // it only loses its primes. Any other variable gets suffix b, so under λx the x of
            // λx.x is renamed like its binder even if x also occurs free in the side.
            if (elem(n.name, fv) && !elem(n.name, bound)) return rebuild(t, go, ren);
            return rebuild(t, go, suffixed(b));
          },
          [&](const TmAbs& n) {
            // The binder is pushed before the rebuild so that occurrences in the body count as
            // bound, and it is renamed with b like them. It is popped afterwards so sibling
            // subterms do not see it.
            bound.push_back(n.x);
            Tm u = rebuild(t, go, suffixed(b));
            bound.pop_back();
            return u;
          },
          [&](const TmFun&) { return mapChildren(t, go); },
          [&](const TmMeta&) { return rebuild(t, go, suffixed(a)); },
          [&](const TmFlex&) -> Tm { throw Error("vari: a postponed flex-flex pair in a rule"); },
      },
      t->v);
}

// sel and bvsUpto call this. The message shows the rest of the position from the step where the
// walk stopped, and the subterm it stopped at.
[[noreturn]] void noPosition(const char* who, const Position& p, const Tm& t) {
  throw Error(std::string("<") + who + "> no position " + ctorText(p) + " in " + ctorText(t));
}

}  // namespace

// Example: ren("x''") is "xdd".
Name ren(const Name& x) {
  Name r = x;
  std::replace(r.begin(), r.end(), '\'', 'd');
  return r;
}

NameSupply::Reserved systemNames(const NRules& rs, const Sig& sig) {
  auto names = std::make_shared<std::unordered_set<std::string>>();
  auto add = [&](const Name& x) {
    names->insert(x);
    // vari turns primes into 'd', so a fresh name must avoid both "x'" and "xd".
    if (x.find('\'') != Name::npos) names->insert(ren(x));
  };
  for (const Decl& d : sig) add(d.name);
  // A walk with a stack of its own, each shared node once: deep or
  // shared terms cost neither stack nor repeated work.
  std::unordered_set<const TmNode*> seen;
  std::vector<const TmNode*> todo;
  for (const NRule& r : rs) {
    todo.push_back(r.rule.lhs.get());
    todo.push_back(r.rule.rhs.get());
  }
  // Nodes are compared by address, so a node shared by several rules or sides adds its names only
  // once.
  while (!todo.empty()) {
    const TmNode* n = todo.back();
    todo.pop_back();
    if (!seen.insert(n).second) continue;
    if (const Name* x = nameOf(*n)) add(*x);
    if (const Tms* args = argsOf(*n))
      for (const Tm& a : *args) todo.push_back(a.get());
    if (const auto* abs = std::get_if<TmAbs>(&n->v)) todo.push_back(abs->body.get());
    if (const auto* fl = std::get_if<TmFlex>(&n->v)) {
      todo.push_back(fl->left.get());
      todo.push_back(fl->right.get());
    }
  }
  return names;
}

namespace {
// Tells vari whether any name in t still has a prime for ren to remove.
bool primeIn(const Tm& t) {
  return anySubterm(t, [](const Tm& u) {
    const Name* x = nameOf(*u);
    return x && x->find('\'') != Name::npos;
  });
}
}  // namespace

Tm vari(const std::vector<Name>& fv, const Tm& t, const std::string& a, const std::string& b) {
  // Empty suffixes rename only primes: without one the term stays as it is.
  if (a.empty() && b.empty() && !(t->occurs & TmNode::kFlex) && !primeIn(t)) return t;
  // At the root nothing is bound yet; variGo pushes and pops binders as it descends.
  std::vector<Name> bound;
  return variGo(fv, bound, t, a, b);
}

NRule variant(const NRule& r, const std::string& a, const std::string& b) {
  const Tm& l = r.rule.lhs;
  const Tm& rh = r.rule.rhs;
  // Each side gets its own free variables, so a variable free on one side is judged only by that
  // side.
  return NRule{r.label, Rule{vari(freevars(l), l, a, b), vari(freevars(rh), rh, a, b)}};
}

NRules variantR(const NRules& rs, const std::string& a, const std::string& b) {
  NRules out;
  out.reserve(rs.size());
  for (const auto& r : rs) out.push_back(variant(r, a, b));
  return out;
}

// Each meta-variable gets the largest argument count seen over all the terms. Example: F(x,y) on
// the left and a bare F on the right give F arity 2.
std::map<Name, size_t> metaArities(std::initializer_list<const Tm*> ts) {
  std::map<Name, size_t> out;
  for (const Tm* t : ts)
    anySubterm(
        *t,
        [&](const Tm& u) {
          if (const auto* m = std::get_if<TmMeta>(&u->v)) {
            size_t& a = out[m->m];
            a = std::max(a, m->args.size());
          }
          // Returning false keeps anySubterm going, so every meta occurrence is counted.
          return false;
        },
        TmNode::kMeta);
  return out;
}

// An occurrence with fewer arguments than its arity (bare on a right side)
// stands for its eta-long form: it gets the missing ones as new binders, so
// that extra arguments come after all of its own, as on the left side.
Tm etaMetas(const Tm& t, const std::map<Name, size_t>& arity, const std::vector<Name>& extra) {
  // The extra arguments are built once and shared by every rewritten occurrence.
  Tms more;
  more.reserve(extra.size());
  for (const Name& v : extra) more.push_back(mkV(v));
  return mapTm(
      t,
      [&](const Tm& u) {
        if (std::holds_alternative<TmFlex>(u->v)) throw Error("fvExt: a postponed flex-flex pair cannot be raised");
        const auto* m = std::get_if<TmMeta>(&u->v);
        if (!m) return u;
        auto it = arity.find(m->m);
        // A meta-variable with no known arity, or with at least that many arguments, gets no new
        // binders. Example: arity 2 and F() give missing = 2.
        const size_t missing = it != arity.end() && it->second > m->args.size() ? it->second - m->args.size() : 0;
        // When nothing is missing and there are no extras, the node is returned unchanged.
        if (missing == 0 && more.empty()) return u;
        Tms args = m->args;
        std::vector<Name> ys;
        if (missing > 0) {
          // The new binders capture neither an argument's free name nor an extra one.
          std::vector<Name> taken = extra;
          for (const Tm& a : args)
            for (Name& x : freevars(a)) taken.push_back(std::move(x));
          for (size_t i = 0; i < missing; ++i) {
            // One missing argument gets x', several get x1', x2', and so on. Primes are added
            // until the name is not taken, and each chosen name is then taken too.
            Name y = missing == 1 ? Name("x'") : "x" + std::to_string(i + 1) + "'";
            while (elem(y, taken)) y += '\'';
            taken.push_back(y);
            ys.push_back(y);
          }
        }
        for (const Name& y : ys) args.push_back(mkV(y));
        args.insert(args.end(), more.begin(), more.end());
        Tm r = mkMeta(m->m, std::move(args));
        // Wrapping in reverse order makes the first binder the outermost: λx1'.λx2'.F(args, x1',
        // x2', extra).
        for (auto y = ys.rbegin(); y != ys.rend(); ++y) r = mkAbs(*y, r);
        return r;
      },
      TmNode::kMeta | TmNode::kFlex);
}

Tm unvari(const Tm& t, char c) {
  // A subtree with no meta-variable and no flex pair is returned as it is, sharing the node.
  if (!(t->occurs & (TmNode::kMeta | TmNode::kFlex))) return t;  // no meta-variable name to cut
  // With '%', only marked subtrees can hold a name that ends in it, so the rest are shared.
  if (c == '%' && !(t->occurs & (TmNode::kMarked | TmNode::kFlex))) return t;
  if (std::holds_alternative<TmFlex>(t->v)) throw Error("unvari: a postponed flex-flex pair in a rule");
  auto go = [&](const Tm& a) { return unvari(a, c); };
  // The meta-variable's own name is cut, and go cuts the names inside its arguments.
  if (std::holds_alternative<TmMeta>(t->v)) return rebuild(t, go, [&](const Name& m) { return cut(m, c); });
  return mapChildren(t, go);
}

NRule unvariant(const NRule& r, char c) {
  return NRule{r.label, Rule{unvari(r.rule.lhs, c), unvari(r.rule.rhs, c)}};
}

NRules unvariantR(const NRules& rs, char c) {
  NRules out;
  out.reserve(rs.size());
  for (const auto& r : rs) out.push_back(unvariant(r, c));
  return out;
}

// Example: cut("F%", '%') is "F", and cut("F", '%') is "F".
Name cut(const Name& s, char c) {
  DRIM_ASSERT(!s.empty(), "init_last: empty list");
  return s.back() == c ? s.substr(0, s.size() - 1) : s;
}

// Positions count from 1. At an abstraction only 1 enters the body. Example: [2,1] in f(a, λx.b)
// selects b.
Tm sel(const Tm& t, const Position& p) {
  Tm cur = t;
  for (size_t k = 0; k < p.size(); ++k) {
    const int i = p[k];
    // A head with arguments is tried first, so an abstraction is reached only by the second
    // branch.
    if (const Tms* args = argsOf(*cur); args && !args->empty()) {
      cur = nth(*args, i);
    } else if (const auto* a = std::get_if<TmAbs>(&cur->v); a && i == 1) {
      cur = a->body;
    } else {
      noPosition("sel", Position(p.begin() + k, p.end()), cur);
    }
  }
  return cur;
}

namespace {
// Only the nodes on the path are rebuilt; the subterms beside it are reused.
Tm replaceAt(const Tm& t, const Position& p, size_t k, const Tm& s) {
  if (k == p.size()) return s;
  const int i = p[k];
  if (const auto* a = std::get_if<TmAbs>(&t->v); a && i == 1)
    return mkAbs(a->x, replaceAt(a->body, p, k + 1, s));
  auto rebuild = [&](const Tms& args) {
    const Tm& old = nth(args, i);
    Tms out = args;
    // The index is i - 1 because positions count from 1.
    out[static_cast<size_t>(i - 1)] = replaceAt(old, p, k + 1, s);
    return out;
  };
  if (const auto* f = std::get_if<TmFun>(&t->v); f && !f->args.empty())
    return mkFun(f->f, rebuild(f->args));
  if (const auto* m = std::get_if<TmMeta>(&t->v); m && !m->args.empty())
    return mkMeta(m->m, rebuild(m->args));
  throw Error("replace: no position " + ctorText(Position(p.begin() + k, p.end())) + " in " + ctorText(t));
}
}  // namespace

Tm replace(const Tm& t, const Position& p, const Tm& s) { return replaceAt(t, p, 0, s); }

std::vector<Name> bvsUpto(const Position& p, const Tm& t) {
  std::vector<Name> out;
  Tm cur = t;
  for (size_t k = 0; k < p.size(); ++k) {
    const int i = p[k];
    if (const auto* a = std::get_if<TmAbs>(&cur->v); a && i == 1) {
      out.push_back(a->x);
      cur = a->body;
    } else if (const Tms* args = argsOf(*cur)) {
      cur = nth(*args, i);
    } else {
      noPosition("bvsUpto", Position(p.begin() + k, p.end()), cur);
    }
  }
  return out;
}

bool valueNvRule(const Name& label) {
  // A label shorter than two characters is compared whole. "3-v" gives "-v".
  const Name last2 = label.size() < 2 ? label : label.substr(label.size() - 2);
  return last2 == "-v" || last2 == "-p";
}

// A "FAIL" binding always makes the unifier invalid. Otherwise valueUnifier is checked only when
// some label is a "-v" or "-p" rule.
bool invalid(const MSubst& th, const std::vector<Name>& labels) {
  for (const auto& pr : th)
    if (pr.first == "FAIL") return true;
  return std::any_of(labels.begin(), labels.end(), valueNvRule) && !valueUnifier(th);
}

bool valid(const MSubst& th, const std::vector<Name>& labels) { return !invalid(th, labels); }

bool consistent(const MSubst& th) {
  // With no hasSame hit the unifier is consistent. Otherwise it is consistent only if two entries
  // are the very same pair.
  if (!hasSame(th)) return true;
  for (size_t i = 0; i < th.size(); ++i)
    for (size_t j = i + 1; j < th.size(); ++j)
      if (th[i] == th[j]) return true;
  return false;
}

// NO outweighs MAYBE, and MAYBE outweighs YES. Example: resAnd(MAYBE, YES) is MAYBE.
Result resAnd(Result a, Result b) {
  if (a == Result::NO || b == Result::NO) return Result::NO;
  if (a == Result::MAYBE || b == Result::MAYBE) return Result::MAYBE;
  return Result::YES;
}


Tms subtms(const Tm& t) {
  Tms out;
  anySubterm(t, [&](const Tm& u) {
    out.push_back(u);
    // The flex node is pushed before the throw, but the throw discards out.
    if (std::holds_alternative<TmFlex>(u->v)) throw Error("subtms: a postponed flex-flex pair");
    return false;  // all of them
  });
  return out;
}

}  // namespace drim
