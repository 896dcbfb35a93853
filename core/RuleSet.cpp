// Compiled rule lists: per-rule facts, renamed copies and the head index.
#include "core/RuleSet.h"

#include <algorithm>
#include <string>

#include "core/QuickMatch.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/Overloaded.h"
#include "model/TmWalk.h"
#include "model/Utils.h"

namespace drim {

namespace {
// A linear first-order pattern written with its meta-variables left unnamed.
std::string formKey(const Tm& p) {
  std::string key;
  std::vector<const TmNode*> todo{p.get()};
  while (!todo.empty()) {
    const TmNode* n = todo.back();
    todo.pop_back();
    const auto* f = std::get_if<TmFun>(&n->v);
    if (!f) {
      key += '?';
      continue;
    }
    key += std::to_string(f->f.size()) + ':' + f->f + '/' + std::to_string(f->args.size());
    for (size_t i = f->args.size(); i-- > 0;) todo.push_back(f->args[i].get());
  }
  return key;
}
// Some meta-variable's name holds a prime, which renaming turns into a letter.
bool primedMeta(const Tm& t) {
  return anySubterm(
      t,
      [](const Tm& u) {
        const auto* m = std::get_if<TmMeta>(&u->v);
        return m && m->m.find('\'') != Name::npos;
      },
      TmNode::kMeta);
}
}  // namespace

int RuleSet::intern(std::string_view f) {
  auto [it, added] = symbols_.emplace(f, static_cast<int>(symbols_.size()));
  if (added) {
    byHead_.emplace_back();
    split_.emplace_back();
    cleanSplit_.emplace_back();
    treeHeads_.push_back(0);
  }
  return it->second;
}

namespace {
// Quick rules in a set that make the tree worth its walks; rules of the
// spine index likewise.
constexpr size_t kTreeRules = 16;

// A part of a left side beside its spine that meets any part of a clean term
// without drawing or failing but at a clash of symbols, given the conditions
// of RuleSet::Spines: no variable of its own but as a meta-variable's
// argument, no postponed pair.
bool quietPart(const Tm& p) {
  return std::visit(overloaded{
                        [](const TmV&) { return false; },
                        [](const TmFlex&) { return false; },
                        [](const TmMeta&) { return true; },
                        [](const TmAbs& a) { return quietPart(a.body); },
                        [](const TmFun& f) { return std::all_of(f.args.begin(), f.args.end(), quietPart); },
                    },
                    p->v);
}

// The nodes of a left side's spine, from its head down.
std::vector<const TmFun*> spineOf(const Tm& lhs) {
  std::vector<const TmFun*> out;
  const Tm* u = &lhs;
  while (const auto* f = std::get_if<TmFun>(&(*u)->v)) {
    out.push_back(f);
    if (f->args.empty()) break;
    u = &f->args[0];
  }
  return out;
}
}  // namespace

bool RuleSet::noteSpine(size_t i, const Tm& lhs) {
  const std::vector<const TmFun*> spine = spineOf(lhs);
  if (spine.size() < 2 || !silentPattern(lhs).ok) return false;
  for (size_t j = 0; j < spine.size(); ++j)
    for (size_t k = j + 1 < spine.size() ? 1 : 0; k < spine[j]->args.size(); ++k)
      if (!quietPart(spine[j]->args[k])) return false;
  Spines& sp = *spines_;
  std::vector<int> key;
  for (const TmFun* f : spine) key.push_back(intern(f->f));
  sp.heads.resize(symbols_.size(), 0);
  sp.heads[static_cast<size_t>(key[0])] = 1;
  sp.rules[key].push_back(i);
  // What its parts may meet in a term, and the names they bind.
  std::vector<std::pair<const TmNode*, const TmNode*>> todo{{lhs.get(), nullptr}};  // (node, parent)
  while (!todo.empty()) {
    auto [n, parent] = todo.back();
    todo.pop_back();
    if (const auto* a = std::get_if<TmAbs>(&n->v)) {
      if (parent && std::holds_alternative<TmAbs>(parent->v)) sp.absBody = true;
      if (std::find(sp.binders.begin(), sp.binders.end(), ren(a->x)) == sp.binders.end()) sp.binders.push_back(ren(a->x));
      todo.emplace_back(a->body.get(), n);
    } else if (const auto* f = std::get_if<TmFun>(&n->v)) {
      for (size_t k = 0; k < f->args.size(); ++k) {
        if (std::holds_alternative<TmAbs>(f->args[k]->v)) sp.absArgs.emplace(intern(f->f), static_cast<int>(k));
        todo.emplace_back(f->args[k].get(), n);
      }
    } else if (const auto* m = std::get_if<TmMeta>(&n->v)) {
      sp.metaArgs = std::max(sp.metaArgs, m->args.size());
    }
  }
  return true;
}

RuleSet::RuleSet(NRules rules)
    : rules_(std::move(rules)), info_(rules_.size()), active_(rules_.size(), 1), copies_(rules_.size()) {
  size_t quick = 0;
  for (const NRule& r : rules_)
    if (quick < kTreeRules && std::holds_alternative<TmFun>(r.rule.lhs->v) && quickPattern(r.rule.lhs)) ++quick;
  if (quick >= kTreeRules) tree_.emplace();
  size_t binders = 0;
  for (const NRule& r : rules_)
    if (binders < kTreeRules && (r.rule.lhs->occurs & TmNode::kAbs) && std::holds_alternative<TmFun>(r.rule.lhs->v))
      ++binders;
  if (binders >= kTreeRules) spines_.emplace();
  for (size_t i = 0; i < rules_.size(); ++i) {
    const NRule& r = rules_[i];
    const unsigned char l = r.rule.lhs->occurs, rh = r.rule.rhs->occurs;
    Info& in = info_[i];
    in.binder = ((l | rh) & TmNode::kAbs) != 0;
    in.lhsBinder = (l & TmNode::kAbs) != 0;
    in.flex = ((l | rh) & TmNode::kFlex) != 0;
    if (in.binder) {
      ++activeBinders_;
      for (const Tm* side : {&r.rule.lhs, &r.rule.rhs})
        anySubterm(
            *side,
            [&](const Tm& u) {
              if (const auto* a = std::get_if<TmAbs>(&u->v)) binders_.push_back(ren(a->x));
              return false;
            },
            TmNode::kAbs);
    }
    if (in.flex) {  // renaming it ends the run at the first search; nothing else is needed
      flex_.push_back(i);
      in.anywhere = true;
      anywhere_.push_back(i);
      continue;
    }
    const Depth d = depthOf(r.rule.lhs);
    maxDepth_.tm = std::max(maxDepth_.tm, d.tm);
    maxDepth_.lambda = std::max(maxDepth_.lambda, d.lambda);
    // A left side headed by a function symbol fails to match, without a fresh
    // name, wherever another symbol or an abstraction stands. Free object
    // variables give variants below binders, and making them can draw.
    const auto* f = std::get_if<TmFun>(&r.rule.lhs->v);
    if (f && freevars(r.rule.lhs).empty()) {
      // Renaming keeps the meta-variables apart unless a prime merges two
      // names, so the renamed copy is made here only then: most rules of a
      // large set are never searched with.
      in.quick = !in.lhsBinder && quickPattern(r.rule.lhs) &&
                 (!primedMeta(r.rule.lhs) || quickPattern(renamed(i, -1).rule.lhs));
      in.head = intern(f->f);
      // quickMatch compares the first argument before any other: a function
      // symbol there that the position lacks is a failure without drawing.
      // The general matcher goes on with the other arguments after that
      // failure; where they draw nothing in a clean term, the same holds there.
      in.groundParts = in.quick && noteGroundParts(r.rule.lhs);
      if (in.quick && tree_) {
        in.inTree = true;
        // Renaming changes no key of the tree: the left side stands for its copy.
        tree_->add(i, r.rule.lhs);
        treeHeads_[static_cast<size_t>(in.head)] = 1;
        continue;
      }
      if (!in.quick && spines_ && noteSpine(i, renamed(i, -1).rule.lhs)) {
        in.bySpine = true;
        continue;
      }
      in.arg0Clean = !in.quick && silentBesideFirst(r.rule.lhs);
      const TmFun* a0 =
          (in.quick || in.arg0Clean) && !f->args.empty() ? std::get_if<TmFun>(&f->args[0]->v) : nullptr;
      if (a0) {
        in.arg0 = intern(a0->f);
        split_[static_cast<size_t>(in.head)].push_back(i);
        byPair_[pairKey(in.head, in.arg0)].push_back(i);
        if (in.arg0Clean) {
          cleanSplit_[static_cast<size_t>(in.head)].push_back(i);
          cleanSplits_ = true;
        }
      } else {
        byHead_[static_cast<size_t>(in.head)].push_back(i);
      }
    } else {
      in.anywhere = true;
      anywhere_.push_back(i);
    }
  }
  std::sort(binders_.begin(), binders_.end());
  binders_.erase(std::unique(binders_.begin(), binders_.end()), binders_.end());
  // quickMatch decides from the form alone whether it fails, so rules of one
  // form fail at the same positions.
  if (rules_.size() < 2) return;
  std::unordered_map<std::string, std::vector<size_t>> byForm;
  for (size_t i = 0; i < rules_.size(); ++i)
    if (info_[i].quick) byForm[formKey(rules_[i].rule.lhs)].push_back(i);
  for (auto& [key, rs] : byForm) {
    if (rs.size() < 2) continue;
    for (size_t j : rs) info_[j].shape = shapes_;
    ++shapes_;
  }
}

namespace {
bool groundPart(const TmNode& n) { return n.occurs == 0 && n.height >= kGroundPartHeight; }
}  // namespace

bool RuleSet::noteGroundParts(const Tm& lhs) {
  bool found = false;
  std::vector<std::pair<const TmNode*, bool>> todo{{lhs.get(), false}};  // (node, inside a ground part)
  while (!todo.empty()) {
    auto [n, inside] = todo.back();
    todo.pop_back();
    const auto* f = std::get_if<TmFun>(&n->v);
    if (!f) continue;
    inside = inside || groundPart(*n);
    if (inside) {
      found = true;
      const int k = static_cast<int>(f->args.size());
      auto [it, added] = groundArity_.emplace(f->f, k);
      if (!added && it->second != k) it->second = -1;
    }
    for (const Tm& a : f->args) todo.push_back({a.get(), inside});
  }
  return found;
}

void RuleSet::setActive(size_t i, bool on) {
  if (active(i) == on) return;
  active_[i] = on ? 1 : 0;
  if (info_[i].binder) activeBinders_ += on ? 1 : -1;
}

NRules RuleSet::activeRules() const {
  NRules out;
  for (size_t i = 0; i < rules_.size(); ++i)
    if (active(i)) out.push_back(rules_[i]);
  return out;
}

std::vector<size_t> RuleSet::candidates(const std::vector<int>& heads, const std::vector<std::pair<int, int>>& pairs,
                                        bool clean) const {
  std::vector<size_t> out;
  candidates(heads, pairs, clean, out);
  return out;
}

void RuleSet::candidates(const std::vector<int>& heads, const std::vector<std::pair<int, int>>& pairs, bool clean,
                         std::vector<size_t>& out) const {
  out.clear();
  auto add = [&](const std::vector<size_t>& rs) {
    for (size_t i : rs)
      if (active(i)) out.push_back(i);
  };
  add(anywhere_);
  for (int h : heads) {
    add(byHead_[static_cast<size_t>(h)]);
    if (!clean) add(cleanSplit_[static_cast<size_t>(h)]);
  }
  for (const auto& [h, a] : pairs) {
    if (a == kAnyArg) {
      add(split_[static_cast<size_t>(h)]);
      continue;
    }
    auto it = byPair_.find(pairKey(h, a));
    if (it != byPair_.end()) add(it->second);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

RuleSet::Copy& RuleSet::copy(size_t i, int suffix) const {
  auto& cs = copies_[i];
  // Without binders the suffix renames nothing: one copy serves all.
  const int key = info_[i].binder ? suffix : -1;
  DRIM_ASSERT(key >= -1, "RuleSet: a suffix below -1");
  const size_t k = static_cast<size_t>(key + 1);
  if (k >= cs.size()) cs.resize(k + 1);
  if (!cs[k])
    cs[k] = std::make_unique<Copy>(
        Copy{key, variant(rules_[i], "%", key < 0 ? std::string() : std::to_string(key)), std::nullopt, std::nullopt, std::nullopt});
  return *cs[k];
}

const NRule& RuleSet::renamed(size_t i, int suffix) const {
  const std::lock_guard lock(copiesLock_);
  return copy(i, suffix).rule;
}

// A copy's binder x with the suffix v is named x followed by v: where that is
// a name of the system, the copy would show a binder as one the user wrote.
int RuleSet::drawSuffix(NameSupply& ns) const {
  if (!drawsSuffix()) return -1;
  // Within one hundred draws the counter comes round to every value once.
  for (int i = 0; i < 100; ++i) {
    const int v = ns.draw();
    if (!ns.suffixMeets(binders_, v)) return v;
  }
  throw Error("no fresh suffix for renaming the rules: with every value a binder meets a name of the system");
}

void RuleSet::drawSuffixes(NameSupply& ns, long n) const {
  for (long k = 0; k < n; ++k) drawSuffix(ns);
}

// The term is converted first, as matchTm does; the left side of a copy
// converts without fail (a rule holding a postponed pair ends the run when
// it is renamed), so keeping it changes no outcome.
MUnified RuleSet::matchRenamed(NameSupply& ns, size_t i, int suffix, const Tm& t) const {
  const Tm* pattern = nullptr;  // the copy's left side where it suits quickMatchRepeating
  {
    const std::lock_guard lock(copiesLock_);
    Copy& c = copy(i, suffix);
    if (!c.repeating) c.repeating = repeatingPattern(c.rule.rule.lhs);
    if (*c.repeating) pattern = &c.rule.rule.lhs;
  }
  if (pattern && quickDepth(depthOf(*pattern), depthOf(t))) {
    QuickMatch q = quickMatchRepeating(*pattern, t);
    if (q.kind == QuickMatch::Kind::Fails) return MUnified{UnifFailure{UnifFailure::Kind::RigidClash, {}}, {}};
    if (q.kind == QuickMatch::Kind::Matches) return MUnified{std::nullopt, std::move(q.th)};
  }
  const Term* lhs;
  {
    const std::lock_guard lock(copiesLock_);
    Copy& c = copy(i, suffix);
    if (!c.lhs) c.lhs = metaTOlterm(c.rule.rule.lhs);
    lhs = &*c.lhs;
  }
  return matchLtermsT(ns, *lhs, metaTOlterm(t));
}

const RuleSet::Silent& RuleSet::silent(size_t i, int suffix) const {
  const std::lock_guard lock(copiesLock_);
  Copy& c = copy(i, suffix);
  if (!c.silent) c.silent = Silent{silentPattern(c.rule.rule.lhs), boundvars(c.rule.rule.rhs)};
  return *c.silent;
}

}  // namespace drim
