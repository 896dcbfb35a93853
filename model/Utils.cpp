// Term utilities, lambda-term text and conversions.
#include "model/Utils.h"

#include <unordered_map>

#include "model/CtorText.h"
#include "model/Depth.h"
#include "model/Overloaded.h"
#include "model/Print.h"
#include "model/TextBuf.h"
#include "model/TmWalk.h"

namespace drim {

namespace {

// Walks the term in preorder and pushes each function symbol before the symbols of its arguments.
// Meta-variable arguments and abstraction bodies are searched too, and a FLEX node throws, so the
// caller gets no partial list. For example, f(g(x), M(h)) gives [f, g, h].
void appendFuns(std::vector<Name>& out, const Tm& t) {
  std::visit(
      overloaded{
          [](const TmV&) {},
          [&](const TmFun& n) {
            out.push_back(n.f);
            for (const Tm& a : n.args) appendFuns(out, a);
          },
          [&](const TmMeta& n) {
            for (const Tm& a : n.args) appendFuns(out, a);
          },
          [&](const TmAbs& n) { appendFuns(out, n.body); },
          [&](const TmFlex&) { throw Error("funsTm: a postponed flex-flex pair has no function symbols"); },
      },
      t->v);
}

}  // namespace

// Fills one vector in place, so the symbols of nested arguments join the result without building a
// vector per subterm.
std::vector<Name> funsTm(const Tm& t) {
  std::vector<Name> out;
  appendFuns(out, t);
  return out;
}

// Left side first, then right side, into the same vector. A FLEX on either side throws before
// anything is returned.
std::vector<Name> funsRule(const NRule& r) {
  std::vector<Name> out;
  appendFuns(out, r.rule.lhs);
  appendFuns(out, r.rule.rhs);
  return out;
}

namespace {

// Never returns. The caller's name starts the message, so the error says which collector met the
// FLEX.
[[noreturn, gnu::noinline]] void flexMet(const char* who) {
  throw Error(std::string(who) + ": a postponed flex-flex pair has no variables to collect");
}

// Same preorder as appendFuns, but the depth grows by one per level and is checked at each node.
// For example, f(g(x), h) gives [f, g, h].
void funsymsGo(const Tm& t, Names& out, int depth) {
  checkDepth(depth);
  std::visit(
      overloaded{
          [](const TmV&) {},
          [&](const TmFun& n) {
            out.push_back(n.f);
            for (const auto& a : n.args) funsymsGo(a, out, depth + 1);
          },
          [&](const TmMeta& n) {
            for (const auto& a : n.args) funsymsGo(a, out, depth + 1);
          },
          [&](const TmAbs& n) { funsymsGo(n.body, out, depth + 1); },
          [](const TmFlex&) { flexMet("funsyms"); },
      },
      t->v);
}

// Binder names in preorder with repeats, because nothing is removed. Variables and symbols add
// nothing. For example, \x.\x.x gives [x, x].
void boundvarsGo(const Tm& t, Names& out, int depth) {
  checkDepth(depth);
  std::visit(
      overloaded{
          [](const TmV&) {},
          [&](const TmFun& n) {
            for (const auto& a : n.args) boundvarsGo(a, out, depth + 1);
          },
          [&](const TmMeta& n) {
            for (const auto& a : n.args) boundvarsGo(a, out, depth + 1);
          },
          [&](const TmAbs& n) {
            out.push_back(n.x);
            boundvarsGo(n.body, out, depth + 1);
          },
          [](const TmFlex&) { flexMet("boundvars"); },
      },
      t->v);
}

// Removing every x from the body's result equals skipping the names that
// some binder above binds.
struct FreeWalk {
  // True collects meta-variable names, false collects object-variable names. Both modes share the
  // same walk and binder bookkeeping.
  bool metas;
  Names& out;
  // A count per name rather than a set, so leaving an inner binder of a repeated name still leaves
  // the outer one in force. Entries drop to zero but are never erased.
  std::unordered_map<Name, int> bound;  // binder names above, with multiplicity

  // A name counts as free when no binder above has it: either it has never been bound, or its
  // count is back at zero.
  bool free(const Name& x) {
    auto it = bound.find(x);
    return it == bound.end() || it->second == 0;
  }

  void go(const Tm& t, int depth) {
    checkDepth(depth);
    // Nothing to collect, nothing to refuse and no level too deep below: pass over it.
    const unsigned char wanted = (metas ? TmNode::kMeta : TmNode::kVar) | TmNode::kFlex;
    // The occurs bits tell whether anything wanted lies below. depth + height - 1 is the deepest
    // level below, so the skip never hides a depth error. For example, at depth 10 with height 3
    // the deepest level is 12. kFlex stays in the mask so a FLEX below is still reached and
    // refused.
    if (!(t->occurs & wanted) && depth + t->height - 1 <= kMaxTermDepth) return;
    std::visit(
        overloaded{
            [&](const TmV& n) {
              if (!metas && free(n.name)) out.push_back(n.name);
            },
            [&](const TmFun& n) {
              for (const auto& a : n.args) go(a, depth + 1);
            },
            [&](const TmMeta& n) {
              // The meta-variable is recorded before its arguments (preorder). It is dropped when
              // a binder above has the same name.
              if (metas && free(n.m)) out.push_back(n.m);
              for (const auto& a : n.args) go(a, depth + 1);
            },
            [&](const TmAbs& n) {
              // The count goes up before the body and down after it, so siblings outside this
              // abstraction see the count as it was.
              ++bound[n.x];
              go(n.body, depth + 1);
              --bound[n.x];
            },
            [&](const TmFlex&) { flexMet(metas ? "freeMvars" : "freevars"); },
        },
        t->v);
  }
};

// Keeps the first copy of each name in order, by a linear search per element. For example, [M, N,
// M] gives [M, N].
Names firstOccurrences(const Names& xs) {
  Names out;
  for (const auto& x : xs)
    if (std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
  return out;
}

// Bound names of a raw term: a lambda adds all its names in order, and then its body is searched.
// Function before argument, head before rest.
void boundvarsRGo(const RTm& t, Names& out, int depth) {
  checkDepth(depth);
  std::visit(
      overloaded{
          [](const RID&) {},
          [](const RV&) {},
          [&](const RApp& n) {
            boundvarsRGo(n.fun, out, depth + 1);
            boundvarsRGo(n.arg, out, depth + 1);
          },
          [&](const RLam& n) {
            append(out, n.xs);
            boundvarsRGo(n.body, out, depth + 1);
          },
          [&](const RSeq& n) {
            boundvarsRGo(n.head, out, depth + 1);
            boundvarsRGo(n.rest, out, depth + 1);
          },
          [](const REnd&) {},
      },
      t->v);
}

// Every section of a kind read in order as one: a file may repeat a kind.
template <class Alt, class Out>
Out allSections(const RDecls& ds, Out Alt::*field) {
  Out out;
  for (const auto& d : ds)
    if (const auto* s = std::get_if<Alt>(&d)) out.insert(out.end(), (s->*field).begin(), (s->*field).end());
  return out;
}


// Declared first because termSmart and termRaw call each other.
void termRaw(const Term& t, TextBuf& b, int depth);

// Remembers where this term's text begins, so smartPar works only on the span this call wrote.
void termSmart(const Term& t, TextBuf& b, int depth) {
  size_t from = b.mark();
  termRaw(t, b, depth);
  b.smartPar(from);
}

void termRaw(const Term& t, TextBuf& b, int depth) {
  checkDepth(depth);
  std::visit(
      overloaded{
          [&](const TermW& n) { b << n.name; },
          [&](const TermO& n) { b << n.name; },
          [&](const TermC& n) { b << showIdAFSM(n.name); },
          [&](const TermApp& n) {
            b << '(';
            // The function side goes through termSmart while the argument stays raw, so an
            // argument keeps its own parentheses.
            termSmart(n.fun, b, depth + 1);
            b << ' ';
            termRaw(n.arg, b, depth + 1);
            b << ')';
          },
          [&](const TermAbs& n) {
            b << "(\\" << n.x << '.';
            termSmart(n.body, b, depth + 1);
            b << ')';
          },
          [&](const TermPair& n) {
            // A pair gets no parentheses of its own, only " :#: " between the sides.
            termRaw(n.left, b, depth + 1);
            b << " :#: ";
            termRaw(n.right, b, depth + 1);
          },
          [&](const TermEnd&) { b << "End"; },
      },
      t->v);
}

// The object variable and the converted arguments, in constructor text.
std::string headText(const Name& x, const Tms& args) {
  return ctorText(x) + "|" + ctorText(args);
}

// The conversions keep sharing: a node held twice is converted once, so a
// term that is small as a graph but huge as a tree costs its graph. A node
// met again deeper is checked for the depth its conversion reached there.
constexpr int kSharedHeight = 4;  // lower subterms are cheap to convert again

// Per node met: the conversion and its height as a meta-term.
template <class From, class To>
class Converted {
 public:
  // The eligibility test matches keep's, so ineligible nodes are never looked up. A stored result
  // of height h reused at depth d reaches level d + h - 1. For example, height 5 at depth 20
  // checks level 24.
  const To* find(const From& t, int depth) const {
    if (memo_.empty() || !worth(t)) return nullptr;
    auto it = memo_.find(t.get());
    if (it == memo_.end()) return nullptr;
    checkDepth(depth + it->second.second - 1);
    return &it->second.first;
  }
  // emplace leaves an existing entry alone, so the first conversion of a node stays. r is returned
  // either way.
  To keep(const From& t, To r, int height) {
    if (worth(t)) memo_.emplace(t.get(), std::make_pair(r, height));
    return r;
  }

 private:
  // Meta-terms lower than kSharedHeight, or held only once, are not stored.
  static bool worth(const Tm& t) { return t->height >= kSharedHeight && t.shared(); }
  static bool worth(const Term& t) {
    // Only application and abstraction nodes of lambda-terms are stored, and only when held more
    // than once. Leaves are cheap to rebuild.
    return (std::holds_alternative<TermApp>(t->v) || std::holds_alternative<TermAbs>(t->v)) && t.shared();
  }
  // Keyed by node address. The memo lives for one top-level conversion, while the input term keeps
  // those nodes alive.
  std::unordered_map<const void*, std::pair<To, int>> memo_;
};

using ToLtermMemo = Converted<Tm, Term>;

Term toLterm(const Tm& t, int depth, ToLtermMemo& memo);

[[gnu::noinline]] Term applied(Term h, const Tms& args, int depth, ToLtermMemo& memo) {
  // Folds the arguments onto the head from the left, each one converted one level deeper. For
  // example, f(x, y) gives ((C f) (O x)) (O y).
  for (const auto& a : args) h = mkApp(std::move(h), toLterm(a, depth + 1, memo));
  return h;
}

Term toLterm(const Tm& t, int depth, ToLtermMemo& memo) {
  checkDepth(depth);
  // A node already converted is reused only after its depth is checked at this position.
  if (const Term* done = memo.find(t, depth)) return *done;
  Term r = std::visit(
      overloaded{
          [](const TmV& n) { return mkO(n.name); },
          [&](const TmFun& n) { return applied(mkC(n.f), n.args, depth, memo); },
          [&](const TmMeta& n) { return applied(mkW(n.m), n.args, depth, memo); },
          [&](const TmAbs& n) { return mkLam(n.x, toLterm(n.body, depth + 1, memo)); },
          [](const TmFlex&) -> Term { throw Error("metaTOlterm: a postponed flex-flex pair has no lambda-term"); },
      },
      t->v);
  // Stores the height of the meta-term being converted, which keeps the height measured in
  // meta-terms.
  return memo.keep(t, std::move(r), t->height);
}

using ToMetaMemo = Converted<Term, Tm>;

Tm toMeta(const Term& t, int depth, ToMetaMemo& memo);

[[gnu::noinline]] Tm spineToMeta(const Term& t, int depth, ToMetaMemo& memo) {
  // strip takes the whole left spine, so the head is never an application. The arguments are
  // converted before the head is examined, and the O-head error shows them.
  auto [h, as] = strip(t);
  Tms args;
  args.reserve(as.size());
  // Arguments are converted one level deeper than the application itself.
  for (const auto& a : as) args.push_back(toMeta(a, depth + 1, memo));
  return std::visit(
      overloaded{
          [&](const TermW& n) { return mkMeta(n.name, std::move(args)); },
          [&](const TermC& n) { return mkFun(n.name, std::move(args)); },
          [&](const TermO& n) -> Tm { throw Error("ltermTOmeta: must not be happend " + headText(n.name, args)); },
          [](const auto&) -> Tm {
            throw Error("ltermTOmeta: an application must be headed by a meta-variable or a constant");
          },
      },
      h->v);
}

Tm toMeta(const Term& t, int depth, ToMetaMemo& memo) {
  checkDepth(depth);
  if (const Tm* done = memo.find(t, depth)) return *done;
  Tm r = std::visit(
      overloaded{
          [](const TermW& n) { return mkMeta(n.name, {}); },
          [](const TermO& n) { return mkV(n.name); },
          [](const TermC& n) { return mkFun(n.name, {}); },
          [&](const TermApp&) { return spineToMeta(t, depth, memo); },
          [&](const TermAbs& n) { return mkAbs(n.x, toMeta(n.body, depth + 1, memo)); },
          [&](const TermPair& n) { return mkFlex(toMeta(n.left, depth + 1, memo), toMeta(n.right, depth + 1, memo)); },
          [](const TermEnd&) -> Tm { throw Error("a lambda term 'End' is bad for tranlsation."); },
      },
      t->v);
  // Read before r is moved. Here the meta-term is the result, so its height is the one stored.
  const int height = r->height;
  return memo.keep(t, std::move(r), height);
}

}  // namespace

Names funsyms(const Tm& t) { Names out; funsymsGo(t, out, 0); return out; }
Names boundvars(const Tm& t) { Names out; boundvarsGo(t, out, 0); return out; }
// True when some subterm uses y as an object variable, binder or meta-variable. A function symbol
// named y does not count.
bool nameIn(const Name& y, const Tm& t) {
  return anySubterm(t, [&](const Tm& u) {
    return std::visit(
        overloaded{
            [&](const TmV& n) { return n.name == y; },
            [](const TmFun&) { return false; },
            [&](const TmAbs& n) { return n.x == y; },
            [&](const TmMeta& n) { return n.m == y; },
            [](const TmFlex&) { return false; },
        },
        u->v);
  });
}

Names freevars(const Tm& t) {
  Names out;
  // The binder table starts empty, so every name is free until an abstraction above it binds it.
  FreeWalk{false, out, {}}.go(t, 0);
  return out;
}
Names freeMvars(const Tm& t) {
  Names out;
  FreeWalk{true, out, {}}.go(t, 0);
  return out;
}

Names funsymsRule(const Rule& r) {
  Names out = funsyms(r.lhs);
  append(out, funsyms(r.rhs));
  return out;
}
Names funsymsNRule(const NRule& r) { return funsymsRule(r.rule); }
Names funsymsNRules(const NRules& rs) {
  Names out;
  for (const auto& r : rs) append(out, funsymsNRule(r));
  return out;
}

Names fvRule(const Rule& r) {
  Names out = freeMvars(r.lhs);
  append(out, freeMvars(r.rhs));
  return out;
}
// Removes repeats only after all rules are joined. For example, rules giving [M, N] and [N, M]
// result in [M, N].
Names fvRules(const Rules& rs) {
  Names out;
  for (const auto& r : rs) append(out, fvRule(r));
  return firstOccurrences(out);
}
Names fvRules(const NRules& rs) {
  Names out;
  for (const auto& r : rs) append(out, fvRule(r.rule));
  return firstOccurrences(out);
}

Names boundvarsR(const RTm& t) { Names out; boundvarsRGo(t, out, 0); return out; }

std::vector<RRule> getRULES(const RDecls& ds) { return allSections(ds, &RRules::rules); }
Sig getFUN(const RDecls& ds) { return allSections(ds, &RFun::decls); }
Sig getVAR(const RDecls& ds) { return allSections(ds, &RVar::decls); }
// Only the names of the VAR entries, in section order. Their types are dropped.
Names getVARS(const RDecls& ds) { return funsymsSig(getVAR(ds)); }

Names funsymsSig(const Sig& s) {
  Names out;
  out.reserve(s.size());
  for (const auto& d : s) out.push_back(d.name);
  return out;
}

// Returns the first element whose variant is not TyUnknown. An empty list also gives a fresh
// Unknown.
Ty firstKnown(const Tys& ts) {
  for (const auto& t : ts)
    if (!std::holds_alternative<TyUnknown>(t->v)) return t;
  return mkUnknown();
}

// The returned reference points into t's node, so it is valid only while t is alive.
const Name& rootfun(const Tm& t) {
  if (const auto* f = std::get_if<TmFun>(&t->v)) return f->f;
  throw Error(kNotRooted);
}

// At most nine digits, so n stays below 10^9 and cannot overflow. A leading zero, an empty label
// or any non-digit gives 0. For example, "12" gives 12, while "01" and "1a" give 0.
size_t ruleNumber(const Name& label) {
  if (label.empty() || label.size() > 9 || label[0] == '0') return 0;
  size_t n = 0;
  for (char c : label) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<size_t>(c - '0');
  }
  return n;
}

std::pair<Term, Terms> strip(const Term& t) { return strip_(t, {}); }

// Walks down the function side of each application and collects arguments outermost first, then
// reverses them. For example, ((f a) b) gives f with [a, b], and more goes after them.
std::pair<Term, Terms> strip_(const Term& t, const Terms& more) {
  Terms rev;  // arguments met from the outside in
  Term h = t;
  while (const auto* a = std::get_if<TermApp>(&h->v)) {
    rev.push_back(a->arg);
    h = a->fun;
  }
  Terms args(rev.rbegin(), rev.rend());
  args.insert(args.end(), more.begin(), more.end());
  return {h, std::move(args)};
}

std::pair<Tm, Tms> stripTm(const Tm& t) { return stripTm_(t, {}); }

std::pair<Tm, Tms> stripTm_(const Tm& t, const Tms& acc) {
  Tms rev;
  Tm h = t;
  // Any function symbol with exactly two arguments counts as an application: args[0] is the
  // function and args[1] the argument. For example, g(g(h, a), b) gives h with [a, b], and acc is
  // placed after them.
  for (const TmFun* f; (f = std::get_if<TmFun>(&h->v)) && f->args.size() == 2;) {
    rev.push_back(f->args[1]);
    h = f->args[0];
  }
  Tms args(rev.rbegin(), rev.rend());
  args.insert(args.end(), acc.begin(), acc.end());
  return {h, std::move(args)};
}

std::string showTerm_(const Term& t) {
  TextBuf b;
  termRaw(t, b, 0);
  return b.take();
}

std::string showTerm(const Term& t) {
  TextBuf b;
  termSmart(t, b, 0);
  return b.take();
}

std::string showTmTRS(const Tm& t) { return showTerm(metaTOlterm(t)); }

Term metaTOlterm(const Tm& t) {
  // A fresh memo per call, so node addresses from an earlier conversion are never matched.
  ToLtermMemo memo;
  return toLterm(t, 0, memo);
}
Tm ltermTOmeta(const Term& t) {
  ToMetaMemo memo;
  return toMeta(t, 0, memo);
}

// Casting through unsigned char keeps bytes 0x80 and above at 128..255 instead of negative values.
int asc(char c) { return static_cast<unsigned char>(c); }


}  // namespace drim
