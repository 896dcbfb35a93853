// The indexed redex search.
//
// It gives the matches of the plain search (every rule renamed, every rule
// matched at every non-variable position) in the same order, with the same
// fresh names drawn: a skipped attempt is one where the matcher fails at the
// root without drawing, and quickMatch stands in for the matcher only where
// it gives the same answer.
#include "core/RedexSearch.h"

#include <algorithm>

#include "core/QuickMatch.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/SmallStack.h"
#include "model/TmWalk.h"

namespace drim {

// Gives the rule itself first, then an mrename copy for each pair of a binder name above p and a
// free variable of l that differ, binders outer, each copy drawing from ns: binders {x} and free
// variables {x, y} give the rule and one (x, y) copy.
std::vector<std::pair<Tm, Tm>> variation(NameSupply& ns, const Tm& l, const Tm& r, const Position& p, const Tm& t) {
  std::vector<std::pair<Tm, Tm>> out{{l, r}};
  std::vector<Name> bs = bvsUpto(p, t);
  if (bs.empty()) return out;
  std::vector<Name> fvs = freevars(l);
  for (const auto& b : bs)
    for (const auto& v : fvs)
      if (v != b) out.emplace_back(mrename(ns, b, v, l), mrename(ns, b, v, r));
  return out;
}

// Exchanges each working container with its counterpart in the room; the constructor swaps the
// room's buffers in and the destructor swaps them back, so a second call restores both sides.
void RedexSearch::swapRoom() {
  Buffers& b = *room_;
  nodes_.swap(b.nodes);
  nonVar_.swap(b.nonVar);
  headOf_.swap(b.headOf);
  headNodes_.swap(b.headNodes);
  treeNodes_.swap(b.treeNodes);
  kept_.swap(b.kept);
  heads_.swap(b.heads);
  treeHits_.swap(b.treeHits);
  candidates_.swap(b.candidates);
  found_rules_.swap(b.foundRules);
  byHead_.swap(b.byHead);
  pairs_.swap(b.pairs);
}

// Hands the room back its buffers, which now hold this search's contents, and empties each, so the
// next search that swaps them in starts empty.
RedexSearch::~RedexSearch() {
  if (!room_) return;
  swapRoom();
  Buffers& b = *room_;
  for (auto* v : {&b.nonVar, &b.headOf, &b.headNodes, &b.treeNodes, &b.kept, &b.heads}) v->clear();
  b.nodes.clear();
  b.treeHits.clear();
  b.candidates.clear();
  b.foundRules.clear();
  b.byHead.clear();
  b.pairs.clear();
}

// The suffix and the renamed postponed-pair rules are drawn before any matching, as in the plain
// search; walk() then fills the node tables and sets exact_, which decides between every active
// rule and the indexes' pick.
RedexSearch::RedexSearch(NameSupply& ns, const Tm& t, const RuleSet& rules, Buffers* room)
    : t_(t), rules_(rules), room_(room) {
  if (room_) swapRoom();
  const long before = ns.drawn();
  suffix_ = rules_.drawSuffix(ns);
  // The plain search renames every rule first; a postponed pair in one ends the run there.
  for (size_t i : rules_.flexRules())
    if (rules_.active(i)) rules_.renamed(i, suffix_);
  // next() compares the final draw count with this mark to tell whether matching drew any fresh
  // name.
  drawsAfterSuffix_ = ns.drawn();
  suffixDraws_ = drawsAfterSuffix_ - before;
  walk();
  if (exact_) {
    for (size_t i = 0; i < rules_.size(); ++i)
      if (rules_.active(i)) candidates_.push_back(i);
  } else {
    std::vector<int>& heads = heads_;
    std::vector<std::pair<int, int>>& pairs = pairs_;
    // headNodes_ is sorted by head, so each distinct head enters heads once, in ascending order,
    // and each node adds its (head, first-argument symbol) pair.
    for (size_t k = 0; k < headNodes_.size(); ++k) {
      const int h = headOf_[k];
      if (heads.empty() || heads.back() != h) heads.push_back(h);
      pairs.emplace_back(h, nodes_[static_cast<size_t>(headNodes_[k])].arg0);
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    // The last argument is false only where the rule set has clean splits and the term is unclean;
    // short-circuiting computes facts() only when such splits exist.
    rules_.candidates(heads, pairs, !rules_.hasCleanSplits() || facts().clean, candidates_);
    if (const DiscTree* tree = rules_.tree()) {
      std::vector<size_t>& found = found_rules_;
      for (size_t k = 0; k < headNodes_.size(); ++k) {
        if (!rules_.treeHead(headOf_[k])) continue;
        found.clear();
        tree->matching(*nodes_[static_cast<size_t>(headNodes_[k])].tm, found);
        for (size_t i : found)
          if (rules_.active(i)) treeHits_.emplace_back(i, headNodes_[k]);
      }
    }
    if (const RuleSet::Spines* sp = rules_.spines()) spineHits(*sp);
    // Sorted by rule and then node, treeNodes_ lines up with treeHits_, so startRule can cut one
    // rule's nodes as a span; the back() test drops only adjacent repeats, and the sort below
    // merges candidates_.
    if (!treeHits_.empty()) {
      std::sort(treeHits_.begin(), treeHits_.end());
      treeHits_.erase(std::unique(treeHits_.begin(), treeHits_.end()), treeHits_.end());
      treeNodes_.reserve(treeHits_.size());
      for (const auto& [i, node] : treeHits_) {
        treeNodes_.push_back(node);
        if (candidates_.empty() || candidates_.back() != i) candidates_.push_back(i);
      }
      std::sort(candidates_.begin(), candidates_.end());
      candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());
    }
  }
  if (!candidates_.empty()) startRule();
}

// Whether spine hits may pass nodes over: the term must be clean, share no name with a spine
// binder plus suffix (a negative suffix adds nothing), and nowhere offer a spine rule's
// abstraction a variable or its meta-variable too many names.
bool RedexSearch::spinesQuiet(const RuleSet::Spines& sp) {
  if (!facts().clean) return false;
  const std::string suffix = suffix_ < 0 ? std::string() : std::to_string(suffix_);
  for (const Name& b : sp.binders)
    if (facts().names.count(b + suffix)) return false;
  // No abstraction of theirs meets a variable; no meta-variable of theirs
  // meets binders nested past the argument names.
  std::vector<std::pair<const TmNode*, size_t>> todo{{t_.get(), 0}};  // (node, abstractions right above it)
  // chain counts the abstractions directly above a node and restarts at zero under an argument:
  // with sp.metaArgs = 199, two nested abstractions are refused at the inner one, since 1 + 1 +
  // 199 = 201 exceeds 200.
  while (!todo.empty()) {
    auto [n, chain] = todo.back();
    todo.pop_back();
    if (const auto* a = std::get_if<TmAbs>(&n->v)) {
      if (chain + 1 + sp.metaArgs > kMaxArgNames) return false;
      if (sp.absBody && std::holds_alternative<TmV>(a->body->v)) return false;
      todo.emplace_back(a->body.get(), chain + 1);
    } else if (const Tms* args = argsOf(*n)) {
      const auto* f = std::get_if<TmFun>(&n->v);
      const int id = f ? rules_.symbolId(f->f) : RuleSet::kNoSymbol;
      for (size_t k = 0; k < args->size(); ++k) {
        if (id != RuleSet::kNoSymbol && std::holds_alternative<TmV>((*args)[k]->v) &&
            sp.absArgs.count({id, static_cast<int>(k)}))
          return false;
        todo.emplace_back((*args)[k].get(), 0);
      }
    }
  }
  return true;
}

// Adds (rule, node) hits for spine-indexed rules at each node whose head has spines: every spine
// of the head when not quiet, otherwise only those fitting the node's first-argument chain.
void RedexSearch::spineHits(const RuleSet::Spines& sp) {
  const bool quiet = spinesQuiet(sp);
  auto add = [&](const std::vector<size_t>& rs, int node) {
    for (size_t i : rs)
      if (rules_.active(i)) treeHits_.emplace_back(i, node);
  };
  for (size_t k = 0; k < headNodes_.size(); ++k) {
    const int h = headOf_[k];
    if (static_cast<size_t>(h) >= sp.heads.size() || !sp.heads[static_cast<size_t>(h)]) continue;
    const int node = headNodes_[k];
    // The position's spine; open where it ends at a symbol without arguments,
    // whose match pairs no first argument.
    std::vector<int> g;
    bool open = false;
    // Follows first arguments, collecting known symbol ids; anything else ends g, and a symbol
    // without arguments ends it open.
    for (const TmNode* u = nodes_[static_cast<size_t>(node)].tm->get();;) {
      const auto* f = std::get_if<TmFun>(&u->v);
      const int id = f ? rules_.symbolId(f->f) : RuleSet::kNoSymbol;
      if (id == RuleSet::kNoSymbol) break;
      g.push_back(id);
      if (f->args.empty()) {
        open = true;
        break;
      }
      u = f->args[0].get();
    }
    // The spines of g's length or shorter that start it; where g is open, the
    // longer ones too; where nothing can be passed over, every spine of the head.
    auto startsWith = [](const std::vector<int>& key, const std::vector<int>& pre) {
      return key.size() >= pre.size() && std::equal(pre.begin(), pre.end(), key.begin());
    };
    if (!quiet || g.empty()) {
      const std::vector<int> head{h};
      for (auto it = sp.rules.lower_bound(head); it != sp.rules.end() && it->first[0] == h; ++it)
        add(it->second, node);
      continue;
    }
    // Looks up each prefix of g from length two up, then, if g is open, every longer key: g = {f,
    // h, a} gives {f, h}, {f, h, a} and each key extending {f, h, a}, which sort right after it.
    std::vector<int> pre{g[0]};
    for (size_t l = 1; l < g.size(); ++l) {
      pre.push_back(g[l]);
      if (auto it = sp.rules.find(pre); it != sp.rules.end()) add(it->second, node);
    }
    if (open)
      for (auto it = sp.rules.upper_bound(g); it != sp.rules.end() && startsWith(it->first, g); ++it) add(it->second, node);
  }
}

// Numbers the non-variable nodes of t_ in preorder, with children pushed in reverse so they come
// left to right; variables get no node, a postponed pair throws, and the deepest nesting decides
// exact_.
void RedexSearch::walk() {
  struct Item {
    const Tm* tm;
    int parent, child;
    Depth depth;
    int sym;  // the symbol id, when the parent looked it up already
  };
  constexpr int kUnknown = -3;
  std::vector<std::pair<int, int>>& byHead = byHead_;  // (symbol id, node)
  // A node's stored depth is its meta-term depth minus one, which is the length of its position;
  // at() relies on this.
  SmallStack<Item> todo{{&t_, -1, 0, {1, 1}, kUnknown}};
  Depth deepest;
  groundOk_ = rules_.hasGroundParts();
  while (!todo.empty()) {
    Item it = todo.back();
    todo.pop_back();
    deepest.tm = std::max(deepest.tm, it.depth.tm);
    deepest.lambda = std::max(deepest.lambda, it.depth.lambda);
    const auto& v = (*it.tm)->v;
    if (std::holds_alternative<TmV>(v)) continue;
    if (std::holds_alternative<TmFlex>(v)) throw Error("positions: a postponed flex-flex pair has no positions");
    const int id = static_cast<int>(nodes_.size());
    nodes_.push_back({it.tm, it.parent, it.child, RuleSet::kAnyArg, it.depth.tm - 1});
    const Tms* args = nullptr;
    int arg0Sym = kUnknown;
    if (const auto* f = std::get_if<TmFun>(&v)) {
      nonVar_.push_back(id);
      // groundOk_ stays true only while each symbol with a ground arity has exactly that many
      // arguments here, a condition that quickMatchByShape leaves to its caller.
      if (groundOk_) {
        const std::optional<int> k = rules_.groundArity(f->f);
        if (k && *k != static_cast<int>(f->args.size())) groundOk_ = false;
      }
      const int h = it.sym == kUnknown ? rules_.symbolId(f->f) : it.sym;
      if (h != RuleSet::kNoSymbol) {
        byHead.emplace_back(h, id);
        if (!f->args.empty()) {
          const auto* g = std::get_if<TmFun>(&f->args[0]->v);
          arg0Sym = g ? rules_.symbolId(g->f) : RuleSet::kNoSymbol;
          nodes_.back().arg0 = arg0Sym;
        }
      }
      args = &f->args;
    } else if (const auto* a = std::get_if<TmAbs>(&v)) {
      nonVar_.push_back(id);
      todo.push_back({&a->body, id, 1, {it.depth.tm + 1, it.depth.lambda + 1}, kUnknown});
    } else {
      args = &std::get<TmMeta>(v).args;
    }
    // Argument i gets child index i + 1 and n - i more lambda depth: in f(a, b), a sits two levels
    // down and b one.
    if (args)
      for (size_t i = args->size(); i-- > 0;)
        todo.push_back({&(*args)[i], id, static_cast<int>(i + 1),
                        {it.depth.tm + 1, it.depth.lambda + static_cast<int>(args->size() - i)},
                        i == 0 ? arg0Sym : kUnknown});
  }
  // Sorted by (symbol, node), nodes are grouped by head in preorder, as the equal_range in
  // startRule and the constructor's head list need.
  std::sort(byHead.begin(), byHead.end());
  headOf_.reserve(byHead.size());
  headNodes_.reserve(byHead.size());
  for (const auto& [h, n] : byHead) {
    headOf_.push_back(h);
    headNodes_.push_back(n);
  }
  // Deeper terms get the plain search: a skipped attempt must hide no error.
  exact_ = !quickDepth(deepest, rules_.maxDepth());
  const Depth rd = rules_.maxDepth();
  // Even in the plain search, nodes with another head may be passed over when term and rules each
  // stay within kMaxTermDepth; otherwise startRule tries every non-variable node.
  skipClashes_ = exact_ && std::max(deepest.tm, rd.tm) <= kMaxTermDepth &&
                 std::max(deepest.lambda, rd.lambda) <= kMaxTermDepth;
}

// Collects child indices on the way up and reverses them: in f(a, g(b)), b gives [1, 2], so its
// position is [2, 1].
Position RedexSearch::positionOf(int node) const {
  Position p;
  for (int n = node; nodes_[n].parent >= 0; n = nodes_[n].parent) p.push_back(nodes_[n].child);
  return Position(p.rbegin(), p.rend());
}

// Tests a node against a position without building one: lengths first, then indices from the last
// while climbing.
bool RedexSearch::at(int node, const Position& p) const {
  if (nodes_[static_cast<size_t>(node)].depth != static_cast<int>(p.size())) return false;
  for (size_t k = p.size(); k-- > 0; node = nodes_[static_cast<size_t>(node)].parent)
    if (nodes_[static_cast<size_t>(node)].child != p[k]) return false;
  return true;
}

const TermFacts& RedexSearch::facts() {
  if (!facts_) facts_ = termFacts(t_);
  return *facts_;
}

// Cached per candidate and reset by startRule: bit 1 lets the rule's own left side take the silent
// path, and bit 2 lets its variants do so too, which also needs its right-side binders apart from
// the term's names; postponed-pair rules, the plain search and unclean terms get 0.
bool RedexSearch::silentRule(bool varied) {
  if (silentRule_ < 0) {
    const size_t i = candidates_[cand_];
    const RuleSet::Info& info = rules_.info(i);
    silentRule_ = 0;
    if (!info.flex && !exact_ && facts().clean) {
      const RuleSet::Silent& s = rules_.silent(i, suffix_);
      if (s.lhs.ok && apart(s.lhs.binders)) silentRule_ = apart(s.rhsBinders) ? 3 : 1;
    }
  }
  return (silentRule_ & (varied ? 2 : 1)) != 0;
}

bool RedexSearch::apart(const std::vector<Name>& names) {
  return std::none_of(names.begin(), names.end(), [&](const Name& x) { return facts().names.count(x) != 0; });
}

// The rule's own renamed left side, told apart by pointer, reuses the stored facts; a variant's
// facts are computed afresh.
bool RedexSearch::silentVariant(size_t i, const Tm& l, const Tm& sub) {
  const RuleSet::Silent& s = rules_.silent(i, suffix_);
  if (l.get() == rules_.renamed(i, suffix_).rule.lhs.get()) return silentAttempt(l, s.lhs, sub);
  const SilentPattern sp = silentPattern(l);
  return sp.ok && apart(sp.binders) && silentAttempt(l, sp, sub);
}

// Sets at_, the nodes where candidate cand_ is tried: all non-variable nodes, the head's nodes,
// the tree or spine hits, a shape's kept nodes, or the head's nodes while recording.
void RedexSearch::startRule() {
  const size_t i = candidates_[cand_];
  pos_ = 0;
  silentRule_ = -1;
  const RuleSet::Info& info = rules_.info(i);
  if (info.anywhere || (exact_ && !skipClashes_)) {
    at_ = nonVar_;
    return;
  }
  if (exact_) {
    // The plain search would make its variants at every position; only
    // those of a rule with binders depend on the suffix.
    if (info.binder && !nonVar_.empty()) quiet_ = false;
    const auto [lo, hi] = std::equal_range(headOf_.begin(), headOf_.end(), info.head);
    at_ = std::span<const int>(headNodes_).subspan(static_cast<size_t>(lo - headOf_.begin()),
                                                    static_cast<size_t>(hi - lo));
    return;
  }
  if (info.inTree || info.bySpine) {
    // Only where the tree found it: quickMatch fails everywhere else.
    const auto lo = std::lower_bound(treeHits_.begin(), treeHits_.end(), std::make_pair(i, 0));
    const auto hi = std::lower_bound(lo, treeHits_.end(), std::make_pair(i + 1, 0));
    at_ = std::span<const int>(treeNodes_).subspan(static_cast<size_t>(lo - treeHits_.begin()),
                                                    static_cast<size_t>(hi - lo));
    return;
  }
  // Rules of one shape share positions: the first records in kept_ each node where quickMatch does
  // not fail, and later ones reuse that span; kept_ grows only while at_ points into headNodes_.
  if (info.quick && info.shape >= 0) {
    if (shapes_.empty()) shapes_.resize(static_cast<size_t>(rules_.shapeCount()));
    Shape& s = shapes_[static_cast<size_t>(info.shape)];
    if (s.known) {
      at_ = std::span<const int>(kept_).subspan(s.begin, s.end - s.begin);
      return;
    }
    s.begin = kept_.size();
    recording_ = info.shape;
  }
  const auto [lo, hi] = std::equal_range(headOf_.begin(), headOf_.end(), info.head);
  at_ = std::span<const int>(headNodes_).subspan(static_cast<size_t>(lo - headOf_.begin()),
                                                  static_cast<size_t>(hi - lo));
}

// Makes the next variant on demand in variation's order, skipping equal names; returns false once
// the pairs run out or there is no free variable, and then nothing more is drawn.
bool RedexSearch::moreVariants(NameSupply& ns, const NRule& rule) {
  Lazy& z = *lazy_;
  while (z.b < z.binders.size() && !z.free.empty()) {
    const Name& b = z.binders[z.b];
    const Name& v = z.free[z.v];
    if (++z.v == z.free.size()) {
      z.v = 0;
      ++z.b;
    }
    if (v == b) continue;
    variants_.emplace_back(mrename(ns, b, v, rule.rule.lhs), mrename(ns, b, v, rule.rule.rhs));
    return true;
  }
  return false;
}

// Resumes three loops, candidates by cand_, their nodes by pos_ and variants by variant_,
// returning the first valid match; matches away from only_ are still computed so that names are
// drawn as in the plain search.
std::optional<MatchedRule> RedexSearch::next(NameSupply& ns) {
  while (cand_ < candidates_.size()) {
    const size_t i = candidates_[cand_];
    const RuleSet::Info& info = rules_.info(i);
    const NRule& rule = rules_.renamed(i, suffix_);
    if (variant_ == variants_.size() && lazy_ && !moreVariants(ns, rule)) lazy_.reset();
    if (variant_ < variants_.size()) {
      const auto& [l, r] = variants_[variant_++];
      const Tm& sub = *nodes_[node_].tm;
      // The rule's own left side (not a variant made for this position) is converted once.
      auto match = [&] {
        return l.get() == rule.rule.lhs.get() ? rules_.matchRenamed(ns, i, suffix_, sub) : matchT(ns, l, sub);
      };
      MUnified m;
      bool quick = false;
      // Fails skips the variant and Undecided falls back to the matcher; kept_ takes the node
      // unless quickMatch fails.
      if (!exact_ && info.quick) {
        QuickMatch q = info.groundParts && groundOk_ ? quickMatchByShape(l, sub) : quickMatch(l, sub);
        if (q.kind == QuickMatch::Kind::Fails) continue;
        if (recording_ >= 0) kept_.push_back(node_);
        quick = q.kind == QuickMatch::Kind::Matches;
        m = quick ? MUnified{std::nullopt, std::move(q.th)} : match();
      } else if (silentRule(false) && !(sub->occurs & TmNode::kStar) && silentVariant(i, l, sub)) {
        QuickMatch q = silentMatch(l, sub);
        if (q.kind != QuickMatch::Kind::Matches) continue;
        m = MUnified{std::nullopt, std::move(q.th)};
      } else {
        m = match();
      }
      if (m.failed() || invalid(m.subst, {rule.label})) continue;
      MSubst th = std::move(m.subst);
      // found_ and binderFound_ are set before the only_ filter, so they count matches anywhere.
      found_ = true;
      if (info.binder) binderFound_ = true;
      if (only_ && !at(node_, *only_)) continue;
      // The search's own depth test covers the redex and the left side.
      MatchedRule found{NRule{rule.label, Rule{l, r}}, positionOf(node_), std::move(th), quick};
      if (lazy_) {
        // The variants after it would be made and tried without a trace.
        lazy_.reset();
        variants_.clear();
        variant_ = 0;
      }
      return found;
    }
    if (pos_ == at_.size()) {
      if (recording_ >= 0) {
        Shape& s = shapes_[static_cast<size_t>(recording_)];
        s.known = true;
        s.end = kept_.size();
        recording_ = -1;
      }
      variants_.clear();
      variant_ = 0;
      if (++cand_ < candidates_.size()) startRule();
      continue;
    }
    node_ = at_[pos_++];
    variant_ = 0;
    // A first argument headed otherwise: quickMatch would fail there at once.
    if (!exact_ && info.arg0 >= 0 && (!info.arg0Clean || facts().clean)) {
      const int a = nodes_[static_cast<size_t>(node_)].arg0;
      if (a != RuleSet::kAnyArg && a != info.arg0) {
        variants_.clear();
        continue;
      }
    }
    const bool vary = exact_ || info.anywhere;
    // Variants rename the right side too, whose binders the suffix names.
    if (vary ? info.binder : info.lhsBinder) quiet_ = false;
    // The variants rename free variables to binders above the position,
    // which draws only where a binder of the rule has such a name.
    if (only_ && !info.quick && !at(node_, *only_) && silentRule(vary) &&
        silentAttempt(rule.rule.lhs, rules_.silent(i, suffix_).lhs, *nodes_[static_cast<size_t>(node_)].tm)) {
      variants_.clear();
      continue;
    }
    lazy_.reset();
    // At the target, when only the first match is wanted, variants come one at a time through
    // moreVariants, starting with the rule itself.
    if (vary && firstOnly_ && only_ && at(node_, *only_) && !info.quick && silentRule(true) &&
        silentAttempt(rule.rule.lhs, rules_.silent(i, suffix_).lhs, *nodes_[static_cast<size_t>(node_)].tm)) {
      lazy_ = Lazy{bvsUpto(positionOf(node_), t_), freevars(rule.rule.lhs)};
      variants_.assign(1, {rule.rule.lhs, rule.rule.rhs});
    } else if (vary) {
      variants_ = variation(ns, rule.rule.lhs, rule.rule.rhs, positionOf(node_), t_);
    } else {
      variants_.assign(1, {rule.rule.lhs, rule.rule.rhs});
    }
  }
  if (!done_) {
    done_ = true;
    if (ns.drawn() != drawsAfterSuffix_) quiet_ = false;
  }
  return std::nullopt;
}

}  // namespace drim
