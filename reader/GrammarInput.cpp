// Builders of the grammar's values and the token feed of the generated parser.
#include "reader/GrammarInput.h"

#include "Grammar.hpp"
#include "model/Depth.h"
#include "model/Mix.h"

namespace drim::grammar {

// Interns base types: the first request for a name builds its node, and later requests return that
// same node. arrowOf depends on this sharing, since it keys arrows by node address.
Ty Input::base(std::string b) {
  auto it = bases.find(b);
  if (it == bases.end()) {
    Ty t = mkB(b);
    it = bases.emplace(std::move(b), std::move(t)).first;
  }
  return it->second;
}

namespace {
// Mixes a kind tag with the addresses of the two children. The tag keeps an application and a
// sequence over the same children apart. a goes through mixBits while b is only shifted, so
// swapping the children changes the hash.
std::uint64_t pairHash(std::uint64_t kind, const RTm& a, const RTm& b) {
  return mixBits(kind * 0x9e3779b97f4a7c15ULL ^ mixBits(reinterpret_cast<std::uintptr_t>(a.get())) ^
             (reinterpret_cast<std::uintptr_t>(b.get()) << 1));
}
}  // namespace

// Open addressing with linear probing over a power-of-two table, so a mask replaces the modulo.
// Slots stay at most half full.
template <class Same, class Make>
RTm RTmTable::find(std::uint64_t hash, Same same, Make make) {
  // Grows before an insert that would pass half full. With 1024 slots and 512 in use, (513) * 2 >
  // 1024, so the table doubles to 2048. An empty slot therefore always ends a probe.
  if ((used_ + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    for (Slot& o : old) {
      if (!o.t) continue;
      // Entries are moved into the new table by their stored hash, so no node is hashed again.
      size_t k = o.hash & (slots_.size() - 1);
      while (slots_[k].t) k = (k + 1) & (slots_.size() - 1);
      slots_[k] = std::move(o);
    }
  }
  const size_t mask = slots_.size() - 1;
  size_t k = hash & mask;
  // The stored hash is compared first, and same then decides, so a hash collision never merges
  // different nodes.
  for (; slots_[k].t; k = (k + 1) & mask)
    if (slots_[k].hash == hash && same(*slots_[k].t)) return slots_[k].t;
  // On a miss, the node is made and placed in the empty slot where the probe stopped.
  slots_[k] = Slot{hash, make()};
  ++used_;
  return slots_[k].t;
}

// An identifier is keyed by its name alone, so every occurrence of the name shares one node.
RTm RTmTable::id(Name x) {
  const std::uint64_t h = mixBits(std::hash<std::string_view>{}(x) + 1);
  return find(
      h,
      [&](const RTmNode& n) {
        const auto* i = std::get_if<RID>(&n.v);
        return i && i->name == x;
      },
      [&] { return mkRID(std::move(x)); });
}

// Children are compared by address, not by structure. This finds an existing node only when s and
// t are themselves nodes of this table, as the grammar builds them.
RTm RTmTable::app(const RTm& s, const RTm& t) {
  return find(
      pairHash(2, s, t),
      [&](const RTmNode& n) {
        const auto* a = std::get_if<RApp>(&n.v);
        return a && a->fun.get() == s.get() && a->arg.get() == t.get();
      },
      [&] { return mkRApp(s, t); });
}

RTm RTmTable::seq(const RTm& head, const RTm& rest) {
  return find(
      pairHash(3, head, rest),
      [&](const RTmNode& n) {
        const auto* a = std::get_if<RSeq>(&n.v);
        return a && a->head.get() == head.get() && a->rest.get() == rest.get();
      },
      [&] { return mkRSeq(head, rest); });
}

// A fixed hash and a check of the alternative give one shared end node.
RTm RTmTable::end() {
  return find(
      4, [](const RTmNode& n) { return std::holds_alternative<REnd>(n.v); }, [] { return mkREnd(); });
}

// The key is the raw addresses of the result node followed by the argument nodes. Its length also
// tells arities apart. Structurally equal types built as different nodes get different arrows.
Ty Input::arrowOf(Tys args, const Ty& result) {
  std::string key;
  auto add = [&key](const Ty& t) {
    const TyNode* p = t.get();
    key.append(reinterpret_cast<const char*>(&p), sizeof p);
  };
  add(result);
  for (const Ty& a : args) add(a);
  auto it = arrows.find(key);
  if (it == arrows.end()) it = arrows.emplace(std::move(key), mkArrow(std::move(args), result)).first;
  return it->second;
}

// Returns d unchanged so the builders can wrap their depth computation in it.
int checkDepth(int d) {
  if (d > kMaxReaderDepth)
    throw Error("rule file nested too deeply: terms and types may nest at most " +
                std::to_string(kMaxReaderDepth) + " levels");
  return d;
}

// A lambda is one level deeper than its body.
PTm lam(std::vector<Name> xs, const PTm& body) {
  return PTm{mkRLam(std::move(xs), body.t), checkDepth(body.d + 1)};
}
PTm app(RTmTable& in, const PTm& s, const PTm& t) {
  return PTm{in.app(s.t, t.t), checkDepth(std::max(s.d, t.d) + 1)};
}
PTm seq(RTmTable& in, const PTm& head, const PTm& rest) {
  return PTm{in.seq(head.t, rest.t), checkDepth(std::max(head.d, rest.d) + 1)};
}
// Appending at the back keeps the list in reverse. A list's depth is its deepest element; the list
// adds no level.
PTys cons(PTy t, PTys ts) {
  ts.d = std::max(ts.d, t.d);
  ts.v.push_back(std::move(t.t));
  return ts;
}
// The reversed arguments are put back in source order. The constructor is one level above them.
PTy tyCon(std::string c, PTys args) {
  return PTy{mkTyCon(std::move(c), reversed(std::move(args.v))), checkDepth(args.d + 1)};
}
// Arguments go back into source order before the arrow node is interned.
PTy arrow(Input& in, PTys args, const PTy& result) {
  return PTy{in.arrowOf(reversed(std::move(args.v)), result.t),
             checkDepth(std::max(args.d, result.d) + 1)};
}

// A variable is a leaf, at depth 1.
PMTm var(Name x) { return PMTm{mkV(std::move(x)), 1}; }
PMTm fun(Name f, PMTms args) {
  return PMTm{mkFun(std::move(f), reversed(std::move(args.v))), checkDepth(args.d + 1)};
}
PMTm meta(Name m, PMTms args) {
  return PMTm{mkMeta(std::move(m), reversed(std::move(args.v))), checkDepth(args.d + 1)};
}
// The arguments arrive in order, so nothing is reversed. With no arguments the depth is 1.
PMTm op(Name f, const std::vector<PMTm>& args) {
  Tms ts;
  int d = 0;
  for (const PMTm& a : args) {
    ts.push_back(a.t);
    d = std::max(d, a.d);
  }
  return PMTm{mkFun(std::move(f), std::move(ts)), checkDepth(d + 1)};
}
PMTm abs(Name x, const PMTm& body) {
  return PMTm{mkAbs(std::move(x), body.t), checkDepth(body.d + 1)};
}
PMTms cons(PMTm t, PMTms ts) {
  ts.d = std::max(ts.d, t.d);
  ts.v.push_back(std::move(t.t));
  return ts;
}

using P = GrammarParser;

// The first call returns the start token that selects the grammar's entry. Every later call hands
// out the next source token.
P::symbol_type yylex(Input& in) {
  if (!in.startSent) {
    in.startSent = true;
    switch (in.start) {
      case Start::Trs: return P::make_START_TRS(SourceSpan{});
      case Start::RTm: return P::make_START_RTM(SourceSpan{});
      case Start::RRules: return P::make_START_RRULES(SourceSpan{});
      case Start::Tm: return P::make_START_TM(SourceSpan{});
      case Start::Ty: return P::make_START_TY(SourceSpan{});
      case Start::Decl: return P::make_START_DECL(SourceSpan{});
      case Start::Decls: return P::make_START_DECLS(SourceSpan{});
      case Start::Rule: return P::make_START_RULE(SourceSpan{});
      case Start::NRule: return P::make_START_NRULE(SourceSpan{});
      case Start::NRules: return P::make_START_NRULES(SourceSpan{});
    }
  }
  // The token and its place are kept, because a syntax error is reported from them.
  in.last = in.source.next();
  const SourceSpan loc = in.lastAt = in.source.at();
  // The end of the tokens is reported at the end of the text.
  if (!in.last) return P::make_YYEOF(loc);
  Token& t = *in.last;
  // Every open bracket waits on the parser's stack, so deep nesting is bounded
  // here like deep values, before it costs memory.
  if (t.kind == Tok::TParL || t.kind == Tok::TSqL) checkDepth(++in.open);
  // A closing bracket with none open leaves the count at zero.
  if ((t.kind == Tok::TParR || t.kind == Tok::TSqR) && in.open > 0) --in.open;
  // Records whether the latest bracket was square; round brackets leave it as it was.
  if (t.kind == Tok::TSqL || t.kind == Tok::TSqR) in.square = t.kind == Tok::TSqL;
  // A section keyword records the section and the bracket level it opened at. Closing below that
  // level ends the section.
  if (t.kind == Tok::TFUN || t.kind == Tok::TVAR || t.kind == Tok::TRULES || t.kind == Tok::TCOMMENT) {
    in.section = t.kind;
    in.sectionOpen = in.open;
  } else if (in.open < in.sectionOpen) {
    in.section.reset();
    in.sectionOpen = 0;
  }
  switch (t.kind) {
    case Tok::TAt: return P::make_TAt(loc);
    case Tok::TPlus: return P::make_TPlus(loc);
    case Tok::TQuestion: return P::make_TQuestion(loc);
    case Tok::TAssign: return P::make_TAssign(loc);
    case Tok::TTilde: return P::make_TTilde(loc);
    case Tok::TNL: return P::make_TNL(loc);
    case Tok::TComma: return P::make_TComma(loc);
    case Tok::TAngleL: return P::make_TAngleL(loc);
    case Tok::TAngleR: return P::make_TAngleR(loc);
    case Tok::TRewrite: return P::make_TRewrite(loc);
    case Tok::TSemiColon: return P::make_TSemiColon(loc);
    // Words are copied into strings, since a token only views the source text.
    case Tok::TWd: return P::make_TWd(std::string(t.text), loc);
    case Tok::TUpper: return P::make_TUpper(std::string(t.text), loc);
    case Tok::TSqL: return P::make_TSqL(loc);
    case Tok::TSqR: return P::make_TSqR(loc);
    case Tok::TCurL: return P::make_TCurL(loc);
    case Tok::TCurR: return P::make_TCurR(loc);
    case Tok::TEq: return P::make_TEq(loc);
    case Tok::TBSlash: return P::make_TBSlash(loc);
    case Tok::TAMP: return P::make_TAMP(loc);
    case Tok::TLongArrow: return P::make_TLongArrow(loc);
    case Tok::TLonglongArrow: return P::make_TLonglongArrow(loc);
    case Tok::TArrow: return P::make_TArrow(loc);
    case Tok::TDArrow: return P::make_TDArrow(loc);
    case Tok::TDLongArrow: return P::make_TDLongArrow(loc);
    case Tok::TBind: return P::make_TBind(loc);
    case Tok::TColon: return P::make_TColon(loc);
    case Tok::TDot: return P::make_TDot(loc);
    case Tok::TParL: return P::make_TParL(loc);
    case Tok::TParR: return P::make_TParR(loc);
    case Tok::TTimes: return P::make_TTimes(loc);
    case Tok::TComp: return P::make_TComp(loc);
    case Tok::TDiv: return P::make_TDiv(loc);
    case Tok::TFUN: return P::make_TFUN(loc);
    case Tok::TVAR: return P::make_TVAR(loc);
    case Tok::TRULES: return P::make_TRULES(loc);
    case Tok::TCOMMENT: return P::make_TCOMMENT(loc);
  }
  // Reached only by a token kind missing from the switch.
  DRIM_ASSERT(false, "reader: unknown token kind");
  return P::make_YYEOF(loc);
}

}  // namespace drim::grammar
