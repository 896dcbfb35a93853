// The General Schema check: global conditions, status attempts, computable
// closure and accessibility, with every event in its order.
#include "termination/SchemaCheck.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <optional>

#include "core/ApForm.h"
#include "core/Subst.h"
#include "core/Variants.h"
#include "model/CtorText.h"
#include "model/Overloaded.h"
#include "model/Print.h"
#include "model/Typing.h"
#include "model/Utils.h"

namespace drim {

struct FailedLabels::State {
  std::function<std::vector<Name>(NameSupply&, const GSSink&)> compute;
  std::vector<Name> value;
  bool done = false;
};

FailedLabels::FailedLabels(std::function<std::vector<Name>(NameSupply&, const GSSink&)> compute)
    : st_(std::make_shared<State>()) {
  st_->compute = std::move(compute);
}

const std::vector<Name>& FailedLabels::get(NameSupply& ns, const GSSink& sink) const {
  static const std::vector<Name> none;
  if (!st_) return none;
  if (!st_->done) {
    st_->value = st_->compute(ns, sink);
    st_->done = true;
    st_->compute = nullptr;
  }
  return st_->value;
}

namespace {

std::string joinNames(const std::vector<Name>& xs, const std::string& sep) {
  return sepBy(sep, [](const Name& x) { return x; }, xs);
}

// The state of one check: the LR results are kept so that the failed labels
// test each rule under LR at most once.
struct GSRun {
  // The caller's rules while theGS runs; a copy of them afterwards, made
  // only when failed labels may still test some of them.
  const NRules* rules = nullptr;
  NRules kept;
  std::shared_ptr<const IndexedSig> sig;  // indexed once for every table
  GSSink emit;
  bool positive = false;
  std::optional<std::pair<bool, std::vector<Name>>> cycle;
  std::vector<RuleResult> lrResults;  // the rules tested under LR so far, in order
  bool keepLR = true;                  // false: nobody asks for the failed labels

  std::shared_ptr<const SchemaOrder> order;  // set before any table is made
  std::optional<FunGraph> graph;

  const FunGraph& funGraph() {
    if (!graph) graph = mkFundep(*rules);
    return *graph;
  }

  const std::pair<bool, std::vector<Name>>& cyclePair() {
    if (!cycle) cycle = isLoop(funGraph());
    return *cycle;
  }

  StatusTable table(Status st) {
    StatusTable tb = attach(st, cyclePair().second, sig);
    tb.order = order;
    return tb;
  }

  // Rules in order under the table, stopping at the first failure.
  bool attempt(NameSupply& ns, Status st) {
    StatusTable tb = table(st);
    for (const auto& r : *rules) {
      RuleResult res = ccRule(ns, tb, r, emit);
      if (st == Status::LR && keepLR) lrResults.push_back(res);
      if (!res.first) return false;
    }
    return true;
  }

  std::vector<Name> failedLabels(NameSupply& ns) {
    if (rules && lrResults.size() < rules->size()) {
      StatusTable tb = table(Status::LR);
      for (size_t i = lrResults.size(); i < rules->size(); ++i)
        lrResults.push_back(ccRule(ns, tb, (*rules)[i], emit));
    }
    std::vector<Name> out;
    for (const auto& r : lrResults)
      if (!r.first && !r.second.empty()) out.push_back(r.second);
    return out;
  }
};

}  // namespace

namespace {

// Each left-side head removes its first remaining occurrence; heads are
// looked at only while names remain. The index of the first rule looked at
// whose left side has no head symbol, or rules.size().
size_t removeHeads(const NRules& rules, const Sig& sig, std::vector<bool>& removed) {
  // Per name its first remaining place; the places of one name are chained in order.
  constexpr size_t kNone = static_cast<size_t>(-1);
  std::unordered_map<std::string_view, size_t> first;
  std::vector<size_t> next(sig.size(), kNone);
  first.reserve(sig.size());
  for (size_t i = sig.size(); i-- > 0;) {
    auto [it, added] = first.emplace(sig[i].name, i);
    if (!added) {
      next[i] = it->second;
      it->second = i;
    }
  }
  removed.assign(sig.size(), false);
  size_t remaining = sig.size();
  for (size_t k = 0; k < rules.size(); ++k) {
    if (remaining == 0) break;
    const auto* head = std::get_if<TmFun>(&rules[k].rule.lhs->v);
    if (!head) return k;
    auto it = first.find(head->f);
    if (it == first.end() || it->second == kNone) continue;
    removed[it->second] = true;
    it->second = next[it->second];
    --remaining;
  }
  return rules.size();
}

}  // namespace

std::vector<Name> constructors(const NRules& rules, const Sig& sig) {
  std::vector<bool> removed;
  const size_t headless = removeHeads(rules, sig, removed);
  if (headless < rules.size()) throw RuleError(kNotRooted, ruleNumber(rules[headless].label));
  std::vector<Name> cons;
  for (size_t i = 0; i < sig.size(); ++i)
    if (!removed[i]) cons.push_back(sig[i].name);
  return cons;
}

bool constructorsRefuse(const NRules& rules, const Sig& sig) {
  std::vector<bool> removed;
  return removeHeads(rules, sig, removed) < rules.size();
}

namespace {

// The symbols other than "ap" strictly below the head of some left side with
// a meta-variable below them, constructors left out.
std::vector<Name> definedAboveMetas(const NRules& rules, const std::vector<Name>& cons) {
  std::unordered_set<std::string_view> seen(cons.begin(), cons.end());
  std::vector<Name> out;
  std::unordered_set<const TmNode*> visited;  // a shared node once
  std::vector<const TmNode*> todo;
  for (const NRule& r : rules)
    if (const auto* f = std::get_if<TmFun>(&r.rule.lhs->v))
      for (const Tm& a : f->args) todo.push_back(a.get());
  while (!todo.empty()) {
    const TmNode* n = todo.back();
    todo.pop_back();
    if (!(n->occurs & TmNode::kMeta) || !visited.insert(n).second) continue;
    if (const auto* g = std::get_if<TmFun>(&n->v)) {
      if (g->f != "ap" && seen.insert(g->f).second) out.push_back(g->f);
      for (const Tm& a : g->args) todo.push_back(a.get());
    } else if (const auto* b = std::get_if<TmAbs>(&n->v)) {
      todo.push_back(b->body.get());
    }
  }
  return out;
}

// What accessibility goes through: the constructors and, where the type
// order stays well-founded with them, the defined symbols on the way from
// the head of a left side to a meta-variable, each counted like a
// constructor of its result sort (its arguments then computable where its
// result sort occurs in them only positively, as a constructor's). Below
// any other symbol only terms of a plain sort are taken.
std::shared_ptr<const SchemaOrder> schemaOrder(const IndexedSig& sig, const NRules& rules,
                                               const std::vector<Name>& cons, const SortOrder& sorts,
                                               const FunGraph& graph) {
  std::vector<Name> counted = cons;
  std::vector<Name> nested = definedAboveMetas(rules, cons);
  // Only a symbol that the type order takes in can be counted.
  std::erase_if(nested, [&](const Name& g) {
    const Decl* d = sig.find(g);
    const auto* arr = d ? std::get_if<TyArrow>(&d->type->v) : nullptr;
    return !arr || std::holds_alternative<TyArrow>(arr->result->v);
  });
  counted.insert(counted.end(), nested.begin(), nested.end());
  auto order = [&](const std::vector<Name>& names, const SortOrder& by) {
    return std::make_shared<const SchemaOrder>(SchemaOrder{std::unordered_set<Name>(names.begin(), names.end()),
                                                           Precedence(graph), by.storingFunctions()});
  };
  if (!nested.empty()) {
    const SortOrder wider(sig.sig(), counted);
    if (!wider.illFounded().first) return order(counted, wider);
  }
  return order(cons, sorts);
}

// The check itself over run, whose emit is set; the verdict.
bool runGS(NameSupply& ns, GSRun& run, const NRules& rules, const Sig& sig) {
  const ReserveNames reserve(ns, systemNames(rules, sig));
  auto report = [&](const GSEvent& e) {
    if (run.emit) run.emit(e);
  };
  const std::vector<Name> cons = constructors(rules, sig);
  report(gs::Constructors{cons});
  run.rules = &rules;
  run.sig = std::make_shared<const IndexedSig>(sig);
  run.positive = true;
  const std::unordered_set<std::string_view> isCon(cons.begin(), cons.end());
  for (const auto& d : sig)
    if (isCon.count(d.name) && !posQ(d)) {
      run.positive = false;
      break;
    }
  const SortOrder sorts(sig, cons);
  const std::pair<bool, Tys> types = sorts.illFounded();
  std::pair<bool, std::vector<Name>> cyc{false, {}};
  if (!types.first && run.positive) {
    cyc = run.cyclePair();
    run.order = schemaOrder(*run.sig, rules, cons, sorts, run.funGraph());
  }

  return msg(types, run.positive, cyc, [&] {
    if (run.attempt(ns, Status::LR)) return true;
    report(gs::TryAgain{Status::RL});
    if (run.attempt(ns, Status::RL)) return true;
    report(gs::TryAgain{Status::Mul});
    return run.attempt(ns, Status::Mul);
  }, run.emit);
}

}  // namespace

GSOutcome theGS(NameSupply& ns, const NRules& rules, const Sig& sig, const GSSink& sink) {
  auto events = std::make_shared<std::vector<GSEvent>>();
  auto run = std::make_shared<GSRun>();
  // The failed labels come after the outcome: theirs go to the sink alone.
  run->emit = [events, sink](const GSEvent& e) {
    events->push_back(e);
    if (sink) sink(e);
  };
  const bool verdict = runGS(ns, *run, rules, sig);
  std::vector<GSEvent> out = std::move(*events);
  run->emit = nullptr;
  if (run->lrResults.size() < rules.size()) {
    run->kept = rules;
    run->rules = &run->kept;
  } else {
    run->rules = nullptr;  // every rule has its LR result
  }
  return GSOutcome{verdict, FailedLabels([run](NameSupply& later, const GSSink& sink) {
                     run->emit = sink;
                     if (!run->rules) return run->failedLabels(later);
                     const ReserveNames reserve(later, systemNames(*run->rules, run->sig->sig()));
                     return run->failedLabels(later);
                   }),
                   std::move(out)};
}

bool theGSVerdict(NameSupply& ns, const NRules& rules, const Sig& sig, const GSSink& sink) {
  GSRun run;
  run.emit = sink;
  run.keepLR = false;
  return runGS(ns, run, rules, sig);
}

RuleResult ccRule(NameSupply& ns, const StatusTable& tb, const NRule& r, const GSSink& emit) {
  if (emit) emit(gs::Checking{r.label, r.rule});
  return ccRu(ns, tb, r.label, r.rule, emit);
}

RuleResult ccRu(NameSupply& ns, const StatusTable& tb, const Name& label, const Rule& r, const GSSink& emit) {
  const auto* f = std::get_if<TmFun>(&r.lhs->v);
  if (!f) return {false, label};
  const bool b = cc(ns, tb, f->f, f->args, r.rhs, emit);
  if (emit) emit(gs::RuleVerdict{b});
  return b ? RuleResult{true, ""} : RuleResult{false, label};
}

namespace {

// The walk over one right side; lhs = f(ls).
struct CC {
  const StatusTable& tb;
  const Name& f;
  const Tms& ls;
  Tm lhs;
  const IndexedSig& sig;
  std::optional<Sig> msig;
  std::optional<std::vector<Name>> vars;
  const GSSink& emit;
  NameSupply& ns;

  void report(GSEvent e) {
    if (emit) emit(e);
  }

  bool all(const Tms& ts) {
    for (const auto& u : ts)
      if (!go(u)) return false;
    return true;
  }

  bool gtS(const Tm& l, const Tm& u) {
    if (!msig) msig = mvarSigTm(sig, lhs);
    if (!vars) {
      vars = freevars(lhs);
      const auto ms = freeMvars(lhs);
      vars->insert(vars->end(), ms.begin(), ms.end());
    }
    return gtSt(ns, sig, *msig, *vars, l, u);
  }

  // Accessibility goes on from the i-th argument of g: through "ap" and the
  // positive arguments of a constructor or of a symbol counted with them.
  bool opensTo(const TmFun& g, size_t i) const {
    if (g.f == "ap") return true;
    if (tb.order && !tb.order->constructors.count(g.f)) return false;
    const Decl* d = tb.sig->find(g.f);
    const auto* arr = d ? std::get_if<TyArrow>(&d->type->v) : nullptr;
    return arr && i < arr->args.size() && occurPositive(arr->result, arr->args[i]);
  }

  // u is of a plain sort.
  bool plainTerm(const Tm& u) const {
    const auto* g = std::get_if<TmFun>(&u->v);
    const Decl* d = g ? tb.sig->find(g->f) : nullptr;
    return d && tb.order && tb.order->plain(d->type);
  }

  // t is a subterm of the left side that every instance keeps, and
  // computable there: at an accessible place, or without a variable bound
  // above it in the left side and of a plain sort, where terminating is
  // enough. Below a defined symbol a term that stores a function need not be
  // computable: d(g(c(y.d(y)))) -> k(c(y.d(y)), g(c(y.d(y)))) with
  // k(c(F), X) -> F[X] loops.
  bool fromLeft(const Tm& t) {
    auto down = [&](const TmFun& g, bool open, size_t i) { return open && opensTo(g, i); };
    auto found = [&](const Tm& u, bool open, const std::vector<Name>& binders) {
      return alphaEq(ns, t, u) && (open || (!bindsFreeVar(binders, u) && plainTerm(u)));
    };
    for (const Tm& l : ls)
      if (anyStableSubterm(l, true, down, found)) return true;
    return false;
  }

  bool go(const Tm& t) {
    return std::visit(
        overloaded{
            [&](const TmV&) -> bool { return true; },
            [&](const TmAbs& n) -> bool { return go(n.body); },
            [&](const TmMeta& n) -> bool {
              report(gs::MetaAcc{n.m, ls});
              for (const auto& l : ls)
                if (acc(tb, n.m, l, emit)) return all(n.args);
              return false;
            },
            [&](const TmFun& n) -> bool {
              if (n.f == "ap" && n.args.size() == 2) return go(n.args[0]) && go(n.args[1]);
              if (fromLeft(t)) {
                report(gs::Proj{});
                return true;
              }
              // f above g only where no cycle of the rules joins them, also
              // one that the cycle search did not report.
              if (n.f != f && !(tb.isEqual(f) && tb.isEqual(n.f)) &&
                  !(tb.order && tb.order->prec.cyclic(f, n.f))) {
                report(gs::FunGreater{f, n.f});
                return all(n.args);
              }
              const Status st = getStatus(tb, f);
              report(gs::FunEqual{f, n.f, st});
              // Arguments that differ only in bound names are equal.
              auto eq = [](const Tm& a, const Tm& b) { return alphaEquiv(a, b); };
              if (mkext<Tm>(eq, st, [&](const Tm& a, const Tm& b) { return gtS(a, b); }, ls, n.args) &&
                  all(n.args))
                return true;
              auto constants = [&](const Tm& a, const Tm& b) {
                if (auto p = constantPair(a, b)) report(gs::ConstGreater{p->first, p->second});
                return ckab(a, b);
              };
              return mkext<Tm>(eq, st, constants, ls, n.args);
            },
            [&](const TmFlex&) -> bool {
              report(gs::FlexFail{lhs, t});
              return false;
            },
        },
        t->v);
  }
};

}  // namespace

bool cc(NameSupply& ns, const StatusTable& tb, const Name& f, const Tms& ls, const Tm& rhs, const GSSink& emit) {
  if (f == "ap") return false;
  CC walk{tb, f, ls, mkFun(f, ls), *tb.sig, std::nullopt, std::nullopt, emit, ns};
  return walk.go(rhs);
}

namespace {

// below: a symbol that accessibility does not go through (a defined one not
// counted with the constructors) lies on the way, so only a meta-variable
// without arguments of a plain sort is reached: a subterm of a
// terminating term terminates, but a function stored below a defined symbol
// need not, and neither need one stored in a term of another sort there.
// ty: the type of t where the symbol above gives it; null where none does.
bool accBelow(const StatusTable& tb, const Name& x, const Tm& t, const GSSink& emit, bool below, const Ty& ty) {
  return std::visit(
      overloaded{
          [&](const TmMeta& n) -> bool {
            if (n.m != x) return false;
            if (emit) emit(gs::IsAcc{t});
            if (below && (!n.args.empty() || !tb.order->plain(ty))) return false;
            return std::all_of(n.args.begin(), n.args.end(), [](const Tm& u) { return isVar(u); });
          },
          [&](const TmAbs& n) -> bool { return accBelow(tb, x, n.body, emit, below, ty); },
          [&](const TmFun& n) -> bool {
            if (n.f == "ap") {
              for (const auto& u : n.args)
                if (accBelow(tb, x, u, emit, below, Ty{})) return true;
              return false;
            }
            if (emit) emit(gs::IsPositive{t});
            const bool defined = tb.order && !tb.order->constructors.count(n.f);
            const std::vector<int> idx = whichOccur(x, n.args);
            if (idx.empty()) return false;
            const Ty fty = getty(tb, n.f);
            const auto* arr = std::get_if<TyArrow>(&fty->v);
            if (!arr)
              throw Error("acc: the symbol " + n.f + " has the type " + ctorText(fty) + ", not an arrow");
            for (int i : idx)
              if (occurPositive(arr->result, nth(arr->args, i)) &&
                  accBelow(tb, x, nth(n.args, i), emit, below || defined, nth(arr->args, i)))
                return true;
            return false;
          },
          [&](const auto&) -> bool {
            if (emit) emit(gs::NotThisSide{});
            return false;
          },
      },
      t->v);
}

}  // namespace

bool acc(const StatusTable& tb, const Name& x, const Tm& t, const GSSink& emit) {
  return accBelow(tb, x, t, emit, false, Ty{});
}

SortOrder::SortOrder(const Sig& sig, const std::vector<Name>& cons) {
  auto node = [&](const Ty& t) {
    auto [it, added] = at_.emplace(ctorText(t), nodes_.size());
    if (added) {
      nodes_.push_back(t);
      succ_.emplace_back();
      holdsFunction_.push_back(false);
    }
    return it->second;
  };
  auto atomic = [](const Ty& t) { return !std::holds_alternative<TyArrow>(t->v); };
  const std::unordered_set<std::string_view> isCon(cons.begin(), cons.end());
  for (const auto& d : sig) {
    const auto* arr = std::get_if<TyArrow>(&d.type->v);
    if (!isCon.count(d.name) || !arr || !atomic(arr->result)) continue;
    const size_t b = node(arr->result);
    ctors_.push_back({arr, b});
    for (const Ty& s : arr->args) {
      if (!std::holds_alternative<TyB>(s->v)) holdsFunction_[b] = true;
      for (const Ty& c : mols(s)) {
        const size_t k = node(c);
        succ_[b].push_back(k);
      }
    }
  }
}

std::pair<bool, Tys> SortOrder::illFounded() const {
  const MutualReach mutual(succ_);
  // Its own sort at a negative place is positivity's to report.
  for (const Ctor& c : ctors_) {
    Tys bad{nodes_[c.sort]};
    for (const Ty& s : c.type->args)
      for (const Ty& a : mols(s)) {
        const size_t k = at_.at(ctorText(a));
        if (k == c.sort || !mutual.both(c.sort, k) || occurPositive(a, s)) continue;
        if (std::find(bad.begin(), bad.end(), a) == bad.end()) bad.push_back(a);
      }
    if (bad.size() > 1) return {true, bad};
  }
  return {false, {}};
}

std::unordered_set<Name> SortOrder::storingFunctions() const {
  // The other sorts are plain: nothing of theirs or of a sort below them
  // holds a function, so their computable terms are their terminating ones.
  // The sorts above one that holds a function: found backwards from those, once.
  std::vector<std::vector<size_t>> pred(nodes_.size());
  for (size_t i = 0; i < succ_.size(); ++i)
    for (size_t j : succ_[i]) pred[j].push_back(i);
  std::vector<size_t> holders;
  for (size_t j = 0; j < nodes_.size(); ++j)
    if (holdsFunction_[j]) holders.push_back(j);
  const std::vector<bool> above = reachableFrom(pred, holders);
  std::unordered_set<Name> out;
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const auto* b = std::get_if<TyB>(&nodes_[i]->v);
    if (b && (holdsFunction_[i] || above[i])) out.insert(b->name);
  }
  return out;
}

std::pair<bool, Tys> typeOrder(const Sig& sig, const std::vector<Name>& cons) {
  return SortOrder(sig, cons).illFounded();
}

bool occurPositive(const Ty& a, const Ty& ty) {
  // In a sort a occurs at the root or not at all, and the root is positive.
  if (std::holds_alternative<TyB>(ty->v)) return true;
  const auto at = posTy(a, ty);
  if (at.empty()) return true;
  const auto pos = posPos(ty);
  for (const auto& p : at)
    if (std::find(pos.begin(), pos.end(), p) == pos.end()) return false;
  return true;
}

bool posQ(const Decl& d) {
  const auto* arr = std::get_if<TyArrow>(&d.type->v);
  if (!arr) return true;
  for (const auto& s : arr->args)
    if (!occurPositive(arr->result, s)) return false;
  return true;
}

bool ckPositive(const Sig& sig) {
  for (const auto& d : sig)
    if (!posQ(d)) return false;
  return true;
}

gs::Conditions conditions(const std::pair<bool, Tys>& typeOrder, bool positive,
                          const std::pair<bool, std::vector<Name>>& cycle) {
  if (typeOrder.first) return gs::Conditions{typeOrder.second, true, std::nullopt};
  if (!positive) return gs::Conditions{std::nullopt, false, std::nullopt};
  if (!cycle.first) return gs::Conditions{};
  return gs::Conditions{std::nullopt, true, cycle.second};
}

bool msg(const std::pair<bool, Tys>& typeOrder, bool positive,
         const std::pair<bool, std::vector<Name>>& cycle, const std::function<bool()>& value, const GSSink& emit) {
  const gs::Conditions c = conditions(typeOrder, positive, cycle);
  if (emit) emit(c);
  if (c.illFounded || !c.positive) return false;
  return value();
}

Result bool2result(bool b) { return b ? Result::YES : Result::MAYBE; }

std::string showSeqLab(const std::vector<std::string>& xs, const std::string& open, const std::string& sep) {
  if (xs.empty()) return "";
  return bra(open, joinNames(xs, sep));
}

std::pair<std::vector<std::string>, std::string> initLast(const std::vector<std::string>& xs) {
  if (xs.empty()) return {{}, "-- nothing"};
  return {std::vector<std::string>(xs.begin(), xs.end() - 1), xs.back()};
}

}  // namespace drim
