// Compatible sets cut down to distinct multi-step reducts.
//
// Why the cut keeps every reduct and its first appearance: a set with a
// later copy of a rule at some position gives the reduct of the set with the
// first copy there (same sides, same contraction), which comes earlier in
// subsequence order; a set with a redex whose contraction gives the redex
// back gives the reduct of the set without it, again earlier, or t when
// nothing else is left, which the first such redex alone gives. Without a
// fresh name drawn, neither the contractions nor the comparisons of equal
// reducts can tell the difference.
#include "core/DistinctReducts.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/QuickMatch.h"
#include "core/Variants.h"
#include "model/TmWalk.h"

namespace drim {

namespace {
bool endsWith(const Name& n, const char* tail) {
  const std::string_view t(tail);
  return n.size() >= t.size() && std::string_view(n).substr(n.size() - t.size()) == t;
}

// No binder, no meta-variable with arguments, no meta-variable name ending in tail.
bool plain(const Tm& t, const char* tail) {
  return !anySubterm(t, [&](const Tm& u) {
    if (const auto* m = std::get_if<TmMeta>(&u->v)) return !m->args.empty() || endsWith(m->m, tail);
    return std::holds_alternative<TmAbs>(u->v) || std::holds_alternative<TmFlex>(u->v);
  });
}

// The term has no binder and no meta-variable name ending in '%' (unvari would cut it).
bool plainTerm(const Tm& t) {
  return !anySubterm(t, [](const Tm& u) {
    if (const auto* m = std::get_if<TmMeta>(&u->v)) return endsWith(m->m, "%");
    return std::holds_alternative<TmAbs>(u->v) || std::holds_alternative<TmFlex>(u->v);
  });
}

// A rule as matched (names with the search's suffix) whose contraction draws
// no fresh name, leaves no name that the removal of '%' would cut again, and
// never fails (no value restriction to break once the arguments changed).
bool plainRule(const NRule& r) {
  return !valueNvRule(r.label) && quickPattern(r.rule.lhs) && plain(r.rule.lhs, "%%") && plain(r.rule.rhs, "%%");
}

// The instance of l at the redex is the redex itself: every function symbol
// of l stands against one with as many arguments (matching pairs arguments
// only up to the shorter list).
bool sameArities(const Tm& l, const Tm& u) {
  std::vector<std::pair<const TmNode*, const TmNode*>> todo{{l.get(), u.get()}};
  while (!todo.empty()) {
    auto [p, s] = todo.back();
    todo.pop_back();
    const auto* f = std::get_if<TmFun>(&p->v);
    if (!f) continue;
    const auto* g = std::get_if<TmFun>(&s->v);
    if (!g || g->args.size() != f->args.size()) return false;
    for (size_t i = 0; i < f->args.size(); ++i) todo.emplace_back(f->args[i].get(), g->args[i].get());
  }
  return true;
}
// The matches cut to the first copy of each rule at each position, the
// redexes given back cut to the first, which stands alone.
DistinctMatches firstCopies(const Tm& t, const MatchedRules& ms) {
  DistinctMatches out;
  for (size_t i = 0; i < ms.size(); ++i) {
    const MatchedRule& m = ms[i];
    bool copy = false;
    for (size_t j = 0; j < i && !copy; ++j)
      copy = ms[j].pos == m.pos && ms[j].nrule.rule == m.nrule.rule;
    if (copy) continue;
    const Rule& r = m.nrule.rule;
    if (r.lhs == r.rhs && sameArities(r.lhs, sel(t, m.pos))) {
      if (out.loner) continue;
      out.loner = out.matches.size();
    }
    out.matches.push_back(m);
  }
  return out;
}
}  // namespace

std::optional<DistinctMatches> distinctMatches(const Tm& t, const MatchedRules& ms) {
  if (!plainTerm(t)) return std::nullopt;
  for (const MatchedRule& m : ms)
    if (!plainRule(m.nrule)) return std::nullopt;
  return firstCopies(t, ms);
}

namespace {

// The nodes of t in preorder, each with its parent (-1 at the root) and its
// children in argument order; iterative, for deep terms.
struct NodeTable {
  std::vector<const Tm*> nodes;
  std::vector<int> parent;
  std::vector<std::vector<int>> kids;
};

NodeTable numberNodes(const Tm& t) {
  NodeTable table;
  std::vector<std::pair<const Tm*, int>> todo{{&t, -1}};
  while (!todo.empty()) {
    auto [u, parent] = todo.back();
    todo.pop_back();
    const int id = static_cast<int>(table.nodes.size());
    table.nodes.push_back(u);
    table.parent.push_back(parent);
    table.kids.emplace_back();
    if (parent >= 0) table.kids[static_cast<size_t>(parent)].push_back(id);
    if (const Tms* args = argsOf(**u))
      for (size_t i = args->size(); i-- > 0;) todo.emplace_back(&(*args)[i], id);
  }
  // Children were pushed last first: put them back in argument order.
  for (auto& ks : table.kids) std::sort(ks.begin(), ks.end());
  return table;
}

// One node per distinct term (no binders: variables, function and
// meta-variable applications), so that equal terms are one pointer.
class Interner {
 public:
  Tm make(const TmNode& like, const Name& name, const Tms& kids) {
    std::string key(1, static_cast<char>(like.v.index()));
    key += name;
    key.push_back('\0');
    for (const Tm& k : kids) {
      const TmNode* p = k.get();
      key.append(reinterpret_cast<const char*>(&p), sizeof p);
    }
    auto it = table_.find(key);
    if (it != table_.end()) return it->second;
    Tm made = std::holds_alternative<TmV>(like.v)     ? mkV(name)
              : std::holds_alternative<TmFun>(like.v) ? mkFun(name, kids)
                                                      : mkMeta(name, kids);
    table_.emplace(std::move(key), made);
    return made;
  }

  // The shared node of a term of t or of a reduct given before.
  Tm of(const Tm& u) {
    std::vector<std::pair<const Tm*, bool>> todo{{&u, false}};
    while (!todo.empty()) {
      auto [x, ready] = todo.back();
      if (known_.count(x->get())) {
        todo.pop_back();
        continue;
      }
      const Tms* args = argsOf(**x);
      if (!ready) {
        todo.back().second = true;
        if (args)
          for (const Tm& a : *args) todo.emplace_back(&a, false);
        continue;
      }
      todo.pop_back();
      Tms kids;
      if (args)
        for (const Tm& a : *args) kids.push_back(known_.at(a.get()));
      known_.emplace(x->get(), make(**x, *nameOf(**x), kids));
      keep_.push_back(*x);  // its address stays a key
    }
    return known_.at(u.get());
  }

 private:
  std::unordered_map<std::string, Tm> table_;
  std::unordered_map<const TmNode*, Tm> known_;
  Tms keep_;
};

// The reducts of one subterm: each term once, and whether a non-empty set gives it.
struct NodeReducts {
  Tms terms;
  std::vector<char> nonEmpty;
  std::unordered_map<const TmNode*, size_t> at;
  void add(const Tm& u, bool byRedex) {
    auto [it, fresh] = at.emplace(u.get(), terms.size());
    if (fresh) {
      terms.push_back(u);
      nonEmpty.push_back(byRedex);
    } else if (byRedex) {
      nonEmpty[it->second] = 1;
    }
  }
};

// Calls f with every choice of one index per list of the given sizes.
template <class F>
void eachChoice(const std::vector<size_t>& sizes, F f) {
  std::vector<size_t> pick(sizes.size(), 0);
  for (size_t n : sizes)
    if (n == 0) return;
  while (true) {
    f(pick);
    size_t i = 0;
    while (i < pick.size() && ++pick[i] == sizes[i]) pick[i++] = 0;
    if (i == pick.size()) return;
  }
}

class Developments {
 public:
  Developments(const Tm& t, size_t cap) : cap_(cap) { walk(t); }

  // Node ids of t in preorder; ids of the children of each node.
  int nodeAt(const Position& p) const {
    int n = 0;
    for (int i : p) n = kids_[n][static_cast<size_t>(i - 1)];
    return n;
  }

  // The redex m, with the nodes its meta-variables stand against.
  void addMatch(const MatchedRule& m) {
    const int v = nodeAt(m.pos);
    Redex r{&m, {}};
    std::vector<std::pair<const TmNode*, int>> todo{{m.nrule.rule.lhs.get(), v}};
    while (!todo.empty()) {
      auto [p, id] = todo.back();
      todo.pop_back();
      if (const auto* x = std::get_if<TmMeta>(&p->v)) {
        r.binds.emplace_back(&x->m, id);
        lastUse_[static_cast<size_t>(id)] = std::min(lastUse_[static_cast<size_t>(id)], v);
        continue;
      }
      const auto& f = std::get<TmFun>(p->v);
      const auto& ks = kids_[static_cast<size_t>(id)];
      for (size_t i = 0; i < f.args.size() && i < ks.size(); ++i) todo.emplace_back(f.args[i].get(), ks[i]);
    }
    at_[static_cast<size_t>(v)].push_back(std::move(r));
  }

  std::optional<NodeReducts> run() {
    // The reducts of a node are dropped once its last user (its parent, or a
    // redex above whose meta-variable stands against it) is done.
    std::vector<std::vector<int>> dropAfter(nodes_.size());
    for (size_t w = 1; w < nodes_.size(); ++w) dropAfter[static_cast<size_t>(lastUse_[w])].push_back(static_cast<int>(w));
    std::vector<NodeReducts> red(nodes_.size());
    for (size_t v = nodes_.size(); v-- > 0;) {
      if (!node(v, red)) return std::nullopt;
      for (int w : dropAfter[v]) red[static_cast<size_t>(w)] = NodeReducts{};
    }
    return std::move(red[0]);
  }

  Interner& interner() { return in_; }

 private:
  void walk(const Tm& t) {
    NodeTable table = numberNodes(t);
    nodes_ = std::move(table.nodes);
    lastUse_ = std::move(table.parent);
    kids_ = std::move(table.kids);
    at_.resize(nodes_.size());
  }

  bool budget(size_t n) {
    built_ += n;
    return built_ <= cap_;
  }

  bool node(size_t v, std::vector<NodeReducts>& red) {
    const TmNode& n = **nodes_[v];
    NodeReducts out;
    const Name* name = nameOf(n);
    // No redex here: the node over the reducts of its arguments.
    std::vector<size_t> sizes;
    size_t count = 1;
    for (int k : kids_[v]) {
      sizes.push_back(red[static_cast<size_t>(k)].terms.size());
      count *= sizes.back();
      if (count > cap_) return false;
    }
    if (!budget(count)) return false;
    eachChoice(sizes, [&](const std::vector<size_t>& pick) {
      Tms args;
      bool byRedex = false;
      for (size_t i = 0; i < pick.size(); ++i) {
        const NodeReducts& r = red[static_cast<size_t>(kids_[v][i])];
        args.push_back(r.terms[pick[i]]);
        byRedex = byRedex || r.nonEmpty[pick[i]];
      }
      out.add(in_.make(n, *name, args), byRedex);
    });
    // A redex here: its right side over the reducts of what its meta-variables stand against.
    for (const Redex& rx : at_[v]) {
      const auto& binds = rx.binds;
      sizes.clear();
      count = 1;
      for (const auto& b : binds) {
        sizes.push_back(red[static_cast<size_t>(b.second)].terms.size());
        count *= sizes.back();
        if (count > cap_) return false;
      }
      if (!budget(count)) return false;
      eachChoice(sizes, [&](const std::vector<size_t>& pick) {
        std::unordered_map<Name, Tm> value;
        for (size_t i = 0; i < pick.size(); ++i)
          value.emplace(*binds[i].first, red[static_cast<size_t>(binds[i].second)].terms[pick[i]]);
        out.add(instance(rx.m->nrule.rule.rhs, value), true);
      });
    }
    red[v] = std::move(out);
    return true;
  }

  // The right side with its meta-variables replaced, the others losing their '%'.
  Tm instance(const Tm& r, const std::unordered_map<Name, Tm>& value) {
    if (const auto* m = std::get_if<TmMeta>(&r->v)) {
      auto it = value.find(m->m);
      if (it != value.end()) return it->second;
      return in_.make(*r, cut(m->m, '%'), {});
    }
    if (const auto* f = std::get_if<TmFun>(&r->v)) {
      Tms args;
      for (const Tm& a : f->args) args.push_back(instance(a, value));
      return in_.make(*r, f->f, args);
    }
    return in_.make(*r, std::get<TmV>(r->v).name, {});
  }

  size_t cap_, built_ = 0;
  Interner in_;
  std::vector<const Tm*> nodes_;
  std::vector<std::vector<int>> kids_;
  struct Redex {
    const MatchedRule* m;
    std::vector<std::pair<const Name*, int>> binds;  // meta-variable, node id
  };
  std::vector<std::vector<Redex>> at_;
  std::vector<int> lastUse_;  // per node: the smallest id of a node that reads its reducts
};

}  // namespace

std::optional<Tms> developments(const Tm& t, const DistinctMatches& d, size_t cap, const Tms& skip) {
  Developments dev(t, cap);
  for (size_t i = 0; i < d.matches.size(); ++i)
    if (d.loner != i) dev.addMatch(d.matches[i]);
  std::optional<NodeReducts> all = dev.run();
  if (!all) return std::nullopt;
  Interner& in = dev.interner();
  if (d.loner) all->add(in.of(t), true);  // the loner gives t back
  std::unordered_map<const TmNode*, bool> given;
  for (const Tm& u : skip) given.emplace(in.of(u).get(), true);
  Tms out;
  for (size_t i = 0; i < all->terms.size(); ++i)
    if (all->nonEmpty[i] && !given.count(all->terms[i].get())) out.push_back(all->terms[i]);
  return out;
}

}  // namespace drim

// ---------------------------------------------------------------------------
// Matches below binders

namespace drim {

std::optional<DistinctMatches> distinctMatchesBelowBinders(const Tm& t, const MatchedRules& ms) {
  // A starred symbol or a postponed pair would leave a match to the general matcher.
  if (t->occurs & (TmNode::kStar | TmNode::kFlex)) return std::nullopt;
  if (anySubterm(t, [](const Tm& u) {
        const auto* m = std::get_if<TmMeta>(&u->v);
        return m && endsWith(m->m, "%");
      }, TmNode::kMeta))
    return std::nullopt;
  for (const MatchedRule& m : ms) {
    if (!plainRule(m.nrule) || (m.nrule.rule.rhs->occurs & TmNode::kStar)) return std::nullopt;
    // Where a meta-variable of a left side meets an abstraction the matcher
    // alone can tell the match. Once the redexes below are contracted, what a
    // meta-variable stands against is headed as in t, or is what a
    // meta-variable of a redex below stood against: never an abstraction.
    std::vector<std::pair<const TmNode*, const TmNode*>> todo{{m.nrule.rule.lhs.get(), sel(t, m.pos).get()}};
    while (!todo.empty()) {
      auto [p, u] = todo.back();
      todo.pop_back();
      if (std::holds_alternative<TmMeta>(p->v)) {
        if (std::holds_alternative<TmAbs>(u->v)) return std::nullopt;
        continue;
      }
      const auto& f = std::get<TmFun>(p->v);
      const auto* g = std::get_if<TmFun>(&u->v);
      if (!g) return std::nullopt;
      for (size_t i = 0; i < f.args.size() && i < g->args.size(); ++i) todo.emplace_back(f.args[i].get(), g->args[i].get());
    }
  }
  return firstCopies(t, ms);
}

}  // namespace drim

// ---------------------------------------------------------------------------
// Deciding one reduct

namespace drim {

namespace {

// Equality up to bound names of a and b, whose free variables are bound
// alike (or not at all) outside them: by the position of each variable's
// binder. Draws nothing.
class SameUpToBinders {
 public:
  bool operator()(const TmNode& a, const TmNode& b) {
    if (&a == &b && as_ == bs_) return true;
    if (a.v.index() != b.v.index() || a.height != b.height) return false;
    if (const auto* x = std::get_if<TmV>(&a.v)) {
      const Name& y = std::get<TmV>(b.v).name;
      const int i = index(as_, x->name), j = index(bs_, y);
      return i == j && (i >= 0 || x->name == y);
    }
    if (const auto* x = std::get_if<TmAbs>(&a.v)) {
      const auto& y = std::get<TmAbs>(b.v);
      as_.push_back(&x->x);
      bs_.push_back(&y.x);
      const bool r = (*this)(*x->body, *y.body);
      as_.pop_back();
      bs_.pop_back();
      return r;
    }
    const Tms* xs = argsOf(a);
    const Tms* ys = argsOf(b);
    if (!xs || *nameOf(a) != *nameOf(b) || xs->size() != ys->size()) return false;
    for (size_t i = 0; i < xs->size(); ++i)
      if (!(*this)(*(*xs)[i], *(*ys)[i])) return false;
    return true;
  }

 private:
  static int index(const std::vector<const Name*>& bound, const Name& x) {
    for (size_t k = bound.size(); k-- > 0;)
      if (*bound[k] == x) return static_cast<int>(bound.size() - 1 - k);
    return -1;
  }
  std::vector<const Name*> as_, bs_;
};

// The nodes of t with the redexes at each, as Developments sees them; for a
// candidate u the flags say whether a node develops to u by the empty set (1)
// and by a non-empty one (2), memoised per node, subterm of u and the
// binders above that subterm. Both terms are read as they are compared up to
// bound names: a variable by the distance to its binder. A redex's
// right side has no binder, so what its meta-variables stand for keeps the
// binders it had in t.
class DevelopsTo {
 public:
  DevelopsTo(const Tm& t, DistinctMatches d) : t_(t), d_(std::move(d)) {
    number();
    at_.resize(nodes_.size());
    for (size_t i = 0; i < d_.matches.size(); ++i)
      if (d_.loner != i) addMatch(d_.matches[i]);
  }

  // Measures the nesting that contracting any set of the redexes meets.
  // False where a reduct could nest past kQuickDepth (then walks other than
  // the matcher's could refuse it). quick_: every subterm that a redex is
  // matched on, with redexes below it contracted, stays within kQuickDepth
  // with its left side, so the matcher decides it without refusing or drawing.
  bool measure() {
    if (!ok_) return false;
    deepest_.assign(nodes_.size(), Depth{});
    pick_.assign(nodes_.size(), -1);
    if (d_.loner) {
      // Alone, it is matched on its subterm of t.
      const MatchedRule& m = d_.matches[*d_.loner];
      lonerQuick_ = quickDepth(depthOf(m.nrule.rule.lhs), depthOf(sel(t_, m.pos)));
    }
    quick_ = lonerQuick_;
    // shallow_: every reduct within kQuickDepth with every left side, a
    // bound that holds for matches cut from d as well.
    Depth lhs;
    for (const MatchedRule& m : d_.matches) {
      const Depth l = depthOf(m.nrule.rule.lhs);
      lhs.tm = std::max(lhs.tm, l.tm);
      lhs.lambda = std::max(lhs.lambda, l.lambda);
    }
    shallow_ = true;
    for (size_t v = nodes_.size(); v-- > 0;) {
      const Depth below = plainDepth(v, deepest_);
      Depth d = below;
      int pick = -1;
      const auto& here = at_[v];
      for (size_t i = 0; i < here.size(); ++i) {
        if (!quickDepth(here[i].lhs, below)) quick_ = false;
        const Depth r = rhsDepth(here[i].m->nrule.rule.rhs, here[i], deepest_);
        if (r.tm > d.tm) d.tm = r.tm, pick = static_cast<int>(i);
        d.lambda = std::max(d.lambda, r.lambda);
      }
      if (d.tm > kQuickDepth.lambda || d.lambda > kQuickDepth.lambda) return false;
      shallow_ = shallow_ && quickDepth(lhs, d);
      deepest_[v] = d;
      pick_[v] = pick;
    }
    return true;
  }

  bool quick() const { return quick_; }
  bool shallow() const { return shallow_; }

  // Per redex matched past kQuickDepth, the set of it and the redexes below
  // it (indices of the matches) that nest every subterm its meta-variables
  // stand against deepest as a meta-term. nullopt where the redex standing
  // alone is among them, or where they are too many to try.
  std::optional<std::vector<std::vector<size_t>>> deepestSets() const {
    constexpr size_t kMostSets = 64;
    if (!lonerQuick_) return std::nullopt;
    std::vector<std::vector<size_t>> out;
    for (size_t v = 0; v < nodes_.size(); ++v) {
      const Depth below = plainDepth(v, deepest_);
      for (const Redex& rx : at_[v]) {
        if (quickDepth(rx.lhs, below)) continue;
        if (out.size() == kMostSets) return std::nullopt;
        std::vector<size_t> set{index(rx)};
        for (int k : kids_[v]) deepestBelow(k, set);
        std::sort(set.begin(), set.end());
        out.push_back(std::move(set));
      }
    }
    return out;
  }

  // Among the given sets (match indices), for each redex matched past
  // kQuickDepth and each of its meta-variables, a set that nests the subterm
  // it stands against deepest as a meta-term. nullopt where the redex
  // standing alone is among them, or where that is too much work.
  std::optional<std::vector<std::vector<size_t>>> deepestAmong(const std::vector<std::vector<size_t>>& sets) const {
    constexpr size_t kMostWork = size_t{1} << 25;
    if (!lonerQuick_ || nodes_.size() * sets.size() > kMostWork) return std::nullopt;
    std::vector<std::pair<size_t, const Redex*>> past(d_.matches.size(), {0, nullptr});  // node, redex
    for (size_t v = 0; v < nodes_.size(); ++v) {
      const Depth below = plainDepth(v, deepest_);
      for (const Redex& rx : at_[v])
        if (!quickDepth(rx.lhs, below)) past[index(rx)] = {v, &rx};
    }
    std::map<std::pair<size_t, size_t>, std::pair<int, size_t>> best;  // (match, meta-variable): depth, set
    std::vector<const Redex*> chosen(nodes_.size());
    std::vector<Depth> depth(nodes_.size());
    for (size_t k = 0; k < sets.size(); ++k) {
      const auto& set = sets[k];
      if (std::none_of(set.begin(), set.end(), [&](size_t i) { return past[i].second != nullptr; })) continue;
      std::fill(chosen.begin(), chosen.end(), nullptr);
      for (size_t v = 0; v < nodes_.size(); ++v)
        for (const Redex& rx : at_[v])
          if (std::binary_search(set.begin(), set.end(), index(rx))) chosen[v] = &rx;
      for (size_t v = nodes_.size(); v-- > 0;)
        depth[v] = chosen[v] ? rhsDepth(chosen[v]->m->nrule.rule.rhs, *chosen[v], depth) : plainDepth(v, depth);
      for (size_t i : set) {
        const Redex* rx = past[i].second;
        if (!rx) continue;
        for (size_t b = 0; b < rx->binds.size(); ++b) {
          const int d = depth[static_cast<size_t>(rx->binds[b].second)].tm;
          auto [it, fresh] = best.try_emplace({i, b}, d, k);
          if (!fresh && d > it->second.first) it->second = {d, k};
        }
      }
    }
    std::vector<size_t> picked;
    for (const auto& e : best) picked.push_back(e.second.second);
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    std::vector<std::vector<size_t>> out;
    for (size_t k : picked) out.push_back(sets[k]);
    return out;
  }

  // Bounds on the terms that developments() builds for these matches. At
  // most: every choice of reducts counted as a new term. At least: a node
  // over distinct argument lists gives distinct terms, and so does a redex
  // whose right side holds each of its meta-variables; these are apart from
  // the former where the right side is headed otherwise.
  size_t builtAtMost() const { return built(false); }
  size_t builtAtLeast() const { return built(true); }

  // Comparing a reduct of t with u up to bound names renames a binder of the
  // reduct only where it meets a binder of u named otherwise, and draws only
  // where that binder's body holds a binder named like u's.
  bool decides(const Tm& u) const {
    if (nested_.empty()) return true;
    return !anySubterm(u, [&](const Tm& w) {
      const auto* a = std::get_if<TmAbs>(&w->v);
      return a && std::binary_search(nested_.begin(), nested_.end(), std::string_view(a->x));
    }, TmNode::kAbs);
  }

  bool reaches(const Tm& u) {
    keep_.push_back(u);  // its nodes key the table
    if (d_.loner && SameUpToBinders()(*t_, *u)) return true;
    return (flags(0, u.get(), 0) & 2) != 0;
  }

 private:
  struct Redex {
    const MatchedRule* m;
    std::vector<std::pair<const Name*, int>> binds;  // meta-variable, node id
    Depth lhs;
  };

  size_t index(const Redex& rx) const { return static_cast<size_t>(rx.m - d_.matches.data()); }

  // The redexes at and below node v that give its reduct nested deepest as a meta-term.
  void deepestBelow(int v, std::vector<size_t>& set) const {
    std::vector<int> todo{v};
    while (!todo.empty()) {
      const auto w = static_cast<size_t>(todo.back());
      todo.pop_back();
      const int pick = pick_[w];
      if (pick < 0) {
        todo.insert(todo.end(), kids_[w].begin(), kids_[w].end());
        continue;
      }
      const Redex& rx = at_[w][static_cast<size_t>(pick)];
      set.push_back(index(rx));
      for (const auto& b : rx.binds) todo.push_back(b.second);
    }
  }

  // Every meta-variable of the redex's left side occurs in its right side.
  static bool keepsEveryValue(const Redex& rx) {
    return std::all_of(rx.binds.begin(), rx.binds.end(), [&](const auto& b) {
      return anySubterm(rx.m->nrule.rule.rhs, [&](const Tm& u) {
        const auto* m = std::get_if<TmMeta>(&u->v);
        return m && m->m == *b.first;
      }, TmNode::kMeta);
    });
  }

  size_t built(bool least) const {
    constexpr size_t kMany = size_t{1} << 40;
    auto times = [](size_t a, size_t b) { return b != 0 && a > kMany / b ? kMany : a * b; };
    std::vector<size_t> size(nodes_.size(), 1);  // per node: a bound on its distinct reducts
    size_t built = 0;
    for (size_t v = nodes_.size(); v-- > 0;) {
      size_t plain = 1;
      for (int k : kids_[v]) plain = times(plain, size[static_cast<size_t>(k)]);
      built = std::min(kMany, built + plain);
      size_t all = plain, apart = 0, alike = 0;
      const TmNode& n = **nodes_[v];
      for (const Redex& rx : at_[v]) {
        size_t made = 1;
        for (const auto& b : rx.binds) made = times(made, size[static_cast<size_t>(b.second)]);
        built = std::min(kMany, built + made);
        all = std::min(kMany, all + made);
        if (!least || !keepsEveryValue(rx)) continue;
        const auto* r = std::get_if<TmFun>(&rx.m->nrule.rule.rhs->v);
        const Tms* args = argsOf(n);
        if (r && (!std::holds_alternative<TmFun>(n.v) || r->f != *nameOf(n) || r->args.size() != args->size()))
          apart = std::max(apart, made);
        else
          alike = std::max(alike, made);
      }
      size[v] = least ? std::min(kMany, std::max(plain + apart, alike)) : all;
    }
    return built;
  }

  // Nodes in preorder with their children (an abstraction's body is its
  // child); per variable the distance to its binder (-1: free); per node
  // the nearest abstraction above it.
  void number() {
    struct Item {
      const Tm* tm;
      int parent;
      bool leave;
    };
    std::vector<Item> todo{{&t_, -1, false}};
    std::vector<const Name*> path;    // binder names above
    std::vector<int> absAbove{-1};    // the nearest abstraction, per level of path
    std::vector<std::string_view> nested;
    while (!todo.empty()) {
      Item it = todo.back();
      todo.pop_back();
      if (it.leave) {
        path.pop_back();
        absAbove.pop_back();
        continue;
      }
      const int id = static_cast<int>(nodes_.size());
      nodes_.push_back(it.tm);
      kids_.emplace_back();
      above_.push_back(absAbove.back());
      var_.push_back(-1);
      if (it.parent >= 0) kids_[static_cast<size_t>(it.parent)].push_back(id);
      const TmNode& n = **it.tm;
      if (const auto* x = std::get_if<TmV>(&n.v)) {
        var_.back() = distance(path, x->name);
      } else if (const auto* a = std::get_if<TmAbs>(&n.v)) {
        for (const Name* y : path)
          if (*y != a->x) {
            nested.push_back(a->x);
            break;
          }
        path.push_back(&a->x);
        absAbove.push_back(id);
        todo.push_back({it.tm, id, true});
        todo.push_back({&a->body, id, false});
      } else if (const Tms* args = argsOf(n)) {
        for (size_t i = args->size(); i-- > 0;) todo.push_back({&(*args)[i], id, false});
      } else {
        ok_ = false;  // a postponed pair
      }
    }
    for (auto& ks : kids_) std::sort(ks.begin(), ks.end());
    std::sort(nested.begin(), nested.end());
    nested.erase(std::unique(nested.begin(), nested.end()), nested.end());
    nested_ = std::move(nested);
  }

  static int distance(const std::vector<const Name*>& path, const Name& x) {
    for (size_t k = path.size(); k-- > 0;)
      if (*path[k] == x) return static_cast<int>(path.size() - 1 - k);
    return -1;
  }

  // The distance from node v up to the binder of x in t, or -1.
  int distanceAt(int v, const Name& x) const {
    int k = 0;
    for (int a = above_[static_cast<size_t>(v)]; a >= 0; a = above_[static_cast<size_t>(a)], ++k)
      if (std::get<TmAbs>((*nodes_[static_cast<size_t>(a)])->v).x == x) return k;
    return -1;
  }

  // The distance from the binders of path p (innermost last) up to the binder of x, or -1.
  int distanceIn(int p, const Name& x) const {
    for (int k = 0; p > 0; p = paths_[static_cast<size_t>(p)].first, ++k)
      if (*paths_[static_cast<size_t>(p)].second == x) return k;
    return -1;
  }

  // The path of p with binder x below it.
  int pathBelow(int p, const Name& x) {
    auto [it, fresh] = pathIds_.try_emplace({p, &x}, static_cast<int>(paths_.size()));
    if (fresh) paths_.emplace_back(p, &x);
    return it->second;
  }

  void addMatch(const MatchedRule& m) {
    int v = 0;
    for (int i : m.pos) {
      const auto& ks = kids_[static_cast<size_t>(v)];
      if (i < 1 || static_cast<size_t>(i) > ks.size()) {
        ok_ = false;
        return;
      }
      v = ks[static_cast<size_t>(i - 1)];
    }
    Redex r{&m, {}, depthOf(m.nrule.rule.lhs)};
    std::vector<std::pair<const TmNode*, int>> todo{{m.nrule.rule.lhs.get(), v}};
    while (!todo.empty()) {
      auto [p, id] = todo.back();
      todo.pop_back();
      if (const auto* x = std::get_if<TmMeta>(&p->v)) {
        r.binds.emplace_back(&x->m, id);
        continue;
      }
      const auto* f = std::get_if<TmFun>(&p->v);
      if (!f || !std::holds_alternative<TmFun>((*nodes_[static_cast<size_t>(id)])->v)) {
        ok_ = false;
        return;
      }
      const auto& ks = kids_[static_cast<size_t>(id)];
      for (size_t i = 0; i < f->args.size() && i < ks.size(); ++i) todo.emplace_back(f->args[i].get(), ks[i]);
    }
    at_[static_cast<size_t>(v)].push_back(std::move(r));
  }

  // Nesting of node v over the deepest reducts of its children.
  Depth plainDepth(size_t v, const std::vector<Depth>& deepest) const {
    Depth d{1, 1};
    const auto& ks = kids_[v];
    for (size_t i = 0; i < ks.size(); ++i) {
      const Depth& k = deepest[static_cast<size_t>(ks[i])];
      d.tm = std::max(d.tm, k.tm + 1);
      d.lambda = std::max(d.lambda, k.lambda + static_cast<int>(ks.size() - i));
    }
    return d;
  }

  Depth rhsDepth(const Tm& r, const Redex& rx, const std::vector<Depth>& deepest) const {
    if (const auto* m = std::get_if<TmMeta>(&r->v)) {
      for (const auto& [name, id] : rx.binds)
        if (*name == m->m) return deepest[static_cast<size_t>(id)];
      return Depth{1, 1};
    }
    Depth d{1, 1};
    if (const auto* f = std::get_if<TmFun>(&r->v)) {
      const size_t n = f->args.size();
      for (size_t i = 0; i < n; ++i) {
        Depth k = rhsDepth(f->args[i], rx, deepest);
        d.tm = std::max(d.tm, k.tm + 1);
        d.lambda = std::max(d.lambda, k.lambda + static_cast<int>(n - i));
      }
    }
    return d;
  }

  // u below the binders of path p.
  int flags(int v, const TmNode* u, int p) {
    const Key key{v, u, p};
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    int out = 0;
    const TmNode& n = **nodes_[static_cast<size_t>(v)];
    const auto& ks = kids_[static_cast<size_t>(v)];
    if (n.v.index() == u->v.index()) {
      if (const auto* x = std::get_if<TmV>(&n.v)) {
        const int i = var_[static_cast<size_t>(v)], j = distanceIn(p, std::get<TmV>(u->v).name);
        if (i == j && (i >= 0 || x->name == std::get<TmV>(u->v).name)) out = 1;
      } else if (const auto* a = std::get_if<TmAbs>(&u->v)) {
        out = flags(ks[0], a->body.get(), pathBelow(p, a->x));
      } else {
        // No redex contracted here: the same node over developed arguments.
        const Tms* uargs = argsOf(*u);
        if (*nameOf(n) == *nameOf(*u) && uargs->size() == ks.size()) {
          bool empty = true, some = false, all = true;
          for (size_t i = 0; i < ks.size() && all; ++i) {
            const int f = flags(ks[i], (*uargs)[i].get(), p);
            all = f != 0;
            empty = empty && (f & 1);
            some = some || (f & 2);
          }
          if (all) out |= (empty ? 1 : 0) | (some ? 2 : 0);
        }
      }
    }
    // A redex contracted here: its right side's instance.
    for (const Redex& rx : at_[static_cast<size_t>(v)]) {
      if (out & 2) break;
      std::vector<std::pair<int, const TmNode*>> values;  // bound node, the part of u it stands against
      if (instanceOf(rx.m->nrule.rule.rhs, u, v, p, rx, values) &&
          std::all_of(values.begin(), values.end(), [&](const auto& e) { return flags(e.first, e.second, p) != 0; }))
        out |= 2;
    }
    memo_.emplace(key, out);
    return out;
  }

  // u has the shape of the right side r of a redex at node v; values
  // collects what its meta-variables stand against.
  bool instanceOf(const Tm& r, const TmNode* u, int v, int p, const Redex& rx,
                  std::vector<std::pair<int, const TmNode*>>& values) const {
    if (const auto* m = std::get_if<TmMeta>(&r->v)) {
      for (const auto& [name, id] : rx.binds)
        if (*name == m->m) {
          for (const auto& [bound, seen] : values)  // a repeated meta-variable: one value
            if (bound == id && !SameUpToBinders()(*seen, *u)) return false;
          values.emplace_back(id, u);
          return true;
        }
      const auto* um = std::get_if<TmMeta>(&u->v);
      return um && um->args.empty() && um->m == cut(m->m, '%');
    }
    if (const auto* f = std::get_if<TmFun>(&r->v)) {
      const auto* g = std::get_if<TmFun>(&u->v);
      if (!g || g->f != f->f || g->args.size() != f->args.size()) return false;
      for (size_t i = 0; i < f->args.size(); ++i)
        if (!instanceOf(f->args[i], g->args[i].get(), v, p, rx, values)) return false;
      return true;
    }
    // A variable of the right side is bound, in the reduct, by a binder above the redex, if any.
    const auto* x = std::get_if<TmV>(&u->v);
    if (!x) return false;
    const Name& y = std::get<TmV>(r->v).name;
    const int i = distanceAt(v, y), j = distanceIn(p, x->name);
    return i == j && (i >= 0 || x->name == y);
  }

  struct Key {
    int v;
    const TmNode* u;
    int p;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return (std::hash<const TmNode*>()(k.u) * 31 + static_cast<size_t>(k.v)) * 31 + static_cast<size_t>(k.p);
    }
  };

  Tm t_;
  DistinctMatches d_;
  bool ok_ = true;
  std::vector<const Tm*> nodes_;
  std::vector<std::vector<int>> kids_;
  std::vector<int> above_;  // per node: the nearest abstraction above it, or -1
  std::vector<int> var_;    // per variable: the distance to its binder, or -1
  std::vector<std::string_view> nested_;  // binder names below a binder of another name, sorted
  std::vector<std::vector<Redex>> at_;
  std::vector<std::pair<int, const Name*>> paths_{{0, nullptr}};  // (path above, binder); 0: no binder
  std::map<std::pair<int, const Name*>, int> pathIds_;
  std::unordered_map<Key, int, KeyHash> memo_;
  Tms keep_;
  std::vector<Depth> deepest_;               // per node: its deepest reduct
  std::vector<int> pick_;                    // per node: the redex giving it as a meta-term, -1: none
  bool quick_ = false, lonerQuick_ = true, shallow_ = false;
};

}  // namespace

std::optional<DevelopmentTest> developmentTest(const Tm& t, const DistinctMatches& d) {
  auto test = std::make_shared<DevelopsTo>(t, d);
  if (!test->measure()) return std::nullopt;
  return DevelopmentTest{[test](const Tm& u) { return test->decides(u); },
                         [test](const Tm& u) { return test->reaches(u); },
                         test->quick(),
                         test->shallow(),
                         [test]() { return test->deepestSets(); },
                         [test](const std::vector<std::vector<size_t>>& sets) { return test->deepestAmong(sets); },
                         [test]() { return test->builtAtLeast(); },
                         [test]() { return test->builtAtMost(); }};
}

}  // namespace drim
