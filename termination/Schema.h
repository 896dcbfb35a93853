// The toolkit of the General Schema: statuses, polarity in types, dependency
// graphs with the bounded cycle search, status tables, argument comparisons
// and the subterm relations of the computable closure.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "model/NameSupply.h"
#include "model/Types.h"
#include "model/Typing.h"
#include "model/Utils.h"

namespace drim {

// Status = LR | RL | Mul: how argument lists of one symbol are compared.
enum class Status { LR, RL, Mul };
// "LR", "RL" or "Mul".
std::string showStatus(Status s);

// A place inside a type: 0 is an arrow's result, i >= 1 its i-th argument.
using TyPos = std::vector<int>;

// The positive leaf positions of a type.
std::vector<TyPos> posPos(const Ty& t);
// The negative leaf positions of a type.
std::vector<TyPos> posNeg(const Ty& t);
// The positions at which a occurs inside b.
std::vector<TyPos> posTy(const Ty& a, const Ty& b);
// The atomic types (base and constructor types) of a type, in order.
Tys mols(const Ty& t);

// Adjacency lists: (node, distinct successors), sources by first appearance.
using FunGraph = std::vector<std::pair<Name, std::vector<Name>>>;
using TyGraph = std::vector<std::pair<Ty, Tys>>;

// The function-dependency edges of one rule (its own head left out).
std::vector<std::pair<Name, Name>> mk(const NRule& r);
// The function dependency graph of the rules.
FunGraph mkFundep(const NRules& rs);
// The type-dependency edges of one declaration.
std::vector<std::pair<Ty, Ty>> mktyd(const Decl& d);
// The type dependency graph of a signature.
TyGraph mkTydep(const Sig& sig);

// (cycle found, the recorded path: the names regarded as equal).
std::pair<bool, std::vector<Name>> isLoop(const FunGraph& g);
// The search on a -> b -> c -> d: (false, []).
std::pair<bool, std::vector<Name>> tesloop();

// The nodes reached from i in one or more steps of the graph succ.
std::vector<bool> reachableFrom(const std::vector<std::vector<std::size_t>>& succ, std::size_t i);
// The nodes reached from some node of from in one or more steps.
std::vector<bool> reachableFrom(const std::vector<std::vector<std::size_t>>& succ, const std::vector<std::size_t>& from);

// Which nodes of the graph succ reach each other in one or more steps: the
// strongly connected components, found once for all pairs.
class MutualReach {
 public:
  explicit MutualReach(const std::vector<std::vector<std::size_t>>& succ);
  bool both(std::size_t i, std::size_t j) const { return comp_[i] == comp_[j] && cyclic_[comp_[i]]; }

 private:
  std::vector<std::size_t> comp_;  // per node, its component
  std::vector<bool> cyclic_;       // per component, whether a cycle runs through it
};

// The order of function symbols that the dependency graph backs: f is above
// g when f reaches g and g does not reach f (no cycle joins them).
class Precedence {
 public:
  explicit Precedence(const FunGraph& g);
  bool reaches(const Name& f, const Name& g) const;  // f ->+ g
  bool above(const Name& f, const Name& g) const { return reaches(f, g) && !reaches(g, f); }
  bool cyclic(const Name& f, const Name& g) const;  // reaches(f, g) and reaches(g, f)

 private:
  std::unordered_map<Name, std::size_t> at_;
  std::vector<std::vector<std::size_t>> succ_;
  mutable std::vector<std::vector<bool>> reach_;  // per node, made when first asked
  std::optional<MutualReach> mutual_;
};

// What the argument comparisons and accessibility of one check rest on:
// the symbols that accessibility goes through (the names that head no left
// side, and defined symbols counted with them in the type order), the
// precedence of the rules, and storing: the base types at or above a sort
// of which one of those symbols takes a function. The other base types are
// plain: their terminating terms are computable, so a subterm of such a type
// may be taken from below any other symbol.
struct SchemaOrder {
  std::unordered_set<Name> constructors;
  Precedence prec;
  std::unordered_set<Name> storing;
  // The result type of ty is a plain base type.
  bool plain(const Ty& ty) const;
};

// Status table: every declaration of a signature with one status, and the equal set.
// Without an order every symbol passes as a constructor and only the equal
// set joins symbols, as tables made for one rule alone have it.
struct StatusTable {
  Status status = Status::LR;
  std::vector<Name> equal;
  std::shared_ptr<const IndexedSig> sig;
  std::shared_ptr<const SchemaOrder> order;
  std::shared_ptr<const std::unordered_set<Name>> equalSet;  // equal, hashed
  // f is in the equal set.
  bool isEqual(const Name& f) const { return equalSet->count(f) != 0; }
};
// Every declaration of sig with the status st.
StatusTable attach(Status st, const std::vector<Name>& equal, const Sig& sig);
// The same over a signature indexed once for several tables.
StatusTable attach(Status st, const std::vector<Name>& equal, std::shared_ptr<const IndexedSig> sig);
// The signature back from a table.
const Sig& detach(const StatusTable& tb);
// The declared type of f (its first declaration); an absent f ends the run.
Ty getty(const StatusTable& tb, const Name& f);
// The status of f; an absent f ends the run.
Status getStatus(const StatusTable& tb, const Name& f);

// Multiset extension; gt is called for y of ys\xs in order, x of xs\ys in order.
template <class T, class Eq, class Gt>
bool mulext(Eq eq, Gt gt, const std::vector<T>& xs, const std::vector<T>& ys) {
  auto minus = [&](std::vector<T> a, const std::vector<T>& b) {
    for (const auto& y : b)
      for (auto it = a.begin(); it != a.end(); ++it)
        if (eq(*it, y)) { a.erase(it); break; }
    return a;
  };
  const std::vector<T> d1 = minus(xs, ys), d2 = minus(ys, xs);
  if (d1.empty()) return false;
  for (const auto& y : d2) {
    bool found = false;
    for (const auto& x : d1)
      if (gt(x, y)) { found = true; break; }
    if (!found) return false;
  }
  return true;
}

// The extension that the status selects (RL compares the reversed lists).
template <class T, class Eq, class Gt>
bool mkext(Eq eq, Status st, Gt gt, const std::vector<T>& xs, const std::vector<T>& ys) {
  switch (st) {
    case Status::LR: return lexext_<T>(eq, gt, xs, ys);
    case Status::RL:
      return lexext_<T>(eq, gt, std::vector<T>(xs.rbegin(), xs.rend()),
                        std::vector<T>(ys.rbegin(), ys.rend()));
    case Status::Mul: return mulext<T>(eq, gt, xs, ys);
  }
  return false;
}

// The comparison of two arguments once the others fail: constants are
// unordered, so false.
bool ckab(const Tm& s, const Tm& t);
// (f, g) when s and t are the constants f and g: the pairs that ckab is asked about.
std::optional<std::pair<Name, Name>> constantPair(const Tm& s, const Tm& t);

// Whether visit(u, value, binders) holds for some subterm u of s that every
// instance keeps (none below the arguments of a meta-variable, whose
// instance may drop them or be one of them), s itself first, in preorder.
// binders: the binder names of s above u, innermost last; value: v0 at s,
// and down(f, value, i) at the i-th argument (from 0) of f (a binder's body
// keeps its value).
template <class V, class Down, class Visit>
bool anyStableSubterm(const Tm& s, V v0, Down down, Visit visit) {
  struct Item {
    const Tm* t;  // null: the binder on top of binders ends here
    V v;
  };
  std::vector<Name> binders;
  std::vector<Item> todo{{&s, std::move(v0)}};
  while (!todo.empty()) {
    Item it = std::move(todo.back());
    todo.pop_back();
    if (!it.t) {
      binders.pop_back();
      continue;
    }
    const Tm& u = *it.t;
    if (visit(u, it.v, binders)) return true;
    if (const auto* f = std::get_if<TmFun>(&u->v)) {
      for (std::size_t i = f->args.size(); i-- > 0;) todo.push_back({&f->args[i], down(*f, it.v, i)});
    } else if (const auto* a = std::get_if<TmAbs>(&u->v)) {
      todo.push_back({nullptr, it.v});
      binders.push_back(a->x);
      todo.push_back({&a->body, it.v});
    }
  }
  return false;
}
// Some free variable of u is among binders.
bool bindsFreeVar(const std::vector<Name>& binders, const Tm& u);

// t is a strict subterm of s up to bound names, one that every instance
// keeps and whose free variables are free in s: an occurrence below a binder
// of s that binds one of them stands for no subterm of an instance.
bool sup(NameSupply& ns, const Tm& s, const Tm& t);
// The argument comparison of recursive calls.
bool gtSt(NameSupply& ns, const IndexedSig& sig, const Sig& msig, const std::vector<Name>& vars, const Tm& s,
          const Tm& t);
bool gtSt(NameSupply& ns, const Sig& sig, const Sig& msig, const std::vector<Name>& vars, const Tm& s, const Tm& t);
// Its meta-variable case: t = M[ts] of s's result type, M strictly in s, ts not all from vars.
bool gtstl(const IndexedSig& sig, const Sig& msig, const std::vector<Name>& vars, const Tm& s, const Tm& t);
bool gtstl(const Sig& sig, const Sig& msig, const std::vector<Name>& vars, const Tm& s, const Tm& t);
// Some strict subterm u of s with alphaWith(set, t, u).
bool sup_(NameSupply& ns, const std::vector<Name>& set, const Tm& s, const Tm& t);
// sup below a common leading binder.
bool csup(NameSupply& ns, const Tm& s, const Tm& t);

}  // namespace drim
