// Lambda-term toolkit of the pattern unifier: the flex building blocks and
// the subterm tests.
#include "unify/Lambda.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "unify/LambdaWalk.h"

namespace drim {

namespace {

using namespace walk;

// Each shared node is discharged once per list of listed terms (a list
// shortened below a binder is another list), where the walk below it cannot
// go too deep: a term small as a graph but huge as a tree costs its graph.
class Discharge {
 public:
  using Ps = std::vector<std::pair<Term, Name>>;
  Term operator()(const Ps& ps, const Term& t, int d) { return go(listed(ps), t, d); }

 private:
  // A list with what lets a node pass it by without comparing: the heights
  // of its terms (equal terms have equal heights) and the names of their
  // object variables (a binder whose name none of them holds rebinds nothing).
  struct List {
    const Ps* ps;
    int low = 0, high = 0;
    std::uint64_t oNames = 0;
    bool pairs = false;  // fv refuses such a term: asked as before
    NodeMemo memo;
  };

  List& listed(const Ps& ps) {
    auto [it, made] = lists_.try_emplace(&ps);
    List& l = it->second;
    if (made) {
      l.ps = &ps;
      if (!ps.empty()) l.low = l.high = ps.front().first->height;
      for (const auto& p : ps) {
        l.low = std::min(l.low, p.first->height);
        l.high = std::max(l.high, p.first->height);
        l.oNames |= p.first->oNames;
        l.pairs = l.pairs || p.first->pairs;
      }
    }
    return l;
  }

  Term go(List& l, const Term& t, int d) {
    checkLevel(d);
    const Ps& ps = *l.ps;
    if (ps.empty()) return t;
    if (t->height >= l.low && t->height <= l.high)
      for (const auto& p : ps)
        if (p.first == t) return mkO(p.second);
    const bool remember = d + t->height - 1 <= kMaxTermDepth;
    if (remember)
      if (const Term* done = l.memo.find(t)) return *done;
    Term r = t;
    if (auto a = std::get_if<TermApp>(&t->v)) {
      Term f = go(l, a->fun, d + 1);
      r = reApp(t, *a, f, go(l, a->arg, d + 1));
    } else if (auto b = std::get_if<TermAbs>(&t->v)) {
      // Below a binder that rebinds a name of a listed term, that text means
      // something else: it is not the argument and stays as it is.
      Ps inner;
      const bool rebinds = l.pairs || (nameBit(b->x) & l.oNames);
      if (rebinds) {
        inner.reserve(ps.size());
        for (const auto& p : ps)
          if (!elem(b->x, fv(p.first))) inner.push_back(p);
      }
      if (!rebinds || inner.size() == ps.size()) {
        r = reLam(t, *b, go(l, b->body, d + 1));
      } else {
        owned_.push_back(std::make_unique<Ps>(std::move(inner)));  // its address keys a table
        r = reLam(t, *b, go(listed(*owned_.back()), b->body, d + 1));
      }
    }
    if (remember) l.memo.emplace(t, r);
    return r;
  }

  std::unordered_map<const Ps*, List> lists_;
  std::vector<std::unique_ptr<Ps>> owned_;
};

Term extD(const Names& vs, const Term& t, int d) {
  checkLevel(d);
  auto [h, args] = strip(t);
  bool same = true;
  Terms args2;
  args2.reserve(args.size());
  for (const auto& a : args) {
    args2.push_back(extD(vs, a, d + 1));
    same = same && args2.back().get() == a.get();
  }
  Term out = h;
  if (std::holds_alternative<TermW>(h->v)) {
    for (const auto& v : vs) out = mkApp(out, mkO(v));
    same = same && vs.empty();
  } else if (auto l = std::get_if<TermAbs>(&h->v)) {
    out = reLam(h, *l, extD(vs, l->body, d + 1));
    same = same && out.get() == h.get();
  } else if (auto p = std::get_if<TermPair>(&h->v)) {
    Term a = extD(vs, p->left, d + 1);
    Term b = extD(vs, p->right, d + 1);
    if (a.get() != p->left.get() || b.get() != p->right.get()) {
      out = mkPair(a, b);
      same = false;
    }
  }
  if (same) return t;
  for (const auto& a : args2) out = mkApp(out, a);
  return out;
}

void subtermsInto(const Term& t, Terms& out, int d) {
  checkLevel(d);
  out.push_back(t);
  if (auto a = std::get_if<TermApp>(&t->v)) {
    subtermsInto(a->fun, out, d + 1);
    subtermsInto(a->arg, out, d + 1);
  } else if (auto l = std::get_if<TermAbs>(&t->v)) {
    subtermsInto(l->body, out, d + 1);
  } else if (auto p = std::get_if<TermPair>(&t->v)) {
    subtermsInto(p->left, out, d + 1);
    subtermsInto(p->right, out, d + 1);
  }
}

// Whether s equals some subterm of t (t itself included), each shared node visited once.
class Contains {
 public:
  explicit Contains(const Term& s) : s_(s) {}
  bool operator()(const Term& t, int d = 0) {
    checkLevel(d);
    if (!seen_.insert(t)) return false;
    if (t == s_) return true;
    if (auto a = std::get_if<TermApp>(&t->v)) return (*this)(a->fun, d + 1) || (*this)(a->arg, d + 1);
    if (auto l = std::get_if<TermAbs>(&t->v)) return (*this)(l->body, d + 1);
    if (auto p = std::get_if<TermPair>(&t->v)) return (*this)(p->left, d + 1) || (*this)(p->right, d + 1);
    return false;
  }

 private:
  const Term& s_;
  NodeSet seen_;
};

}  // namespace

Names mkvarsN(size_t n) {
  DRIM_ASSERT(n <= kMaxArgs, "mkvars: more than " + std::to_string(kMaxArgs) + " arguments");
  Names out;
  out.reserve(n);
  for (size_t i = 1; i <= n; ++i) out.push_back(std::string("z") + static_cast<char>('0' + i));
  return out;
}

// The walk reads names by the index in the long list, which is sound when names runs
// parallel to it. Names of one side can also run parallel to the short list (prune,
// flexflex2); when the walk would then read beyond the end of names, the whole call
// selects by each element's own position in the short list instead, with the same walk
// otherwise (stop at the first element missing from long, each match used up), and
// stops where even that position lies beyond names. Both unifier sides then receive
// the common arguments in the same order, and a prune keeps only allowed arguments.
Terms eqsel(const Names& names, const Terms& as, const Terms& bs) {
  const bool swap = as.size() < bs.size();
  const Terms& longL = swap ? bs : as;
  const Terms& shortL = swap ? as : bs;
  auto findIn = [](const Terms& xs, const Term& e) -> std::optional<size_t> {
    for (size_t i = 0; i < xs.size(); ++i)
      if (xs[i] == e) return i;
    return std::nullopt;
  };
  {
    Names curNames = names;
    Terms curLong = longL;
    Terms out;
    bool inBounds = true;
    for (const auto& e : shortL) {
      auto i = findIn(curLong, e);
      if (!i) break;
      if (*i >= curNames.size()) {
        inBounds = false;
        break;
      }
      out.push_back(mkO(curNames[*i]));
      curNames.erase(curNames.begin() + static_cast<long>(*i));
      curLong.erase(curLong.begin() + static_cast<long>(*i));
    }
    if (inBounds) return out;
  }
  Terms curLong = longL;
  Terms out;
  for (size_t j = 0; j < shortL.size() && j < names.size(); ++j) {
    auto i = findIn(curLong, shortL[j]);
    if (!i) break;
    out.push_back(mkO(names[j]));
    curLong.erase(curLong.begin() + static_cast<long>(*i));
  }
  return out;
}

Term discharge(const std::vector<std::pair<Term, Name>>& ps, const Term& t) { return Discharge()(ps, t, 0); }

Term abst(const Names& xs, const Term& t) {
  Term r = t;
  for (auto it = xs.rbegin(); it != xs.rend(); ++it) r = mkLam(*it, r);
  return r;
}

Term hnf(const Names& xs, const Term& h, const Terms& args) {
  Term r = h;
  for (const auto& a : args) r = mkApp(r, a);
  return abst(xs, r);
}

Term ext(const Names& vs, const Term& t) { return extD(vs, t, 0); }

Terms subterms(const Term& t) {
  Terms out;
  subtermsInto(t, out, 0);
  return out;
}

Terms strict_subterms(const Term& t) {
  Terms all = subterms(t);
  return Terms(all.begin() + 1, all.end());
}

bool isStrictSubterm(const Term& s, const Term& t) {
  Contains in(s);
  if (auto a = std::get_if<TermApp>(&t->v)) return in(a->fun) || in(a->arg);
  if (auto l = std::get_if<TermAbs>(&t->v)) return in(l->body);
  if (auto p = std::get_if<TermPair>(&t->v)) return in(p->left) || in(p->right);
  return false;
}

bool global_restriction(const Name& /*h1*/, const Terms& as, const Name& /*h2*/, const Terms& bs) {
  for (const auto& a : as)
    for (const auto& b : bs)
      if (isStrictSubterm(b, a) || isStrictSubterm(a, b)) return false;
  return true;
}

bool local_restriction(const Term& /*h*/, const Terms& as) { return as.empty(); }

Side sideOf(const std::string& side) {
  if (side == "FR") return Side::FR;
  if (side == "RF") return Side::RF;
  throw Error("whichSide: the side is \"" + side + "\", not FR or RF");
}

char whichSide(Side side) { return side == Side::FR ? 'L' : 'R'; }

char whichSide(const std::string& side) { return whichSide(sideOf(side)); }

bool flexSymbol(const Name& n) { return !n.empty() && n[0] == '%'; }

}  // namespace drim
