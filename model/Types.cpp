// Factories of the core values.
#include "model/Types.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace drim {

namespace {

// Nodes are made non-const, so that the last owner of a dying node may take
// its children apart (Dismantler); everyone else sees them through const.
template <class Node, class Alt>
Ref<Node> make(Alt&& alt) {
  return Ref<Node>(std::make_shared<Node>(std::forward<Alt>(alt)));
}

// Frees the children of a dying node without recursing and without
// allocating (a destructor may run when memory has run out). A child that
// only the dying tree owns and that has children of its own becomes the
// current node; the node it left is stacked, its emptied slot holding the
// node stacked before it. A node whose slots are all empty dies trivially,
// and the stack's top takes over again.
template <class Node>
struct Dismantler {
  using Ptr = std::shared_ptr<const Node>;

  // The last filled child slot, dropping emptied trailing argument slots on
  // the way; nullptr when no child is left.
  template <class Variant>
  static Ref<Node>* lastSlot(Variant& v) {
    return std::visit(
        [](auto& alt) -> Ref<Node>* {
          if constexpr (requires { alt.result; })
            if (alt.result) return &alt.result;
          if constexpr (requires { alt.body; })
            if (alt.body) return &alt.body;
          if constexpr (requires { alt.left; }) {
            if (alt.right) return &alt.right;
            if (alt.left) return &alt.left;
          }
          if constexpr (requires { alt.fun; }) {
            if (alt.arg) return &alt.arg;
            if (alt.fun) return &alt.fun;
          }
          if constexpr (requires { alt.head; }) {
            if (alt.rest) return &alt.rest;
            if (alt.head) return &alt.head;
          }
          if constexpr (requires { alt.args; }) {
            if constexpr (std::is_same_v<decltype(alt.args), std::vector<Ref<Node>>>) {
              while (!alt.args.empty() && !alt.args.back()) alt.args.pop_back();
              if (!alt.args.empty()) return &alt.args.back();
            }
          }
          return nullptr;
        },
        v);
  }
  // Only for a node that this walk owns alone, which was made non-const.
  static Ref<Node>* lastSlotOf(const Ptr& p) { return lastSlot(const_cast<Node&>(*p).v); }

  template <class Variant>
  static void run(Variant& own) {
    while (Ref<Node>* top = lastSlot(own)) {
      Ptr cur = top->release();
      if (cur.use_count() != 1 || !lastSlotOf(cur)) continue;  // cur's end frees nothing deep
      Ptr stacked;  // each stacked node holds the one below in its last slot
      size_t height = 0;
      while (cur) {
        if (Ref<Node>* slot = lastSlotOf(cur)) {
          Ptr child = slot->release();
          if (child.use_count() == 1 && lastSlotOf(child)) {
            *slot = Ref<Node>(std::move(stacked));
            stacked = std::move(cur);
            cur = std::move(child);
            ++height;
          }
          continue;  // child, when not taken, frees nothing deep
        }
        cur.reset();  // no child left: dies without recursing
        if (height == 0) break;
        cur = std::move(stacked);
        --height;
        // The bottom node's link slot was left empty (and is dropped as such).
        if (height > 0) stacked = lastSlotOf(cur)->release();
      }
    }
  }
};

// Structural equality on a bounded stack. A node's own comparison (its
// alternative's defaulted ==) reaches the children as Refs, whose comparison
// comes back here: up to kNested levels it recurses; deeper, it queues the pair
// and answers yes for now, and the outermost comparison takes the queued pairs
// up in turn. Small values thus cost no worklist, deep ones no deep stack.
template <class Node>
struct EqualWalk {
  static constexpr int kNested = 64;
  using Pairs = std::vector<std::pair<const Node*, const Node*>>;
  static inline thread_local int nested = 0;
  static inline thread_local Pairs* queued = nullptr;

  static bool own(const Node& a, const Node& b) {
    if constexpr (requires { a.shape; }) {
      if (a.occurs != b.occurs || a.height != b.height || a.shape != b.shape) return false;
    } else if constexpr (requires { a.allNames; }) {
      if (a.height != b.height || a.allNames != b.allNames) return false;
    }
    return a.v == b.v;
  }

  static bool run(const Node& a, const Node& b) {
    if (nested >= kNested) {
      queued->emplace_back(&a, &b);
      return true;
    }
    if (nested > 0) {
      ++nested;
      const bool eq = own(a, b);
      --nested;
      return eq;
    }
    Pairs todo;
    queued = &todo;
    nested = 1;
    struct Reset {
      ~Reset() { queued = nullptr, nested = 0; }
    } reset;
    bool eq = own(a, b);
    while (eq && !todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      eq = own(*x, *y);
    }
    return eq;
  }
};

}  // namespace

bool TyNode::operator==(const TyNode& o) const { return EqualWalk<TyNode>::run(*this, o); }
bool TmNode::operator==(const TmNode& o) const { return EqualWalk<TmNode>::run(*this, o); }
bool TermNode::operator==(const TermNode& o) const { return EqualWalk<TermNode>::run(*this, o); }
bool RTmNode::operator==(const RTmNode& o) const { return EqualWalk<RTmNode>::run(*this, o); }

TyNode::~TyNode() { Dismantler<TyNode>::run(v); }
TmNode::~TmNode() { Dismantler<TmNode>::run(v); }

namespace {
std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebULL;
  return h ^ (h >> 31);
}
}  // namespace

void TmNode::cache() {
  auto hashOf = [](const Name& x) { return std::hash<std::string_view>{}(x); };
  shape = mix(v.index() + 1);
  auto from = [&](const Tm& c) {
    if (!c) return;
    occurs |= c->occurs;
    height = std::max(height, c->height + 1);
    shape = mix(shape ^ c->shape) + 0x9e3779b97f4a7c15ULL;
  };
  if (const auto* x = std::get_if<TmV>(&v)) {
    occurs = kVar;
    shape = mix(shape ^ hashOf(x->name));
  } else if (const auto* f = std::get_if<TmFun>(&v)) {
    if (!f->f.empty() && f->f[0] == '*') occurs = kStar;
    shape = mix(shape ^ hashOf(f->f) ^ (static_cast<std::uint64_t>(f->args.size()) << 48));
    for (const Tm& a : f->args) from(a);
  } else if (const auto* m = std::get_if<TmMeta>(&v)) {
    occurs = !m->m.empty() && m->m.back() == '%' ? kMeta | kMarked : kMeta;
    shape = mix(shape ^ hashOf(m->m) ^ (static_cast<std::uint64_t>(m->args.size()) << 48));
    for (const Tm& a : m->args) from(a);
  } else if (const auto* a = std::get_if<TmAbs>(&v)) {
    occurs = kAbs;
    shape = mix(shape ^ hashOf(a->x));
    from(a->body);
  } else {
    const auto& x = std::get<TmFlex>(v);
    occurs = kFlex;
    from(x.left);
    from(x.right);
  }
}
std::uint64_t nameBit(const Name& x) { return std::uint64_t{1} << (std::hash<std::string_view>{}(x) & 63); }

void TermNode::cache() {
  auto from = [&](const Term& c) {
    if (!c) return;
    oNames |= c->oNames;
    wNames |= c->wNames;
    allNames |= c->allNames;
    pairs = pairs || c->pairs;
    height = std::max(height, c->height + 1);
  };
  if (const auto* o = std::get_if<TermO>(&v)) {
    oNames = allNames = nameBit(o->name);
  } else if (const auto* w = std::get_if<TermW>(&v)) {
    wNames = allNames = nameBit(w->name);
  } else if (const auto* a = std::get_if<TermApp>(&v)) {
    from(a->fun);
    from(a->arg);
  } else if (const auto* l = std::get_if<TermAbs>(&v)) {
    from(l->body);
    allNames |= nameBit(l->x);
  } else if (const auto* p = std::get_if<TermPair>(&v)) {
    pairs = true;
    from(p->left);
    from(p->right);
  } else if (std::holds_alternative<TermEnd>(v)) {
    pairs = true;
  }
}

TermNode::~TermNode() { Dismantler<TermNode>::run(v); }
RTmNode::~RTmNode() { Dismantler<RTmNode>::run(v); }

Ty mkB(Name b) { return make<TyNode>(TyB{std::move(b)}); }
Ty mkArrow(Tys args, Ty result) { return make<TyNode>(TyArrow{std::move(args), std::move(result)}); }
Ty mkTyCon(Name c, Tys args) { return make<TyNode>(TyCon{std::move(c), std::move(args)}); }
Ty mkUnknown() {
  static const Ty unknown = make<TyNode>(TyUnknown{});
  return unknown;
}

Tm mkV(Name x) { return make<TmNode>(TmV{std::move(x)}); }
Tm mkFun(Name f, Tms args) { return make<TmNode>(TmFun{std::move(f), std::move(args)}); }
Tm mkAbs(Name x, Tm body) { return make<TmNode>(TmAbs{std::move(x), std::move(body)}); }
Tm mkMeta(Name m, Tms args) { return make<TmNode>(TmMeta{std::move(m), std::move(args)}); }
Tm mkFlex(Tm l, Tm r) { return make<TmNode>(TmFlex{std::move(l), std::move(r)}); }

Term mkW(Name m) { return make<TermNode>(TermW{std::move(m)}); }
Term mkO(Name x) { return make<TermNode>(TermO{std::move(x)}); }
Term mkC(Name c) { return make<TermNode>(TermC{std::move(c)}); }
Term mkApp(Term s, Term t) { return make<TermNode>(TermApp{std::move(s), std::move(t)}); }
Term mkLam(Name x, Term body) { return make<TermNode>(TermAbs{std::move(x), std::move(body)}); }
Term mkPair(Term l, Term r) { return make<TermNode>(TermPair{std::move(l), std::move(r)}); }
Term mkEnd() {
  static const Term end = make<TermNode>(TermEnd{});
  return end;
}

RTm mkRID(Name x) { return make<RTmNode>(RID{std::move(x)}); }
RTm mkRV(Name x) { return make<RTmNode>(RV{std::move(x)}); }
RTm mkRApp(RTm s, RTm t) { return make<RTmNode>(RApp{std::move(s), std::move(t)}); }
RTm mkRLam(std::vector<Name> xs, RTm body) { return make<RTmNode>(RLam{std::move(xs), std::move(body)}); }
RTm mkRSeq(RTm head, RTm rest) { return make<RTmNode>(RSeq{std::move(head), std::move(rest)}); }
RTm mkREnd() {
  static const RTm end = make<RTmNode>(REnd{});
  return end;
}

NRule swap(const NRule& r) { return NRule{r.label + "r", Rule{r.rule.rhs, r.rule.lhs}}; }

NRules swap(const NRules& rs) {
  NRules out;
  out.reserve(rs.size());
  for (const auto& r : rs) out.push_back(swap(r));
  return out;
}

}  // namespace drim
