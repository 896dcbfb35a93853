// Printers of types and signatures; currying.
#include "model/PrintTy.h"

#include "model/Depth.h"
#include "model/Overloaded.h"
#include "model/Print.h"
#include "model/TextBuf.h"

namespace drim {

namespace {

// Declared ahead because tySeq and tyText call each other.
void tyText(const Ty& t, TextBuf& b, int depth);

void tySeq(const Tys& ts, const std::string& open, const std::string& sep, TextBuf& b, int depth) {
  if (ts.empty()) return;
  // bra's closing text for the opening one, written around the pieces in place.
  std::string close = bra(open, "").substr(open.size());
  b << open;
  for (size_t i = 0; i < ts.size(); ++i) {
    if (i) b << sep;
    tyText(ts[i], b, depth);
  }
  b << close;
}

void tyText(const Ty& t, TextBuf& b, int depth) {
  checkDepth(depth);
  std::visit(
      overloaded{
          [&](const TyB& n) { b << n.name; },
          [&](const TyArrow& n) {
            // Every arrow is parenthesised. One argument prints bare and several print as "(a,b)".
            // No arguments leaves the slot empty: "( -> o)".
            b << '(';
            if (n.args.size() == 1) tyText(n.args[0], b, depth + 1);
            else tySeq(n.args, "(", ",", b, depth + 1);
            b << " -> ";
            tyText(n.result, b, depth + 1);
            b << ')';
          },
          [&](const TyCon& n) {
            b << n.con;
            tySeq(n.args, "(", ",", b, depth + 1);
          },
          [&](const TyUnknown&) { b << '?'; },
      },
      t->v);
}

void declText(const Decl& d, TextBuf& b) {
  b << d.name << " : ";
  // Only the outer arrow's parentheses are dropped: "f : o -> o".
  size_t from = b.mark();
  tyText(d.type, b, 0);
  b.smartPar(from);
  b << '\n';
}

// The loop follows the result chain and appends each arrow's arguments, so ((a,b) -> (c -> d))
// gives a, b, c.
void uncurSrcGo(const Ty& t, Tys& out) {
  for (const Ty* cur = &t;;) {
    const auto* a = std::get_if<TyArrow>(&(*cur)->v);
    if (!a) return;
    out.insert(out.end(), a->args.begin(), a->args.end());
    cur = &a->result;
  }
}

bool isArrow(const Ty& t) { return std::holds_alternative<TyArrow>(t->v); }

Ty curTyGo(const Ty& t, int depth) {
  checkDepth(depth);
  if (const auto* a = std::get_if<TyArrow>(&t->v)) {
    // A single-argument arrow is kept as it is; its argument and result types are not curried
    // further.
    if (a->args.size() == 1) return t;  // already one argument per arrow
    Ty out = a->result;
    // The arrow is built from the last argument outward, so (a,b) -> c becomes a -> (b -> c). With
    // no arguments the loop does nothing and only the result remains.
    for (auto it = a->args.rbegin(); it != a->args.rend(); ++it) out = mkArrow({*it}, out);
    return out;
  }
  if (const auto* c = std::get_if<TyCon>(&t->v)) {
    Tys args;
    bool same = true;
    for (const auto& x : c->args) {
      args.push_back(curTyGo(x, depth + 1));
      // If no argument changed, the same node is returned, compared by pointer.
      same = same && args.back().get() == x.get();
    }
    return same ? t : mkTyCon(c->con, std::move(args));
  }
  return t;
}

}  // namespace

std::string showTy(const Ty& t) {
  TextBuf b;
  tyText(t, b, 0);
  return b.take();
}

std::string showTySeq(const Tys& ts, const std::string& open, const std::string& sep) {
  TextBuf b;
  tySeq(ts, open, sep, b, 0);
  return b.take();
}

std::string showDecl(const Decl& d) {
  TextBuf b;
  declText(d, b);
  return b.take();
}

std::string showSig(const Sig& s) {
  TextBuf b;
  for (const auto& d : s) declText(d, b);
  return b.take();
}

Tys src(const Ty& t) {
  if (const auto* a = std::get_if<TyArrow>(&t->v)) return a->args;
  return {};
}

Ty tgt(const Ty& t) {
  if (const auto* a = std::get_if<TyArrow>(&t->v)) return a->result;
  return t;
}

Ty nfTy_(const Ty& t) { return isArrow(t) ? t : mkArrow({}, t); }

Ty nfTy(const Ty& t) {
  const auto* a = std::get_if<TyArrow>(&t->v);
  if (!a) return mkArrow({}, t);
  // If every argument is already an arrow, the same node comes back. Otherwise each non-arrow
  // argument becomes a zero-argument arrow; the result stays untouched.
  if (std::all_of(a->args.begin(), a->args.end(), isArrow)) return t;
  Tys args;
  args.reserve(a->args.size());
  for (const auto& x : a->args) args.push_back(nfTy_(x));
  return mkArrow(std::move(args), a->result);
}

Tys uncur_src(const Ty& t) {
  Tys out;
  uncurSrcGo(t, out);
  return out;
}

Ty uncur_tgt(const Ty& t) {
  const Ty* cur = &t;
  while (const auto* a = std::get_if<TyArrow>(&(*cur)->v)) cur = &a->result;
  if (std::holds_alternative<TyUnknown>((*cur)->v))
    throw Error("illigal type in uncur_tgt where " + showTy(*cur));
  return *cur;
}

Ty uncurTy(const Ty& t) {
  // uncur_tgt runs first, so an Unknown target throws even for an arrow that is already flat.
  Ty result = uncur_tgt(t);
  const auto* a = std::get_if<TyArrow>(&t->v);
  // A non-arrow t falls through to ([] -> t), because uncur_src of it is empty.
  if (a && !isArrow(a->result)) return t;  // already flat
  return mkArrow(uncur_src(t), result);
}

Sig uncurSig(const Sig& s) {
  Sig out;
  out.reserve(s.size());
  for (const auto& d : s) out.push_back(Decl{d.name, uncurTy(d.type)});
  return out;
}

Ty curTy(const Ty& t) { return curTyGo(t, 0); }

Ty det(const Ty& a, const Ty& b) { return std::holds_alternative<TyUnknown>(a->v) ? b : a; }

NRules replaceNRule(const Name& lbl, const NRule& r, const NRules& rs) {
  NRules out;
  out.reserve(rs.size());
  // Every rule with a matching label is replaced; if none matches, the result is a plain copy.
  for (const auto& x : rs) out.push_back(x.label == lbl ? r : x);
  return out;
}

}  // namespace drim
