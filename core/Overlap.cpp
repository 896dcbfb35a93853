// Overlaps of labelled rules and their critical pairs.
#include "core/Overlap.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/Normalise.h"
#include "core/QuickMatch.h"
#include "core/RedexSearch.h"
#include "core/Rewrite.h"
#include "core/RuleSet.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/CtorText.h"
#include "model/Print.h"
#include "model/TmTable.h"
#include "model/TmWalk.h"
#include "model/Utils.h"
#include "unify/Lambda.h"
#include "unify/Unif.h"

namespace drim {

namespace {

// The marker is one character of code 48 + i; codes beyond 127 are kept as
// UTF-8 so that byte order still follows code order.
std::string markerChar(unsigned code) {
  std::string s;
  if (code < 0x80) {
    s += static_cast<char>(code);
  } else if (code < 0x800) {
    s += static_cast<char>(0xC0 | (code >> 6));
    s += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (code >> 12));
    s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (code & 0x3F));
  }
  return s;
}

// (marker code, rest) of a numbered label: its first character is read back
// once, where the rule enters the overlap computation.
std::pair<unsigned, std::string> splitMarker(const Name& l) {
  DRIM_ASSERT(!l.empty(), "overlap: a rule without its number marker");
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(l[k]); };
  const unsigned lead = byte(0);
  size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
  if (n > l.size()) n = l.size();
  unsigned code = n == 1 ? lead : lead & (n == 2 ? 0x1Fu : 0x0Fu);
  for (size_t k = 1; k < n; ++k) code = (code << 6) | (byte(k) & 0x3Fu);
  return {code, l.substr(n)};
}

constexpr unsigned kEquationMarker = 'e';  // markeq's marker

// Each meta-variable takes the extra arguments after its own, an occurrence
// with fewer than its arity after the missing ones.
Tm fvExtTm(const std::vector<Name>& vs, const Tm& t, const std::map<Name, size_t>& arity) {
  if (vs.empty()) return t;
  return etaMetas(t, arity, vs);
}

// Function symbols and meta-variables without arguments only.
bool isFirstOrder(const Tm& t) {
  return !anySubterm(t, [](const Tm& u) {
    const auto* m = std::get_if<TmMeta>(&u->v);
    return m ? !m->args.empty() : !std::holds_alternative<TmFun>(u->v);
  });
}

// Two different function symbols meet on a path of equal symbols from the
// root. On first-order terms the unifier then fails there, whatever the
// other argument pairs bind (it pairs every argument up to the shorter list
// and goes on after a failure), and draws no fresh name anywhere.
bool rigidClash(const Tm& s, const Tm& t) {
  std::vector<std::pair<const TmNode*, const TmNode*>> todo{{s.get(), t.get()}};
  while (!todo.empty()) {
    auto [a, b] = todo.back();
    todo.pop_back();
    const auto* f = std::get_if<TmFun>(&a->v);
    const auto* g = std::get_if<TmFun>(&b->v);
    if (!f || !g) continue;
    if (f->f != g->f) return true;
    for (size_t k = 0; k < f->args.size() && k < g->args.size(); ++k)
      todo.emplace_back(f->args[k].get(), g->args[k].get());
  }
  return false;
}

// A left side on which pattern unification raises no error: each
// meta-variable over distinct variables bound above it, with one argument
// count; no postponed pair; no name "FAIL" (which the flat form of a failure
// would meet) or of a postponed pair; and so few names that a fresh one is
// always found.
bool smallPattern(const Tm& l) {
  constexpr int kMostNames = 40;
  int names = 0;
  std::map<std::string_view, size_t> arity;
  std::vector<std::string_view> bound;
  bool ok = true;
  auto walk = [&](auto& self, const Tm& t) -> void {
    if (!ok) return;
    const Name* n = nameOf(*t);
    if (!n || *n == "FAIL" || flexSymbol(*n)) {
      ok = false;
      return;
    }
    if (!std::holds_alternative<TmFun>(t->v) && ++names > kMostNames) ok = false;
    if (const auto* f = std::get_if<TmFun>(&t->v)) {
      for (const Tm& a : f->args) self(self, a);
    } else if (const auto* a = std::get_if<TmAbs>(&t->v)) {
      bound.push_back(a->x);
      self(self, a->body);
      bound.pop_back();
    } else if (const auto* m = std::get_if<TmMeta>(&t->v)) {
      auto [it, fresh] = arity.emplace(m->m, m->args.size());
      ok = ok && (fresh || it->second == m->args.size());
      std::vector<std::string_view> seen;
      for (const Tm& x : m->args) {
        const auto* v = std::get_if<TmV>(&x->v);
        ok = ok && v && std::find(bound.begin(), bound.end(), v->name) != bound.end() &&
             std::find(seen.begin(), seen.end(), v->name) == seen.end();
        if (v) seen.push_back(v->name);
      }
    }
  };
  if (l->height > DiscTree::kMaxKeys * 4) return false;
  walk(walk, l);
  return ok;
}

}  // namespace

NRules numbering(const NRules& rs) {
  NRules out;
  out.reserve(rs.size());
  unsigned i = 0;
  for (const NRule& r : rs) {
    std::string l = markerChar(48 + ++i);
    l.append(r.label);
    out.push_back(NRule{std::move(l), r.rule});
  }
  return out;
}

NRules markeq(const NRules& rs) {
  NRules out;
  out.reserve(rs.size());
  for (const NRule& r : rs) {
    std::string l = "e";
    l.append(r.label);
    out.push_back(NRule{std::move(l), r.rule});
  }
  return out;
}

std::vector<OVL> overlaps(NameSupply& ns, const NRules& rs) {
  std::vector<std::shared_ptr<const OverlapRule>> nrs;
  for (const NRule& r : numbering(rs)) nrs.push_back(std::make_shared<const OverlapRule>(r));
  const InnerIndex index(nrs);
  std::vector<OVL> out;
  for (const auto& r1 : nrs) {
    const std::vector<size_t> inners = index.candidates(static_cast<size_t>(&r1 - nrs.data()));
    for (size_t r2 : inners) {
      OverlapWalk w(ns, r1, nrs[r2]);
      while (auto o = w.next(ns)) out.push_back(std::move(*o));
    }
    // The walk of a pair left out starts by resetting the counter, and draws nothing.
    if (inners.empty() || inners.back() + 1 < nrs.size()) ns.set(0);
  }
  return out;
}

namespace {
// The function symbol heading the first argument of a function application, if any.
const Name* firstArgSymbol(const TmFun& f) {
  if (f.args.empty()) return nullptr;
  const auto* a = std::get_if<TmFun>(&f.args[0]->v);
  return a ? &a->f : nullptr;
}
}  // namespace

void InnerIndex::Heads::add(size_t i, const OverlapRule& r) {
  if (const auto* g = std::get_if<TmFun>(&r.inner.lhs->v)) {
    byHead[g->f].push_back(i);
    const Name* a = r.firstOrder ? firstArgSymbol(*g) : nullptr;
    if (a) byArg0[{g->f, *a}].push_back(i);
    else restOfHead[g->f].push_back(i);
  } else {
    anyHead.push_back(i);
  }
}

void InnerIndex::Heads::candidates(const OverlapRule& outer, std::vector<size_t>& out) const {
  out.insert(out.end(), anyHead.begin(), anyHead.end());
  std::vector<std::pair<const Name*, const Name*>> seen;  // (head, first-argument symbol or none)
  auto add = [&](const std::vector<size_t>& rs) { out.insert(out.end(), rs.begin(), rs.end()); };
  for (const Tm& sub : outer.subterms)
    if (const auto* h = std::get_if<TmFun>(&sub->v)) {
      const Name* a = outer.firstOrder ? firstArgSymbol(*h) : nullptr;
      if (std::any_of(seen.begin(), seen.end(), [&](const auto& s) {
            return *s.first == h->f && (s.second == a || (s.second && a && *s.second == *a));
          }))
        continue;
      seen.emplace_back(&h->f, a);
      if (!a) {
        auto it = byHead.find(h->f);
        if (it != byHead.end()) add(it->second);
        continue;
      }
      auto rest = restOfHead.find(h->f);
      if (rest != restOfHead.end()) add(rest->second);
      auto it = byArg0.find({h->f, *a});
      if (it != byArg0.end()) add(it->second);
    }
}

InnerIndex::InnerIndex(const std::vector<std::shared_ptr<const OverlapRule>>& rules) : rules_(rules) {
  for (size_t i = 0; i < rules.size(); ++i) {
    const OverlapRule& r = *rules[i];
    if (!r.skeleton) {
      others_.add(i, r);
      continue;
    }
    skeletons_.add(i, r.inner.lhs);
    deepest_.tm = std::max(deepest_.tm, r.depth.tm);
    deepest_.lambda = std::max(deepest_.lambda, r.depth.lambda);
  }
  // Where every outer rule is served by the tree, the index of all rules would never be read.
  if (std::all_of(rules.begin(), rules.end(), [&](const auto& r) { return byTree(*r); })) return;
  for (size_t i = 0; i < rules.size(); ++i) all_.add(i, *rules[i]);
}

bool InnerIndex::byTree(const OverlapRule& outer) const {
  // Raised over the binders, a meta-variable may take an abstraction and more arguments.
  return outer.skeleton &&
         quickDepth(outer.depth, Depth{deepest_.tm + 2, deepest_.lambda + 2 * outer.binders + 2});
}

std::vector<size_t> InnerIndex::candidates(size_t r1) const {
  const OverlapRule& outer = *rules_[r1];
  std::vector<size_t> out;
  if (byTree(outer)) {
    others_.candidates(outer, out);
    for (const Tm& sub : outer.subterms) skeletons_.unifiable(sub, out);
    // The last walk of all is made even where it finds nothing.
    if (r1 + 1 == rules_.size()) out.push_back(r1);
  } else {
    all_.candidates(outer, out);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool verifiedUnifier(NameSupply& ns, const Tm& s, const Tm& t, const MSubst& th, const std::vector<Name>& global) {
  std::map<Name, size_t> arity;
  bool consistent = true;
  auto note = [&](const Tm& u) {
    for (const Tm& v : subtms(u))
      if (const auto* m = std::get_if<TmMeta>(&v->v)) {
        auto [it, fresh] = arity.emplace(m->m, m->args.size());
        consistent = consistent && (fresh || it->second == m->args.size());
      }
  };
  note(s);
  note(t);
  std::set<Name> dom;
  for (const auto& [n, v] : th) {
    if (n == "FAIL" || flexSymbol(n)) return false;
    dom.insert(n);
    note(stripBinders_(v));
  }
  if (!consistent) return false;
  for (const auto& [n, v] : th) {
    size_t k = 0;
    for (Tm u = v; std::holds_alternative<TmAbs>(u->v); u = std::get<TmAbs>(u->v).body) ++k;
    auto it = arity.find(n);
    if (it != arity.end() && it->second != k) return false;
    for (const Name& x : freevars(v))
      if (std::find(global.begin(), global.end(), x) == global.end()) return false;
    for (const Name& m : freeMvars(v))
      if (dom.count(m)) return false;
  }
  // Instantiating may rename binders; the check runs on a copy of the supply.
  NameSupply apart = ns;
  return alphaEq(apart, msubst(apart, s, th), msubst(apart, t, th));
}

PositionList::PositionList(const std::vector<Position>& ps) {
  size_t n = 0;
  for (const Position& p : ps) n += p.size();
  flat_.reserve(n);
  ends_.reserve(ps.size());
  for (const Position& p : ps) {
    flat_.insert(flat_.end(), p.begin(), p.end());
    ends_.push_back(static_cast<std::uint32_t>(flat_.size()));
  }
}

Position PositionList::operator[](size_t k) const {
  const size_t from = k == 0 ? 0 : ends_[k - 1];
  return Position(flat_.begin() + static_cast<std::ptrdiff_t>(from),
                  flat_.begin() + static_cast<std::ptrdiff_t>(ends_[k]));
}

OverlapRule::OverlapRule(const NRule& numbered) : OverlapRule(numbered, nullptr) {}

namespace {
constexpr unsigned char kContextual = TmNode::kVar | TmNode::kAbs | TmNode::kFlex;

// variant's inner copy of a side without object variables, binders or
// postponed pairs: each meta-variable M becomes ren(M)', a subterm met
// before is renamed once.
Tm primed(const Tm& t, OverlapRule::Shared& shared) {
  if (!(t->occurs & TmNode::kMeta)) return shared.table.intern(t);
  auto it = shared.primed.find(t.get());
  if (it != shared.primed.end()) return it->second;
  Tm out = shared.table.intern(rebuild(
      t, [&](const Tm& u) { return primed(u, shared); },
      [&](const Name& m) { return std::holds_alternative<TmMeta>(t->v) ? ren(m) + "'" : m; }));
  shared.primed.emplace(t.get(), out);
  return out;
}

}  // namespace

OverlapRule::OverlapRule(const NRule& numbered, Shared* shared) {
  const NRule v1 = variant(numbered, "", "");
  const Rule& r = numbered.rule;
  NRule v2;
  if (shared && !((r.lhs->occurs | r.rhs->occurs) & kContextual)) {
    v2 = NRule{numbered.label, Rule{primed(r.lhs, *shared), primed(r.rhs, *shared)}};
  } else {
    v2 = variant(numbered, "'", "'");
    if (shared) {
      v2.rule.lhs = shared->table.intern(v2.rule.lhs);
      v2.rule.rhs = shared->table.intern(v2.rule.rhs);
    }
  }
  for (const Tm& side : {v1.rule.lhs, v2.rule.lhs})
    for (Name& x : freevars(side)) global.push_back(std::move(x));
  std::tie(marker, lab) = splitMarker(v1.label);
  outer = v1.rule;
  inner = v2.rule;
  const std::vector<Position> ps = nonVar_nonBinder_pos(outer.lhs);
  positions = PositionList(ps);
  subterms.reserve(ps.size());
  for (const Position& p : ps) subterms.push_back(sel(outer.lhs, p));
  firstOrder = isFirstOrder(outer.lhs) && isFirstOrder(inner.lhs);
  arity = metaArities({&inner.lhs, &inner.rhs});
  // Raising gives a meta-variable without arguments none to add: only the others are kept.
  std::erase_if(arity, [](const auto& e) { return e.second == 0; });
  skeleton = smallPattern(outer.lhs) && smallPattern(inner.lhs);
  depth = depthOf(inner.lhs);
  if (outer.lhs->occurs & TmNode::kAbs)
    for (const Position& p : ps) binders = std::max(binders, static_cast<int>(bvsUpto(p, outer.lhs).size()));
}

OverlapWalk::OverlapWalk(NameSupply& ns, const NRule& r1, const NRule& r2)
    : OverlapWalk(ns, std::make_shared<const OverlapRule>(r1), std::make_shared<const OverlapRule>(r2)) {}

// The positions of one ordered pair are walked one at a time, so that a
// critical pair can be built before the next position is unified.
OverlapWalk::OverlapWalk(NameSupply& ns, std::shared_ptr<const OverlapRule> r1, std::shared_ptr<const OverlapRule> r2)
    : r1_(std::move(r1)), r2_(std::move(r2)) {
  ns.set(0);
}

std::optional<OVL> OverlapWalk::next(NameSupply& ns) {
  const OverlapRule& o = *r1_;
  const OverlapRule& i = *r2_;
  const Tm& l1 = o.outer.lhs;
  const auto* g = std::get_if<TmFun>(&i.inner.lhs->v);
  while (at_ < o.positions.size()) {
    const size_t k = at_++;
    const Tm& sub = o.subterms[k];
    // Two different function symbols fail at once in the unifier, before it
    // draws any fresh name: skipping them changes nothing but the time.
    if (g) {
      const auto* h = std::get_if<TmFun>(&sub->v);
      if (h && h->f != g->f) continue;
    }
    if (o.firstOrder && i.firstOrder && rigidClash(sub, i.inner.lhs)) continue;
    const Position p = o.positions[k];
    const std::vector<Name> bs = bvsUpto(p, l1);
    const Tm l2 = fvExtTm(bs, i.inner.lhs, i.arity);
    std::vector<std::pair<char, Name>> ctx;
    ctx.reserve(bs.size());
    for (const Name& b : bs) ctx.emplace_back('L', b);
    std::optional<FirstOrderUnified> fo;
    if (bs.empty() && o.firstOrder && i.firstOrder) fo = unifyFirstOrder(sub, l2);
    MUnified u = fo ? std::move(fo->unified) : unifyBT(ns, ctx, sub, l2);
    if (u.failed() || invalid(u.subst, {o.lab, i.lab})) continue;
    MSubst th = std::move(u.subst);
    if (o.lab == i.lab && p.empty()) continue;
    if (p.empty() && o.marker != kEquationMarker && o.marker >= i.marker) continue;
    // A first-order unifier made with equal argument counts throughout unifies by construction.
    trusted_ = true;
    if (!fo || !fo->exact) {
      std::vector<Name> global = o.global;
      global.insert(global.end(), i.global.begin(), i.global.end());
      trusted_ = verifiedUnifier(ns, sub, l2, th, global);
    }
    TmPairs fl = getFlexpairs(th);
    return OVL{NRule{o.lab, o.outer}, NRule{i.lab, Rule{l2, fvExtTm(bs, i.inner.rhs, i.arity)}}, p, std::move(th),
               std::move(fl), bs};
  }
  return std::nullopt;
}

std::vector<OVL> overlap(NameSupply& ns, const NRule& r1, const NRule& r2) {
  OverlapWalk w(ns, r1, r2);
  std::vector<OVL> out;
  while (auto o = w.next(ns)) out.push_back(std::move(*o));
  return out;
}

Tm fvExt(const std::vector<Name>& vs, const Tm& t) { return fvExtTm(vs, t, metaArities({&t})); }

Rule fvExt(const std::vector<Name>& vs, const Rule& r) {
  if (vs.empty()) return r;
  const std::map<Name, size_t> arity = metaArities({&r.lhs, &r.rhs});
  return Rule{fvExtTm(vs, r.lhs, arity), fvExtTm(vs, r.rhs, arity)};
}

MSubst unifyB(NameSupply& ns, const std::vector<std::pair<char, Name>>& ctx, const Tm& s, const Tm& t) {
  return ltermsubTOmetasub(punify(ns, ctx, metaTOlterm(s), metaTOlterm(t)));
}

MSubst unifyTm(NameSupply& ns, const Tm& s, const Tm& t) { return unifyB(ns, {}, s, t); }

MUnified unifyBT(NameSupply& ns, const std::vector<std::pair<char, Name>>& ctx, const Tm& s, const Tm& t) {
  return toMeta(unifyT(ns, ctx, metaTOlterm(s), metaTOlterm(t)));
}

namespace {
// Syntactic unification by the unifier's steps on first-order terms: the
// heads looked up through the bindings made so far; two meta-variables bind
// the second to the first; a meta-variable binds to a rigid term it does not
// occur in (through the bindings); equal symbols pair their arguments up to
// the shorter list. The first failure ends it: whatever the unifier does
// after one is thrown away by the caller, and draws nothing.
class FirstOrder {
 public:
  std::vector<std::pair<const Name*, Tm>> th;  // oldest first
  bool failed = false, exact = true;

  void unif(const Tm& s, const Tm& t) {
    if (failed) return;
    const Tm s1 = devar(s), t1 = devar(t);
    const auto* m1 = std::get_if<TmMeta>(&s1->v);
    const auto* m2 = std::get_if<TmMeta>(&t1->v);
    if (m1 && m2) {
      if (m1->m != m2->m) th.emplace_back(&m2->m, s1);
      return;
    }
    if (m1 || m2) {
      const Name& m = m1 ? m1->m : m2->m;
      const Tm& other = m1 ? t1 : s1;
      if (occurs(m, other)) failed = true;
      else th.emplace_back(&m, other);
      return;
    }
    const auto& f = std::get<TmFun>(s1->v);
    const auto& g = std::get<TmFun>(t1->v);
    if (f.f != g.f) {
      failed = true;
      return;
    }
    if (f.args.size() != g.args.size()) exact = false;
    for (size_t i = 0; i < f.args.size() && i < g.args.size() && !failed; ++i) unif(f.args[i], g.args[i]);
  }

  // The value of t under the bindings, every bound meta-variable replaced throughout.
  Tm resolved(const Tm& t) {
    if (!(t->occurs & TmNode::kMeta)) return t;
    if (const auto* m = std::get_if<TmMeta>(&t->v)) {
      const size_t k = boundAt(m->m);
      if (k == th.size()) return t;
      auto [it, fresh] = values_.try_emplace(k);
      if (fresh) it->second = resolved(th[k].second);
      return it->second;
    }
    const auto& f = std::get<TmFun>(t->v);
    Tms args;
    args.reserve(f.args.size());
    bool same = true;
    for (const Tm& a : f.args) {
      args.push_back(resolved(a));
      same = same && args.back().get() == a.get();
    }
    return same ? t : mkFun(f.f, std::move(args));
  }

 private:
  size_t boundAt(const Name& n) const {
    for (size_t k = th.size(); k-- > 0;)
      if (*th[k].first == n) return k;
    return th.size();
  }
  Tm devar(Tm t) const {
    for (const TmMeta* m; (m = std::get_if<TmMeta>(&t->v));) {
      const size_t k = boundAt(m->m);
      if (k == th.size()) break;
      t = th[k].second;
    }
    return t;
  }
  bool occurs(const Name& m, const Tm& t) {
    std::vector<const TmNode*> todo{t.get()};
    std::vector<size_t> seen;  // bindings already walked
    while (!todo.empty()) {
      const TmNode* n = todo.back();
      todo.pop_back();
      if (!(n->occurs & TmNode::kMeta)) continue;
      if (const auto* w = std::get_if<TmMeta>(&n->v)) {
        if (w->m == m) return true;
        const size_t k = boundAt(w->m);
        if (k == th.size() || std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
        seen.push_back(k);
        todo.push_back(th[k].second.get());
        continue;
      }
      for (const Tm& a : std::get<TmFun>(n->v).args) todo.push_back(a.get());
    }
    return false;
  }
  std::unordered_map<size_t, Tm> values_;  // resolved bindings
};

// Whether t is first-order, with its meta-variable occurrences counted; false
// for a name the unifier treats apart ("FAIL", postponed pairs' '%' names).
bool plainFirstOrder(const Tm& t, size_t& metas) {
  return !anySubterm(t, [&](const Tm& u) {
    if (std::holds_alternative<TmFun>(u->v)) return false;
    const auto* m = std::get_if<TmMeta>(&u->v);
    if (!m || !m->args.empty() || m->m == "FAIL" || flexSymbol(m->m)) return true;
    ++metas;
    return false;
  });
}
}  // namespace

std::optional<FirstOrderUnified> unifyFirstOrder(const Tm& s, const Tm& t) {
  size_t metas = 0;
  if (!plainFirstOrder(s, metas) || !plainFirstOrder(t, metas)) return std::nullopt;
  // Bound values are subterms of s and t and never bind through themselves,
  // so a term instantiated throughout nests at most (metas + 1) times as
  // deep as they: the unifier's walks (arguments pairwise, the pruning of a
  // bound value, the occurs check) stay within that, twice over.
  const Depth ds = depthOf(s), dt = depthOf(t);
  const long k = static_cast<long>(metas) + 1;
  const bool shallow =
      2 * (ds.tm + dt.tm) * k + 2 <= kMaxUnifierDepth / 2 && 2 * (ds.lambda + dt.lambda) * k + k <= kMaxUnifierDepth / 2;
  FirstOrder u;
  u.unif(s, t);
  if (u.failed) {
    if (!shallow) return std::nullopt;  // after a failure the unifier goes on: no bound but the one above
    return FirstOrderUnified{MUnified{UnifFailure{UnifFailure::Kind::RigidClash, {}}, {}}, u.exact};
  }
  if (!shallow) {
    // On the way to a unifier every walk of the unifier stays within s or t
    // instantiated by it (a level deeper per argument, a binding followed
    // once per meta-variable at most in the occurs check).
    const Depth is = depthOf(u.resolved(s)), it = depthOf(u.resolved(t));
    if (std::max(is.tm, it.tm) + 4 > kMaxUnifierDepth / 2 ||
        std::max(is.lambda, it.lambda) + k + 4 > kMaxUnifierDepth / 2)
      return std::nullopt;
  }
  MSubst th;
  th.reserve(u.th.size());
  for (const auto& [n, v] : u.th) th.emplace_back(*n, u.resolved(v));
  return FirstOrderUnified{MUnified{std::nullopt, std::move(th)}, u.exact};
}

CP computeCP(NameSupply& ns, const OVL& o) {
  bool matched = false;
  return computeCP(ns, o, matched);
}

CP computeCP(NameSupply& ns, const OVL& o, bool& matched) { return computeCP(ns, o, matched, nullptr, nullptr); }

namespace {
// The node of t at p as the redex search numbers them (arguments of
// function and meta-variable applications, bodies of abstractions), or
// null where there is none.
const Tm* nodeAt(const Tm& t, const Position& p) {
  const Tm* cur = &t;
  for (int i : p) {
    if (const auto* a = std::get_if<TmAbs>(&(*cur)->v)) {
      if (i != 1) return nullptr;
      cur = &a->body;
      continue;
    }
    const Tms* args = argsOf(**cur);
    if (!args || i < 1 || static_cast<size_t>(i) > args->size()) return nullptr;
    cur = &(*args)[static_cast<size_t>(i - 1)];
  }
  return cur;
}

// Some meta-variable name of t ends in c.
bool metaEndingIn(const Tm& t, char c) {
  if (c == '%') return (t->occurs & TmNode::kMarked) != 0;
  return anySubterm(
      t,
      [&](const Tm& u) {
        const auto* m = std::get_if<TmMeta>(&u->v);
        return m && !m->m.empty() && m->m.back() == c;
      },
      TmNode::kMeta);
}

// t with the redex at p replaced by the right side r under the match th,
// the renaming marks '%' removed; as the engine contracts one redex, minus
// matching it again, which on a quick match draws nothing and gives th.
Tm contractAt(NameSupply& ns, const Tm& t, const Position& p, const Tm& r, const MSubst& th) {
  const Tm s = msubst(ns, r, th);
  if (metaEndingIn(t, '%')) return unvari(replace(t, p, s), '%');
  return replace(t, p, metaEndingIn(s, '%') ? unvari(s, '%') : s);
}

// The reducts of one step of the one-rule set at p alone, made without the
// search over all of t where that search provably gives the same: a quick
// rule tried only below its head symbol, on a term without abstractions,
// starred symbols or postponed pairs and well within the depth bounds,
// fails or matches at every position without drawing a fresh name, so the
// search draws its suffix alone and keeps just the match at p. nullopt
// (nothing drawn) where that is not sure.
// depth: t's, worked out at the first call that needs it.
std::optional<Reducts> stepAt(NameSupply& ns, const RuleSet& set, const Position& p, const Tm& t,
                              std::optional<Depth>& depth) {
  if (set.size() != 1 || !set.active(0)) return std::nullopt;
  const RuleSet::Info& info = set.info(0);
  if (!info.quick || info.anywhere || info.flex) return std::nullopt;
  if (t->occurs & (TmNode::kAbs | TmNode::kFlex | TmNode::kStar)) return std::nullopt;
  if (!depth) depth = depthOf(t);
  if (!quickDepth(*depth, set.maxDepth())) return std::nullopt;
  const int suffix = set.drawSuffix(ns);
  const NRule& rule = set.renamed(0, suffix);
  const Tm* sub = nodeAt(t, p);
  const auto* f = sub ? std::get_if<TmFun>(&(*sub)->v) : nullptr;
  const auto& head = std::get<TmFun>(rule.rule.lhs->v).f;
  if (f && f->f == head) {
    QuickMatch q = quickMatch(rule.rule.lhs, *sub);
    DRIM_ASSERT(q.kind != QuickMatch::Kind::Undecided, "critical pairs: a quick match left undecided");
    if (q.kind == QuickMatch::Kind::Matches && !invalid(q.th, {rule.label}))
      return Reducts{Reduct{contractAt(ns, t, p, rule.rule.rhs, q.th), {rule.label}}};
  }
  return Reducts{Reduct{t, {}}};
}

// genRewrite of the one-rule set with the selection at p alone.
Reducts stepOnly(NameSupply& ns, const RuleSet& set, const Position& p, const Tm& t, std::optional<Depth>& depth) {
  if (auto rs = stepAt(ns, set, p, t, depth)) return std::move(*rs);
  return genRewrite(ns, selectOnly(p), LOG::OFF, set, t);
}

// Whether every contraction at p of rule (renamed for a search) or of one of
// its variants, on a match that search found, draws no fresh name: the
// matcher gives the match back without drawing (matchRedexAgain), and
// instantiating the right side renames no binder. A binder is renamed only
// where a name free in what is put below it meets it: the right side's
// binders meet the values' free names (those of the redex), the values'
// binders (the redex's, and argument names z1, z2, ...) meet the names of
// the arguments put in (the right side's, the redex's, and the binders above
// p that the variants bring in).
bool quietContractions(const NRule& rule, const Position& p, const Tm& t) {
  const Tm& l = rule.rule.lhs;
  const Tm& r = rule.rule.rhs;
  if (!(l->occurs & TmNode::kAbs) || ((l->occurs | r->occurs) & TmNode::kFlex)) return false;
  const Tm sub = sel(t, p);
  const SilentPattern sp = silentPattern(l);
  if (!sp.ok || !quickDepth(depthOf(l), depthOf(sub))) return false;
  const TermFacts facts = termFacts(sub);
  if (!facts.clean || std::any_of(sp.binders.begin(), sp.binders.end(), [&](const Name& x) { return facts.names.count(x); }) ||
      !silentAttempt(l, sp, sub))
    return false;
  const Names subFree = freevars(sub), subBound = boundvars(sub), rhsBound = boundvars(r);
  Names met = freevars(r);
  for (const Names* ns : {&subFree, &rhsBound}) met.insert(met.end(), ns->begin(), ns->end());
  for (Name& x : bvsUpto(p, t)) met.push_back(std::move(x));
  auto meets = [](const Names& xs, const Names& ys) {
    return std::any_of(xs.begin(), xs.end(), [&](const Name& x) { return elem(x, ys); });
  };
  const bool zName = std::any_of(met.begin(), met.end(), [](const Name& x) { return !x.empty() && x[0] == 'z'; });
  return !zName && !meets(rhsBound, subFree) && !meets(subBound, met);
}

// The first reduct of genRewrite with the one-rule set and selectOnly p,
// with the same names drawn, where the reducts after it need not be made:
// there is one match at p, or quietContractions holds (and the search may
// then pass over the variants after the first match). The search runs on a
// copy of the supply, taken over when it gives the reduct; nullopt (nothing
// drawn) where that is not sure.
std::optional<Reduct> firstReductAt(NameSupply& ns, const RuleSet& set, const Position& p, const Tm& t) {
  if (set.size() != 1 || !set.active(0) || set.info(0).flex) return std::nullopt;
  NameSupply trial = ns;
  RedexSearch search(trial, t, set);
  search.keepOnly(p);
  const bool quiet = quietContractions(set.renamed(0, search.suffix()), p, t);
  if (quiet) search.firstOnly();
  std::optional<MatchedRule> first = search.next(trial);
  bool more = false;
  while (search.next(trial)) more = true;
  std::optional<Reduct> r = first ? reductOfFound(trial, t, *first) : Reduct{t, {}};
  if (!r || (more && !quiet)) return std::nullopt;
  ns = trial;
  return r;
}
}  // namespace

CP computeCP(NameSupply& ns, const OVL& o, bool& matched, const RuleSet* outerSet, const RuleSet* innerSet) {
  const NRule& r1 = o.outer;
  const NRule& r2 = o.inner;
  Tm peak = msubst(ns, r1.rule.lhs, o.unifier);
  if (r1.label != "sumEta" && !o.flex.empty()) peak = disch(ns, o.flex, peak);
  std::optional<RuleSet> own1, own2;
  if (!outerSet) outerSet = &own1.emplace(NRules{r1});
  std::optional<Depth> depth;
  std::vector<Reduct> outerRs = stepOnly(ns, *outerSet, Position{}, peak, depth);
  Tm outer = only(outerRs);
  // Below two or more binders the inner rule's variants can match at the
  // same position as well; the inner rule itself comes first, and its
  // contraction is the reduct of the pair.
  // Its match is restricted by the rule's own label, as anywhere else: the
  // binder names shown after the label below binders are no part of it.
  if (!innerSet) innerSet = &own2.emplace(NRules{r2});
  std::vector<Reduct> innerRs;
  if (auto rs = stepAt(ns, *innerSet, o.pos, peak, depth)) innerRs = std::move(*rs);
  else if (auto r = firstReductAt(ns, *innerSet, o.pos, peak)) innerRs.push_back(std::move(*r));
  else innerRs = genRewrite(ns, selectOnly(o.pos), LOG::OFF, *innerSet, peak);
  Tm inner = innerRs.size() > 1 ? innerRs.front().first : only(innerRs);
  // Without a match the engine hands back the peak itself, which is no reduct.
  matched = !outerRs.front().second.empty() && !innerRs.front().second.empty();
  return CP{o, {r1.label, std::move(outer)}, std::move(peak), {r2.label, std::move(inner)}};
}

Tm only(const std::vector<std::pair<Tm, std::vector<Name>>>& rs) {
  if (rs.empty()) throw Error("only: cannot have EMPTY possibility");
  if (rs.size() > 1) throw Error("only: cannot have many possibility " + ctorText(rs));
  return rs.front().first;
}

}  // namespace drim

namespace drim {

namespace {
std::vector<std::shared_ptr<const OverlapRule>> overlapRules(const NRules& rs) {
  std::vector<std::shared_ptr<const OverlapRule>> out;
  out.reserve(rs.size());
  // The renamed copies of many rules repeat the same subterms: each is kept once.
  OverlapRule::Shared shared;
  for (const NRule& r : numbering(rs)) out.push_back(std::make_shared<const OverlapRule>(r, &shared));
  return out;
}
}  // namespace

CriticalPairs::CriticalPairs(const NRules& rs)
    : rules_(overlapRules(rs)), index_(rules_), innerSets_(rules_.size()) {
  if (!rules_.empty()) inners_ = index_.candidates(0);
}

CriticalPairs::~CriticalPairs() = default;

// Pairs of rules outside the index are passed over: their walks would reset
// the counter and find nothing, so the counter is reset in their place.
bool CriticalPairs::nextOverlap(NameSupply& ns) {
  while (!ahead_ && !done_) {
    if (!walk_) {
      if (r1_ >= rules_.size()) {
        done_ = true;
        break;
      }
      const size_t from = r2_ == 0 ? 0 : inners_[r2_ - 1] + 1;  // the first pair not yet walked
      if (r2_ == inners_.size()) {
        if (from < rules_.size()) ns.set(0);
        r2_ = 0;
        if (++r1_ < rules_.size()) inners_ = index_.candidates(r1_);
        continue;
      }
      walk_.emplace(ns, rules_[r1_], rules_[inners_[r2_]]);
    }
    const Origin origin{static_cast<std::uint32_t>(r1_), static_cast<std::uint32_t>(inners_[r2_]),
                        static_cast<std::uint32_t>(walk_->position()), ns.value(), 0};
    if (auto o = walk_->next(ns)) {
      ahead_ = std::move(o);
      origins_.push_back(origin);
      trusted_.push_back(walk_->trusted());
      continue;
    }
    walk_.reset();
    ++r2_;
  }
  return ahead_.has_value();
}

bool CriticalPairs::noOverlap(NameSupply& ns) { return made_ == 0 && !nextOverlap(ns); }

const CP* CriticalPairs::at(NameSupply& ns, std::size_t i) {
  if (latest_ && latestAt_ == i) return &*latest_;
  if (i < made_) return again(ns, i);
  while (made_ <= i) {
    if (!nextOverlap(ns)) return nullptr;
    origins_[made_].reduced = ns.value();
    bool matched = false;
    latest_ = reducts(ns, origins_[made_], *ahead_, matched);
    ahead_.reset();
    latestAt_ = made_;
    trusted_[made_] = trusted_[made_] && matched;
    ++made_;
  }
  return &*latest_;
}

CP CriticalPairs::reducts(NameSupply& ns, const Origin& from, const OVL& o, bool& matched) {
  const OverlapRule& r2 = *rules_[from.r2];
  if (!outerSet_ || outerAt_ != from.r1) {
    outerSet_ = std::make_unique<const RuleSet>(NRules{o.outer});
    outerAt_ = from.r1;
  }
  const auto& outer = outerSet_;
  // The inner rule overlaps as it is only below no binder.
  const bool plain = o.binders.empty() && o.inner.label == r2.lab && o.inner.rule.lhs.get() == r2.inner.lhs.get() &&
                     o.inner.rule.rhs.get() == r2.inner.rhs.get();
  if (!plain) return computeCP(ns, o, matched, outer.get(), nullptr);
  auto& inner = innerSets_[from.r2];
  if (!inner) inner = std::make_unique<const RuleSet>(NRules{o.inner});
  return computeCP(ns, o, matched, outer.get(), inner.get());
}

const CP* CriticalPairs::again(const NameSupply& ns, std::size_t i) {
  const Origin& o = origins_[i];
  // Made again on a copy, so the supply stays where it is.
  NameSupply apart = ns;
  OverlapWalk walk(apart, rules_[o.r1], rules_[o.r2]);
  walk.resume(o.from);
  apart.set(o.walked);
  std::optional<OVL> ovl = walk.next(apart);
  DRIM_ASSERT(ovl.has_value(), "critical pairs: an overlap found once is not found again");
  apart.set(o.reduced);
  bool matched = false;
  latest_ = reducts(apart, o, *ovl, matched);
  latestAt_ = i;
  return &*latest_;
}

std::vector<CP> CriticalPairs::all(NameSupply& ns) {
  std::vector<CP> out;
  for (std::size_t i = 0; const CP* cp = at(ns, i); ++i) out.push_back(*cp);
  return out;
}

std::size_t CriticalPairs::count(NameSupply& ns) {
  while (at(ns, made_)) {
  }
  return made_;
}

}  // namespace drim
