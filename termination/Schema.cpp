// Statuses, polarity, dependency graphs, status tables and the subterm
// relations of the General Schema.
#include "termination/Schema.h"

#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/ApForm.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/PrintTy.h"
#include "model/TmWalk.h"
#include "model/Typing.h"
#include "model/Utils.h"

namespace drim {

namespace {

// pos with i put in front of each of ps, appended to out.
void prefixed(int i, const std::vector<TyPos>& ps, std::vector<TyPos>& out) {
  for (const auto& p : ps) {
    TyPos q;
    q.reserve(p.size() + 1);
    q.push_back(i);
    q.insert(q.end(), p.begin(), p.end());
    out.push_back(std::move(q));
  }
}

std::vector<TyPos> polarity(const Ty& t, bool positive) {
  std::vector<TyPos> out;
  std::visit(
      overloaded{
          [&](const TyB&) {
            if (positive) out.push_back({});
          },
          [&](const TyArrow& n) {
            for (size_t i = 0; i < n.args.size(); ++i)
              prefixed(static_cast<int>(i + 1), polarity(n.args[i], !positive), out);
            prefixed(0, polarity(n.result, positive), out);
          },
          [&](const TyCon& n) {
            if (!positive) return;
            out.push_back({});
            for (size_t i = 0; i < n.args.size(); ++i)
              prefixed(static_cast<int>(i + 1), polarity(n.args[i], true), out);
          },
          [&](const TyUnknown&) {
            throw Error(positive ? "posPos: no case for the type ?" : "posNeg: no case for the type ?");
          },
      },
      t->v);
  return out;
}

}  // namespace

std::string showStatus(Status s) {
  switch (s) {
    case Status::LR: return "LR";
    case Status::RL: return "RL";
    case Status::Mul: return "Mul";
  }
  return "";
}

std::vector<TyPos> posPos(const Ty& t) { return polarity(t, true); }
std::vector<TyPos> posNeg(const Ty& t) { return polarity(t, false); }

std::vector<TyPos> posTy(const Ty& a, const Ty& b) {
  std::vector<TyPos> out;
  const auto* ab = std::get_if<TyB>(&a->v);
  const auto* bb = std::get_if<TyB>(&b->v);
  if (ab && bb) {
    if (ab->name == bb->name) out.push_back({});
    return out;
  }
  const auto* bc = std::get_if<TyCon>(&b->v);
  if (std::holds_alternative<TyCon>(a->v) && bc) {
    if (a == b) {
      out.push_back({});
      return out;
    }
    for (size_t i = 0; i < bc->args.size(); ++i)
      prefixed(static_cast<int>(i + 1), posTy(a, bc->args[i]), out);
    return out;
  }
  if (const auto* arr = std::get_if<TyArrow>(&b->v)) {
    for (size_t i = 0; i < arr->args.size(); ++i)
      prefixed(static_cast<int>(i + 1), posTy(a, arr->args[i]), out);
    prefixed(0, posTy(a, arr->result), out);
    return out;
  }
  if (std::holds_alternative<TyUnknown>(b->v)) throw Error("posTy: no case for the type ?");
  return out;
}

Tys mols(const Ty& t) {
  return std::visit(
      overloaded{
          [&](const TyArrow& n) {
            Tys out;
            for (const Ty& s : n.args) append(out, mols(s));
            append(out, mols(n.result));
            return out;
          },
          [](const TyUnknown&) -> Tys { throw Error("mols: no case for the type ?"); },
          [&](const auto&) { return Tys{t}; },  // B, :<<
      },
      t->v);
}

std::vector<std::pair<Name, Name>> mk(const NRule& r) {
  const auto* f = std::get_if<TmFun>(&r.rule.lhs->v);
  if (!f) throw Error("Illegal rule format detected at mkFundep.");
  std::vector<std::pair<Name, Name>> edges;
  std::vector<Name> seen;
  for (const auto& g : funsyms(r.rule.rhs)) {
    if (g == f->f || elem(g, seen)) continue;
    seen.push_back(g);
    edges.push_back({f->f, g});
  }
  return edges;
}

// What toAdj gives for the concatenated edges, built with a hash index
// instead of a search of the list per edge. A symbol heading many rules
// (thousands on one root) gets a hash set of its successors too.
FunGraph mkFundep(const NRules& rs) {
  constexpr size_t kScanned = 16;  // successor lists up to this long are searched
  FunGraph g;
  std::unordered_map<Name, size_t> at;
  std::unordered_map<size_t, std::unordered_set<Name>> succSet;
  for (const auto& r : rs)
    for (auto& [f, h] : mk(r)) {
      auto [it, fresh] = at.try_emplace(f, g.size());
      if (fresh) g.push_back({f, {}});
      auto& succ = g[it->second].second;
      if (succ.size() < kScanned) {
        if (std::find(succ.begin(), succ.end(), h) == succ.end()) succ.push_back(std::move(h));
        continue;
      }
      auto& seen = succSet[it->second];
      if (seen.empty()) seen.insert(succ.begin(), succ.end());
      if (seen.insert(h).second) succ.push_back(std::move(h));
    }
  return g;
}

std::vector<std::pair<Ty, Ty>> mktyd(const Decl& d) {
  std::vector<std::pair<Ty, Ty>> edges;
  const auto* arr = std::get_if<TyArrow>(&d.type->v);
  if (!arr) return edges;
  Tys atoms;
  for (const auto& s : arr->args)
    for (const auto& m : mols(s))
      if (std::find(atoms.begin(), atoms.end(), m) == atoms.end()) atoms.push_back(m);
  if (auto it = std::find(atoms.begin(), atoms.end(), arr->result); it != atoms.end()) atoms.erase(it);
  for (const auto& x : atoms) edges.push_back({arr->result, x});
  return edges;
}

TyGraph mkTydep(const Sig& sig) {
  std::vector<std::pair<Ty, Ty>> edges;
  for (const auto& d : sig) {
    auto e = mktyd(d);
    edges.insert(edges.end(), e.begin(), e.end());
  }
  return toAdj(edges);
}

namespace {

// A function graph with its names numbered in order of appearance; a source
// listed twice keeps the successors of its first entry, the one searched.
struct NumberedGraph {
  std::vector<Name> names;
  std::unordered_map<Name, int> id;
  std::vector<std::vector<int>> adj;
};

NumberedGraph numbered(const FunGraph& g) {
  NumberedGraph ng;
  auto idOf = [&](const Name& x) {
    auto [it, fresh] = ng.id.try_emplace(x, static_cast<int>(ng.names.size()));
    if (fresh) ng.names.push_back(x);
    return it->second;
  };
  for (const auto& e : g) {
    idOf(e.first);
    for (const auto& x : e.second) idOf(x);
  }
  ng.adj.resize(ng.names.size());
  std::vector<bool> hasEntry(ng.names.size(), false);
  for (const auto& e : g) {
    const int v = ng.id.at(e.first);
    if (hasEntry[v]) continue;
    hasEntry[v] = true;
    for (const auto& x : e.second) ng.adj[v].push_back(ng.id.at(x));
  }
  return ng;
}

// Tarjan's strongly connected components, without recursion; sinks first.
std::vector<std::vector<int>> components(const std::vector<std::vector<int>>& adj) {
  const int N = static_cast<int>(adj.size());
  std::vector<int> index(N, -1), low(N, 0), stack;
  std::vector<bool> onStack(N, false);
  std::vector<std::vector<int>> comps;
  int counter = 0;
  for (int root = 0; root < N; ++root) {
    if (index[root] != -1) continue;
    std::vector<std::pair<int, size_t>> work{{root, 0}};
    index[root] = low[root] = counter++;
    stack.push_back(root);
    onStack[root] = true;
    while (!work.empty()) {
      auto& [v, i] = work.back();
      if (i < adj[v].size()) {
        const int w = adj[v][i++];
        if (index[w] == -1) {
          index[w] = low[w] = counter++;
          stack.push_back(w);
          onStack[w] = true;
          work.push_back({w, 0});
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      if (low[v] == index[v]) {
        comps.emplace_back();
        int w;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          comps.back().push_back(w);
        } while (w != v);
      }
      const int done = v;
      work.pop_back();
      if (!work.empty()) low[work.back().first] = std::min(low[work.back().first], low[done]);
    }
  }
  return comps;
}

constexpr long kUnbounded = std::numeric_limits<long>::max();

// The longest walk from each node: unbounded once a cyclic component is
// reachable. The components come sinks first, so successors are known.
std::vector<long> longestWalks(const std::vector<std::vector<int>>& adj,
                               const std::vector<std::vector<int>>& comps, const std::vector<bool>& cyclic) {
  std::vector<long> longest(adj.size(), 0);
  for (size_t c = 0; c < comps.size(); ++c)
    for (int v : comps[c]) {
      if (cyclic[c]) {
        longest[v] = kUnbounded;
        continue;
      }
      long best = 0;
      for (int w : adj[v]) best = std::max(best, longest[w] == kUnbounded ? kUnbounded : longest[w] + 1);
      longest[v] = best;
    }
  return longest;
}

// The names of the last walk of n steps from v in search order, each once,
// from its end: a greedy walk over the last successors that can still go on.
std::vector<Name> recordedWalk(const NumberedGraph& ng, const std::vector<long>& longest, int v, int n) {
  std::vector<int> walk;
  walk.reserve(static_cast<size_t>(n));
  for (int d = n; d > 0; --d) {
    walk.push_back(v);
    int next = -1;
    for (auto w = ng.adj[v].rbegin(); w != ng.adj[v].rend(); ++w)
      if (longest[*w] >= d - 1) {
        next = *w;
        break;
      }
    DRIM_ASSERT(next != -1, "isLoop: a walk that cannot go on");
    v = next;
  }
  std::vector<Name> recorded;
  std::vector<bool> seen(ng.names.size(), false);
  for (auto w = walk.rbegin(); w != walk.rend(); ++w)
    if (!seen[*w]) {
      seen[*w] = true;
      recorded.push_back(ng.names[*w]);
    }
  return recorded;
}

}  // namespace

// The search as first stated enumerates every walk of n steps and grows
// exponentially on graphs with several cycles (the tests keep it as an
// oracle). Its outcome has a closed form: it finds a cycle exactly when some
// strongly connected component has two nodes, or a node is its own successor
// and the graph has two entries; its recorded path is the last walk of n
// steps in search order.
std::pair<bool, std::vector<Name>> isLoop(const FunGraph& g) {
  const int n = static_cast<int>(g.size());
  // A node on a cycle has an entry and is a successor: without such a node
  // (no symbol both heads a rule and is called by one) there is none.
  {
    std::unordered_set<std::string_view> sources;
    sources.reserve(g.size());
    for (const auto& e : g) sources.insert(e.first);
    bool linked = false;
    for (const auto& e : g)
      for (const auto& x : e.second)
        if (sources.count(x)) linked = true;
    if (!linked) return {false, {}};
  }
  const NumberedGraph ng = numbered(g);
  const std::vector<std::vector<int>> comps = components(ng.adj);
  bool found = false;
  std::vector<bool> cyclic(comps.size(), false);
  for (size_t c = 0; c < comps.size(); ++c) {
    if (comps[c].size() >= 2) {
      cyclic[c] = true;
      found = true;
    } else {
      const int v = comps[c][0];
      if (elem(v, ng.adj[v])) {
        cyclic[c] = true;
        if (n >= 2) found = true;
      }
    }
  }
  if (!found) return {false, {}};
  const std::vector<long> longest = longestWalks(ng.adj, comps, cyclic);
  for (auto e = g.rbegin(); e != g.rend(); ++e) {
    const int v = ng.id.at(e->first);
    if (longest[v] >= n) return {true, recordedWalk(ng, longest, v, n)};
  }
  DRIM_ASSERT(false, "isLoop: a cycle without a walk of full length");
  return {false, {}};
}

std::pair<bool, std::vector<Name>> tesloop() {
  return isLoop(FunGraph{{"a", {"b"}}, {"b", {"c"}}, {"c", {"d"}}});
}

Precedence::Precedence(const FunGraph& g) {
  auto node = [&](const Name& f) {
    auto [it, added] = at_.emplace(f, succ_.size());
    if (added) succ_.emplace_back();
    return it->second;
  };
  for (const auto& [f, gs] : g) {
    const size_t i = node(f);
    for (const Name& h : gs) {
      const size_t j = node(h);
      succ_[i].push_back(j);
    }
  }
  reach_.resize(succ_.size());
  mutual_.emplace(succ_);
}

bool Precedence::cyclic(const Name& f, const Name& g) const {
  auto i = at_.find(f), j = at_.find(g);
  return i != at_.end() && j != at_.end() && mutual_->both(i->second, j->second);
}

MutualReach::MutualReach(const std::vector<std::vector<size_t>>& succ) : comp_(succ.size()) {
  std::vector<std::vector<int>> adj(succ.size());
  for (size_t i = 0; i < succ.size(); ++i)
    for (size_t j : succ[i]) adj[i].push_back(static_cast<int>(j));
  const std::vector<std::vector<int>> comps = components(adj);
  cyclic_.assign(comps.size(), false);
  for (size_t c = 0; c < comps.size(); ++c) {
    for (int v : comps[c]) comp_[static_cast<size_t>(v)] = c;
    const int v = comps[c][0];
    cyclic_[c] = comps[c].size() >= 2 || elem(v, adj[static_cast<size_t>(v)]);
  }
}

bool Precedence::reaches(const Name& f, const Name& g) const {
  auto i = at_.find(f), j = at_.find(g);
  if (i == at_.end() || j == at_.end()) return false;
  std::vector<bool>& r = reach_[i->second];
  if (r.empty()) r = reachableFrom(succ_, i->second);
  return r[j->second];
}

std::vector<bool> reachableFrom(const std::vector<std::vector<size_t>>& succ, size_t i) {
  return reachableFrom(succ, std::vector<size_t>{i});
}

std::vector<bool> reachableFrom(const std::vector<std::vector<size_t>>& succ, const std::vector<size_t>& from) {
  std::vector<bool> r(succ.size(), false);
  std::vector<size_t> todo;
  for (size_t i : from) todo.insert(todo.end(), succ[i].begin(), succ[i].end());
  while (!todo.empty()) {
    const size_t k = todo.back();
    todo.pop_back();
    if (r[k]) continue;
    r[k] = true;
    todo.insert(todo.end(), succ[k].begin(), succ[k].end());
  }
  return r;
}

bool SchemaOrder::plain(const Ty& ty) const {
  if (!ty) return false;
  const Ty r = tgt(ty);
  const auto* b = std::get_if<TyB>(&r->v);
  return b && !storing.count(b->name);
}

StatusTable attach(Status st, const std::vector<Name>& equal, const Sig& sig) {
  return attach(st, equal, std::make_shared<const IndexedSig>(sig));
}

StatusTable attach(Status st, const std::vector<Name>& equal, std::shared_ptr<const IndexedSig> sig) {
  auto set = std::make_shared<const std::unordered_set<Name>>(equal.begin(), equal.end());
  return StatusTable{st, equal, std::move(sig), nullptr, std::move(set)};
}

const Sig& detach(const StatusTable& tb) { return tb.sig->sig(); }

Ty getty(const StatusTable& tb, const Name& f) {
  if (const Decl* d = tb.sig->find(f)) return d->type;
  throw Error("no fun sym " + f + " in getty");
}

Status getStatus(const StatusTable& tb, const Name& f) {
  if (tb.sig->find(f)) return tb.status;
  throw Error("no fun sym " + f + " in getStatus");
}

// Counting two different constants greater in both directions would prove
// f(a) -> f(b), f(b) -> f(a) terminating; constants are left unordered.
bool ckab(const Tm&, const Tm&) { return false; }

std::optional<std::pair<Name, Name>> constantPair(const Tm& s, const Tm& t) {
  const auto* f = std::get_if<TmFun>(&s->v);
  const auto* g = std::get_if<TmFun>(&t->v);
  if (!f || !g || !f->args.empty() || !g->args.empty()) return std::nullopt;
  return std::pair<Name, Name>{f->f, g->f};
}

namespace {
// The strict subterms of s: subtms without its first element.
Tms strictSubtms(const Tm& s) {
  Tms all = subtms(s);
  all.erase(all.begin());
  return all;
}

// The result type of a term for gtstl: a variable or an abstraction is Unknown.
Ty resultTy(const IndexedSig& sig, const Sig& msig, const Tm& t) {
  if (std::holds_alternative<TmV>(t->v) || std::holds_alternative<TmAbs>(t->v)) return mkUnknown();
  return typeOfTm(t, sig, msig);
}
}  // namespace

bool bindsFreeVar(const std::vector<Name>& binders, const Tm& u) {
  if (binders.empty()) return false;
  for (const Name& x : freevars(u))
    if (elem(x, binders)) return true;
  return false;
}

bool sup(NameSupply& ns, const Tm& s, const Tm& t) {
  // Nothing else is above a variable: f(M) over a bound y would prove
  // g(f(M)) -> h(c(y.g(y)), f(M)) terminating, and with h(c(y.F[y]), N) -> F[N]
  // it loops. Nor is the y of c(y.y) below it: that y is no subterm of an
  // instance, and taking it for the y of a right side's binder would prove
  // d(c(y.y)) -> k(y.d(y), c(y.y)) terminating, which with k(F, Z) -> F[Z] loops.
  return anyStableSubterm(
      s, 0, [](const TmFun&, int, std::size_t) { return 0; },
      [&](const Tm& u, int, const std::vector<Name>& binders) {
        return u.get() != s.get() && alphaEq(ns, t, u) && !bindsFreeVar(binders, u);
      });
}

bool gtSt(NameSupply& ns, const Sig& sig, const Sig& msig, const std::vector<Name>& vars, const Tm& s, const Tm& t) {
  return gtSt(ns, IndexedSig(sig), msig, vars, s, t);
}

bool gtSt(NameSupply& ns, const IndexedSig& sig, const Sig& msig, const std::vector<Name>& vars, const Tm& s,
          const Tm& t) {
  const auto* sa = std::get_if<TmAbs>(&s->v);
  const auto* ta = std::get_if<TmAbs>(&t->v);
  if (sa && ta) {
    std::vector<Name> vs;
    vs.reserve(vars.size() + 1);
    vs.push_back(sa->x);
    vs.insert(vs.end(), vars.begin(), vars.end());
    if (sa->x == ta->x) return gtSt(ns, sig, msig, vs, sa->body, ta->body);
    // A free sa->x of t's body, bound above t on the right side, would be
    // taken for the binder: no comparison then, though it runs in full so that
    // the draws stay those of the comparison.
    const bool captures = bindsFreeVar({sa->x}, ta->body);
    return gtSt(ns, sig, msig, vs, sa->body, mrename(ns, sa->x, ta->x, ta->body)) && !captures;
  }
  return sup(ns, s, t) || gtstl(sig, msig, vars, s, t);
}

bool gtstl(const Sig& sig, const Sig& msig, const std::vector<Name>& vars, const Tm& s, const Tm& t) {
  return gtstl(IndexedSig(sig), msig, vars, s, t);
}

bool gtstl(const IndexedSig& sig, const Sig& msig, const std::vector<Name>& vars, const Tm& s, const Tm& t) {
  const auto* m = std::get_if<TmMeta>(&t->v);
  if (!m) return false;
  // M[ts] is smaller only than a term holding M strictly inside: against
  // M[xs] itself it would prove f(x.F[x]) -> f(x.F[s(x)]) terminating.
  if (std::holds_alternative<TmMeta>(s->v)) return false;
  if (!(resultTy(sig, msig, s) == resultTy(sig, msig, t))) return false;
  if (subsetvars(m->args, vars)) return false;
  return elem(m->m, freeMvars(s));
}

bool sup_(NameSupply& ns, const std::vector<Name>& set, const Tm& s, const Tm& t) {
  for (const auto& u : strictSubtms(s))
    if (alphaWith(ns, set, t, u)) return true;
  return false;
}

bool csup(NameSupply& ns, const Tm& s, const Tm& t) {
  const auto* sa = std::get_if<TmAbs>(&s->v);
  const auto* ta = std::get_if<TmAbs>(&t->v);
  if (sa && ta && sa->x == ta->x) return csup(ns, sa->body, ta->body);
  return sup(ns, s, t);
}

}  // namespace drim
