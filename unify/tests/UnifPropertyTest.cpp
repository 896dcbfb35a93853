// The unifier on generated pattern pairs: every unifier it gives must unify
// the two terms up to alpha, beta and eta, be idempotent, bind each
// meta-variable to a closed term with as many leading binders as its
// arguments, and let no binder of the context escape; a pair built to have a
// unifier must get one. The terms are generated from a fixed seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/CtorText.h"
#include "model/Overloaded.h"
#include "tests/support/Build.h"
#include "unify/Unif.h"

using namespace drim;
using namespace drim::test;

namespace {

// ---------------------------------------------------------------------------
// Terms of the check, with de Bruijn indices: its own beta and eta, so that it
// shares nothing with the unifier but the input and output types.
struct DB;
using DBp = std::shared_ptr<const DB>;
struct DB {
  enum Kind { Var, Free, Meta, Const, App, Lam } kind;
  int idx = 0;      // Var
  std::string name;  // Free, Meta, Const
  DBp a, b;         // App: a b; Lam: body a
};
DBp dVar(int i) { return std::make_shared<DB>(DB{DB::Var, i, "", nullptr, nullptr}); }
DBp dNamed(DB::Kind k, const std::string& n) { return std::make_shared<DB>(DB{k, 0, n, nullptr, nullptr}); }
DBp dApp(DBp f, DBp x) { return std::make_shared<DB>(DB{DB::App, 0, "", std::move(f), std::move(x)}); }
DBp dLam(DBp b) { return std::make_shared<DB>(DB{DB::Lam, 0, "", std::move(b), nullptr}); }

bool same(const DBp& s, const DBp& t) {
  if (s->kind != t->kind) return false;
  switch (s->kind) {
    case DB::Var: return s->idx == t->idx;
    case DB::App: return same(s->a, t->a) && same(s->b, t->b);
    case DB::Lam: return same(s->a, t->a);
    default: return s->name == t->name;
  }
}

// Indices at or above c move by d.
DBp shift(const DBp& t, int d, int c = 0) {
  switch (t->kind) {
    case DB::Var: return t->idx >= c ? dVar(t->idx + d) : t;
    case DB::App: return dApp(shift(t->a, d, c), shift(t->b, d, c));
    case DB::Lam: return dLam(shift(t->a, d, c + 1));
    default: return t;
  }
}

// t with s for index j, the indices above j moving down by one.
DBp substDB(const DBp& t, int j, const DBp& s) {
  switch (t->kind) {
    case DB::Var:
      if (t->idx == j) return shift(s, j);
      return t->idx > j ? dVar(t->idx - 1) : t;
    case DB::App: return dApp(substDB(t->a, j, s), substDB(t->b, j, s));
    case DB::Lam: return dLam(substDB(t->a, j + 1, s));
    default: return t;
  }
}

bool freeIdx(const DBp& t, int j) {
  switch (t->kind) {
    case DB::Var: return t->idx == j;
    case DB::App: return freeIdx(t->a, j) || freeIdx(t->b, j);
    case DB::Lam: return freeIdx(t->a, j + 1);
    default: return false;
  }
}

// The beta-normal, eta-short form; fuel bounds the work (the generated terms are typed).
DBp norm(const DBp& t, int& fuel) {
  if (--fuel < 0) return t;
  switch (t->kind) {
    case DB::App: {
      DBp f = norm(t->a, fuel);
      DBp x = norm(t->b, fuel);
      if (f->kind == DB::Lam) return norm(substDB(f->a, 0, x), fuel);
      return dApp(f, x);
    }
    case DB::Lam: {
      DBp b = norm(t->a, fuel);
      if (b->kind == DB::App && b->b->kind == DB::Var && b->b->idx == 0 && !freeIdx(b->a, 0))
        return shift(b->a, -1);
      return dLam(b);
    }
    default: return t;
  }
}

// A lambda-term under the substitution th (each bound name's value put in for it).
DBp toDB(const Term& t, std::vector<Name>& env, const std::map<Name, Term>& th) {
  return std::visit(
      overloaded{
          [&](const TermW& w) -> DBp {
            auto it = th.find(w.name);
            if (it == th.end()) return dNamed(DB::Meta, w.name);
            std::vector<Name> none;
            return toDB(it->second, none, th);
          },
          [&](const TermO& o) -> DBp {
            for (size_t i = env.size(); i-- > 0;)
              if (env[i] == o.name) return dVar(static_cast<int>(env.size() - 1 - i));
            return dNamed(DB::Free, o.name);
          },
          [&](const TermC& c) -> DBp { return dNamed(DB::Const, c.name); },
          [&](const TermApp& a) -> DBp { return dApp(toDB(a.fun, env, th), toDB(a.arg, env, th)); },
          [&](const TermAbs& l) -> DBp {
            env.push_back(l.x);
            DBp b = toDB(l.body, env, th);
            env.pop_back();
            return dLam(b);
          },
          [&](const auto&) -> DBp { ADD_FAILURE() << "a postponed pair or End in a term"; return dNamed(DB::Const, "?"); },
      },
      t->v);
}

// ---------------------------------------------------------------------------
// Facts of lambda-terms, written here again for the same reason.
void metaUses(const Term& t, std::map<Name, std::set<size_t>>& out, size_t args = 0) {
  if (auto w = std::get_if<TermW>(&t->v)) out[w->name].insert(args);
  if (auto a = std::get_if<TermApp>(&t->v)) {
    metaUses(a->fun, out, args + 1);
    metaUses(a->arg, out, 0);
  }
  if (auto l = std::get_if<TermAbs>(&t->v)) metaUses(l->body, out, 0);
}

void freeNames(const Term& t, std::vector<Name>& bound, std::set<Name>& out) {
  if (auto o = std::get_if<TermO>(&t->v)) {
    if (std::find(bound.begin(), bound.end(), o->name) == bound.end()) out.insert(o->name);
  } else if (auto a = std::get_if<TermApp>(&t->v)) {
    freeNames(a->fun, bound, out);
    freeNames(a->arg, bound, out);
  } else if (auto l = std::get_if<TermAbs>(&t->v)) {
    bound.push_back(l->x);
    freeNames(l->body, bound, out);
    bound.pop_back();
  }
}

size_t leadingBinders(const Term& t) {
  size_t k = 0;
  for (const TermNode* u = t.get(); auto l = std::get_if<TermAbs>(&u->v); u = l->body.get()) ++k;
  return k;
}

// ---------------------------------------------------------------------------
// Generation: symbols f/2, g/1, a, b and lam, whose argument is an abstraction
// (or a bare meta-variable of one argument); meta-variables applied to
// distinct bound variables in scope. Binder names are taken from a small set
// that holds the unifier's own argument names, so that they collide.
class Gen {
 public:
  explicit Gen(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  unsigned pick(unsigned n) {  // xorshift64*: the same numbers on every platform
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return static_cast<unsigned>(((s_ * 0x2545F4914F6CDD1Dull) >> 33) % n);
  }

  // metas: name and arity of the meta-variables that may be used; raise: names
  // every meta-variable application takes after its own arguments.
  Term term(int depth, std::vector<Name>& scope, const std::vector<std::pair<Name, size_t>>& metas,
            const std::vector<Name>& raise) {
    const unsigned choice = pick(depth <= 0 ? 4 : 9);
    switch (choice) {
      case 0: return C(pick(2) ? "a" : "b");
      case 1:
        if (!scope.empty()) return O(scope[pick(static_cast<unsigned>(scope.size()))]);
        return C("a");
      case 2:
      case 3: {
        if (auto m = meta(scope, metas, raise)) return *m;
        return C("b");
      }
      case 4: return A(C("g"), {term(depth - 1, scope, metas, raise)});
      case 5:
      case 6: {
        Term l = term(depth - 1, scope, metas, raise);
        return A(C("f"), {l, term(depth - 1, scope, metas, raise)});
      }
      default: {
        // a bare meta-variable of one argument stands for its eta-long form
        if (bare && raise.empty() && pick(5) == 0)
          for (const auto& [n, k] : metas)
            if (k == 1) return A(C("lam"), {W(n)});
        static const char* const names[] = {"x", "y", "z1", "z2", "x1", "y'"};
        // a raised side's binders differ from the names it is raised over, as
        // the renaming apart of the inner rule makes them
        Name x = names[pick(6)];
        while (std::find(raise.begin(), raise.end(), x) != raise.end()) x = names[pick(6)];
        scope.push_back(x);
        Term b = term(depth - 1, scope, metas, raise);
        scope.pop_back();
        return A(C("lam"), {L(x, b)});
      }
    }
  }

  // A meta-variable whose arity the distinct names in scope can fill.
  std::optional<Term> meta(const std::vector<Name>& scope, const std::vector<std::pair<Name, size_t>>& metas,
                           const std::vector<Name>& raise) {
    std::vector<Name> names = distinct(scope);
    std::vector<std::pair<Name, size_t>> fit;
    for (const auto& m : metas)
      if (m.second <= names.size()) fit.push_back(m);
    if (fit.empty()) return std::nullopt;
    const auto& [n, k] = fit[pick(static_cast<unsigned>(fit.size()))];
    Term t = W(n);
    for (size_t i = 0; i < k; ++i) {
      const size_t j = i + pick(static_cast<unsigned>(names.size() - i));
      std::swap(names[i], names[j]);
      t = mkApp(t, O(names[i]));
    }
    for (const Name& r : raise) t = mkApp(t, O(r));
    return t;
  }

  // t with some subterms replaced by new meta-variables N1, N2, ... applied to
  // the names in scope there and then to raise: a pair that has a unifier.
  // The argument of lam (an abstraction or a bare meta-variable) is no hole.
  Term holes(const Term& t, std::vector<Name>& scope, const std::vector<Name>& raise,
             std::vector<std::pair<Name, size_t>>& made, bool mayHole = true) {
    if (mayHole && pick(4) == 0) {
      // the names in scope, then the context's names that no binder of s hides
      std::vector<Name> names = distinct(scope);
      for (const Name& x : raise)
        if (std::find(scope.begin(), scope.end(), x) == scope.end()) names.push_back(x);
      Name n = "N" + std::to_string(made.size() + 1);
      made.emplace_back(n, names.size());
      Term h = W(n);
      for (const Name& x : names) h = mkApp(h, O(x));
      return h;
    }
    if (std::holds_alternative<TermApp>(t->v)) {
      auto [head, args] = strip(t);
      if (!std::holds_alternative<TermC>(head->v)) return t;  // a meta-variable application stays
      const bool lam = std::get<TermC>(head->v).name == "lam";
      Term out = head;
      for (const Term& x : args) out = mkApp(out, holes(x, scope, raise, made, !lam));
      return out;
    }
    if (auto l = std::get_if<TermAbs>(&t->v)) {
      scope.push_back(l->x);
      Term b = holes(l->body, scope, raise, made);
      scope.pop_back();
      return L(l->x, b);
    }
    return t;
  }

 private:
  static std::vector<Name> distinct(const std::vector<Name>& scope) {
    std::vector<Name> out;
    for (const Name& x : scope)
      if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
    return out;
  }
  uint64_t s_;

 public:
  // Bare meta-variables on one side only: the unifier does not know types, and
  // against another bare one it binds an eta-short value. The program's
  // patterns are eta-long.
  bool bare = true;
};

struct Problem {
  BinderCtx ctx;  // newest first
  Term s, t;
  std::map<Name, size_t> arity;
  bool solvable = false;
};

// Checks one result; an empty text when it holds.
std::string check(const Problem& p, const LSubst& th) {
  for (const auto& [n, v] : th)
    if (n == "FAIL") return p.solvable ? "no unifier found: " + unO(v) : "";
  std::map<Name, Term> bind;
  std::set<Name> ctxNames;
  for (const auto& [k, x] : p.ctx) ctxNames.insert(x);
  std::map<Name, std::set<size_t>> uses;
  for (const auto& [n, v] : th) {
    if (flexSymbol(n)) return "";  // a postponed pair: nothing to check
    if (bind.count(n)) return "bound twice: " + n;
    bind.emplace(n, v);
    metaUses(v, uses);
  }
  for (const auto& [n, v] : th) {
    std::map<Name, std::set<size_t>> in;
    metaUses(v, in);
    for (const auto& [m, ks] : in)
      if (bind.count(m)) return "not idempotent: " + n + " names " + m;
    std::vector<Name> bound;
    std::set<Name> free;
    freeNames(v, bound, free);
    if (!free.empty()) return "the value of " + n + " is not closed: " + *free.begin();
    auto a = p.arity.find(n);
    if (a != p.arity.end() && leadingBinders(v) != a->second)
      return "the value of " + n + " has " + std::to_string(leadingBinders(v)) + " binders for arity " +
             std::to_string(a->second);
  }
  // a new meta-variable is used with one number of arguments
  for (const auto& [m, ks] : uses)
    if (!p.arity.count(m) && ks.size() > 1)
      return "the new meta-variable " + m + " is used with different numbers of arguments";
  std::vector<Name> env;
  int fuel = 1000000;
  DBp s = norm(toDB(p.s, env, bind), fuel);
  DBp t = norm(toDB(p.t, env, bind), fuel);
  if (fuel < 0) return "normalisation did not end";
  if (!same(s, t)) return "the two sides differ under the unifier";
  return "";
}

std::string show(const Problem& p, const LSubst& th) {
  std::string ctx;
  for (const auto& [k, x] : p.ctx) ctx += std::string(1, k) + " " + x + "; ";
  return "context " + ctx + "\n  s = " + ctorText(p.s) + "\n  t = " + ctorText(p.t) + "\n  unifier " + ctorText(th);
}

// Left meta-variables (X, Y, F, G) and those of the right (primed), raised over
// the context's binders as the overlaps do.
Problem generate(Gen& g, unsigned mode) {
  static const std::vector<std::pair<Name, size_t>> left{{"X", 0}, {"Y", 0}, {"F", 1}, {"G", 2}};
  static const char* const ctxNames[] = {"u", "z1", "x", "y"};
  Problem p;
  std::vector<Name> outer;  // outermost first
  const unsigned n = mode == 0 ? 0 : 1 + g.pick(2);
  for (unsigned i = 0; i < n; ++i) {
    Name x = ctxNames[g.pick(4)];
    if (std::find(outer.begin(), outer.end(), x) == outer.end()) outer.push_back(x);
  }
  for (auto it = outer.rbegin(); it != outer.rend(); ++it) p.ctx.emplace_back('L', *it);
  for (const auto& [m, k] : left) p.arity[m] = k;
  std::vector<Name> scope = outer;
  g.bare = true;
  p.s = g.term(3, scope, left, {});
  g.bare = false;
  if (g.pick(2) == 0) {
    std::vector<Name> none;
    std::vector<std::pair<Name, size_t>> made;
    // the holes see the binders of s below the context, then the context
    p.t = g.holes(p.s, none, outer, made);
    for (const auto& [m, k] : made) p.arity[m] = k;
    p.solvable = true;
  } else {
    std::vector<std::pair<Name, size_t>> right{{"X'", 0}, {"F'", 1}, {"G'", 2}};
    if (mode == 2) right = left;  // shared meta-variables, no raising
    std::vector<Name> none;
    p.t = g.term(3, none, right, mode == 2 ? std::vector<Name>{} : outer);
    for (const auto& [m, k] : right)
      if (!p.arity.count(m)) p.arity[m] = k + outer.size();
  }
  if (g.pick(2) == 0 && mode != 1) std::swap(p.s, p.t);
  return p;
}

}  // namespace

TEST(UnifProperty, GeneratedPatternPairs) {
  NameSupply ns;
  int solved = 0, failed = 0;
  for (unsigned mode = 0; mode < 3; ++mode) {
    Gen g(17 + mode);
    for (int i = 0; i < 10000; ++i) {
      Problem p = generate(g, mode);
      ns.set(0);
      LSubst th = punify(ns, p.ctx, p.s, p.t);
      bool fail = !th.empty() && th.front().first == "FAIL";
      (fail ? failed : solved)++;
      std::string why = check(p, th);
      ASSERT_EQ(why, "") << "mode " << mode << " case " << i << ": " << show(p, th);
    }
  }
  // the generator gives both kinds in numbers
  EXPECT_GT(solved, 5000);
  EXPECT_GT(failed, 5000);
}
