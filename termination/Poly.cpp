// Coefficient expressions, polynomial algebra and texts, polynomial terms.
#include "termination/Poly.h"

#include <algorithm>

#include "model/CtorText.h"
#include "model/Overloaded.h"

namespace drim {

namespace {
template <class Node, class Alt>
Ref<Node> make(Alt&& a) {
  return Ref<Node>(std::make_shared<const Node>(Node{std::forward<Alt>(a)}));
}
const ExpC* asC(const Exp& e) { return std::get_if<ExpC>(&e->v); }
bool isC(const Exp& e, Int n) {
  const ExpC* c = asC(e);
  return c && c->n == n;
}
}  // namespace

Exp mkEV(Name x) { return make<ExpNode>(ExpV{std::move(x)}); }
Exp mkEAdd(Exp a, Exp b) { return make<ExpNode>(ExpAdd{std::move(a), std::move(b)}); }
Exp mkEMul(Exp a, Exp b) { return make<ExpNode>(ExpMul{std::move(a), std::move(b)}); }
Exp mkEC(Int n) { return make<ExpNode>(ExpC{n}); }

// Only a literal EC 0 is dropped, and no constants are folded: EC 2 .+. EC 3 gives the node (2+3).
// Because b is tested first, EC 0 .+. EC 0 returns a.
Exp expPlus(const Exp& a, const Exp& b) {
  if (isC(b, 0)) return a;
  if (isC(a, 0)) return b;
  return mkEAdd(a, b);
}

// Zero is tested before one. So EC 0 .*. EC 1 returns the EC 0 side, and EC 1 .*. x returns the
// node x itself, shared rather than rebuilt.
Exp expTimes(const Exp& a, const Exp& b) {
  if (isC(b, 0)) return b;
  if (isC(a, 0)) return a;
  if (isC(b, 1)) return a;
  if (isC(a, 1)) return b;
  return mkEMul(a, b);
}

namespace {
// Appends into one buffer instead of building substrings. Every sum and product gets its own
// parentheses, so the text shows the tree exactly, as in (a0+(a1*a2)).
void showExpTo(std::string& out, const Exp& e) {
  auto binary = [&](const Exp& a, char op, const Exp& b) {
    out += '(';
    showExpTo(out, a);
    out += op;
    showExpTo(out, b);
    out += ')';
  };
  std::visit(
      overloaded{
          [&](const ExpV& n) { out += n.name; },
          [&](const ExpC& n) { out += std::to_string(n.n); },
          [&](const ExpAdd& n) { binary(n.a, '+', n.b); },
          [&](const ExpMul& n) { binary(n.a, '*', n.b); },
      },
      e->v);
}
}  // namespace

std::string showExp(const Exp& e) {
  std::string out;
  showExpTo(out, e);
  return out;
}

// ---------------------------------------------------------------------------
Poly zeroPoly() { return {}; }
// The empty exponent vector means all exponents are zero, because cmpExps and zipAdd pad the
// shorter vector with zeros.
Poly unitPoly() { return {Mono{mkEC(1), {}}}; }

// Trace for [1] against [0,2]: n=2; at i=0, x=1 and y=0, so the result is 1. [1] and [1,0] compare
// equal, so two spellings of one monomial count as the same vector.
int cmpExps(const Exps& a, const Exps& b) {
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// The result has the length of the longer input, for example [1,2] plus [3] gives [4,2]. When the
// lengths are equal, a is used as the base.
Exps zipAdd(const Exps& a, const Exps& b) {
  const Exps& longer = a.size() >= b.size() ? a : b;
  const Exps& shorter = a.size() >= b.size() ? b : a;
  Exps out = longer;
  for (size_t i = 0; i < shorter.size(); ++i) out[i] += shorter[i];
  return out;
}

// Both inputs must be ascending. Equal vectors are combined once, with an expPlus coefficient and
// p's spelling of the vector. Monomials whose coefficient is a zero expression are kept, and
// repeats inside p alone stay separate.
Poly addPoly(const Poly& p, const Poly& q) {
  Poly out;
  out.reserve(p.size() + q.size());
  size_t i = 0, j = 0;
  while (i < p.size() && j < q.size()) {
    int c = cmpExps(p[i].second, q[j].second);
    if (c < 0) {
      out.push_back(p[i++]);
    } else if (c > 0) {
      out.push_back(q[j++]);
    } else {
      out.emplace_back(expPlus(p[i].first, q[j].first), p[i].second);
      ++i, ++j;
    }
  }
  // Once one list runs out, the rest of the other list is ascending and larger than everything
  // merged so far, so it is appended as it is.
  out.insert(out.end(), p.begin() + static_cast<long>(i), p.end());
  out.insert(out.end(), q.begin() + static_cast<long>(j), q.end());
  return out;
}

// Balanced rounds of merges: 5 lists become 3, then 2, then 1. An odd last list passes to the next
// round unchanged, so each merge works on lists of similar length.
Poly sumPoly(const std::vector<Poly>& ps) {
  if (ps.empty()) return zeroPoly();
  std::vector<Poly> cur = ps;
  while (cur.size() > 1) {
    std::vector<Poly> next;
    next.reserve((cur.size() + 1) / 2);
    for (size_t i = 0; i < cur.size(); i += 2)
      next.push_back(i + 1 < cur.size() ? addPoly(cur[i], cur[i + 1]) : std::move(cur[i]));
    cur = std::move(next);
  }
  return std::move(cur.front());
}

// Each one-monomial list is sorted by itself, so the merge rounds sort p and combine equal vectors
// even when p was unsorted.
Poly normalizePoly(const Poly& p) {
  std::vector<Poly> singles;
  singles.reserve(p.size());
  for (const auto& m : p) singles.push_back({m});
  return sumPoly(singles);
}

// Adding the same vector to every exponent vector keeps their lexicographic order, so an ascending
// p gives an ascending result. A literal zero coefficient gives [] at once.
Poly mulMPoly(const Mono& m, const Poly& p) {
  if (isC(m.first, 0)) return zeroPoly();
  Poly out;
  out.reserve(p.size());
  for (const auto& [c, e] : p) out.emplace_back(expTimes(m.first, c), zipAdd(m.second, e));
  return out;
}

// Trace for (x+1)*(x+1), with p = [(1,[]),(1,[1])]: the parts are [(1,[]),(1,[1])] and
// [(1,[1]),(1,[2])]. Merging them gives [(1,[]),((1+1),[1]),(1,[2])].
Poly mulPoly(const Poly& p, const Poly& q) {
  std::vector<Poly> parts;
  parts.reserve(p.size());
  for (const auto& m : p) parts.push_back(mulMPoly(m, q));
  return sumPoly(parts);
}

Poly prodPoly(const std::vector<Poly>& ps) {
  // first * (second * (... * unit)), built from the back
  Poly acc = unitPoly();
  for (size_t i = ps.size(); i-- > 0;) acc = mulPoly(ps[i], acc);
  return acc;
}

// Square and multiply. For n=5: h=p^2, hh=p^4, and n is odd, so the result is p times p^4. The
// recursion is about log2 n deep, and n=1 squares the unit before multiplying by p.
Poly expPoly(const Poly& p, Int n) {
  if (n <= 0) return unitPoly();
  Poly h = expPoly(p, n / 2);
  Poly hh = mulPoly(h, h);
  return n % 2 != 0 ? mulPoly(p, hh) : hh;
}

// Each monomial c·x0^e0·x1^e1… becomes the product of c with qs[i]^ei. Exponent positions past
// qs.size() add no factor, and a negative exponent gives the unit through expPoly.
Poly substPoly(const Poly& p, const std::vector<Poly>& qs) {
  std::vector<Poly> terms;
  terms.reserve(p.size());
  for (const auto& [c, e] : p) {
    std::vector<Poly> factors{Poly{Mono{c, {}}}};
    size_t n = std::min(e.size(), qs.size());
    for (size_t i = 0; i < n; ++i) factors.push_back(expPoly(qs[i], e[i]));
    terms.push_back(prodPoly(factors));
  }
  return sumPoly(terms);
}

Poly simpPoly(const Poly& p) { return p; }

// A function-local static, built on the first call; C++11 makes that initialisation thread-safe.
// Every call returns a reference to the same vector.
const std::vector<Name>& formalVars() {
  static const std::vector<Name> names{"x", "y", "z", "u", "v", "w", "i", "j", "p",
                                       "q", "r", "s", "t", "e", "d", "a", "b", "c"};
  return names;
}

// The coefficient is always printed and the variables follow it directly. For example, (EC
// 2,[1,0,3]) with formalVars gives 2xz^3. With 18 names, index 20 prints as _2.
std::string showpoly_(const Poly& p, const std::vector<Name>& names) {
  if (p.empty()) return "0";
  std::string out;
  bool first = true;
  for (const auto& [c, e] : p) {
    if (!first) out += '+';
    first = false;
    out += showExp(c);
    for (size_t k = 0; k < e.size(); ++k) {
      if (e[k] == 0) continue;
      if (k < names.size()) {
        out += names[k];
      } else {
        out += '_';
        out += std::to_string(k - names.size());
      }
      if (e[k] != 1) {
        out += '^';
        out += std::to_string(e[k]);
      }
    }
  }
  return out;
}

// Normalising first shows each vector once. Reversing the ascending list puts the highest vector
// first, so x+1 prints as 1x+1.
std::string showpoly(const Poly& p) {
  Poly n = normalizePoly(p);
  std::reverse(n.begin(), n.end());
  return showpoly_(n, formalVars());
}

std::string par(const std::string& s) { return s.empty() ? "" : "(" + s + ")"; }

// ---------------------------------------------------------------------------
PolyTm mkPV(Name x) { return make<PolyTmNode>(PTV{std::move(x)}); }
PolyTm mkPC(Int n) { return make<PolyTmNode>(PTC{n}); }
PolyTm mkPK(Exp e) { return make<PolyTmNode>(PTK{std::move(e)}); }
PolyTm mkPAdd(PolyTm a, PolyTm b) { return make<PolyTmNode>(PTAdd{std::move(a), std::move(b)}); }
PolyTm mkPMul(PolyTm a, PolyTm b) { return make<PolyTmNode>(PTMul{std::move(a), std::move(b)}); }
PolyTm mkPPow(PolyTm a, Int k) { return make<PolyTmNode>(PTPow{std::move(a), k}); }

// Monomials are summed left-nested, ((m1 :+ m2) :+ m3), starting from a null sum. Each monomial is
// PK c times its nonzero powers, also left-nested, as ((PK c :* x) :* y :^ 2). Exponents at
// indices at or beyond names.size() are left out.
PolyTm toPolyTm(const Poly& p, const std::vector<Name>& names) {
  if (p.empty()) return mkPC(0);
  PolyTm sum;
  for (const auto& [c, e] : p) {
    PolyTm t = mkPK(c);
    for (size_t k = 0; k < names.size(); ++k) {
      int x = k < e.size() ? e[k] : 0;
      if (x == 0) continue;
      t = mkPMul(t, x == 1 ? mkPV(names[k]) : mkPPow(mkPV(names[k]), x));
    }
    sum = sum ? mkPAdd(sum, t) : t;
  }
  return sum;
}


// Every monomial built here carries a zero vector of full length, so all leaves have vectors of
// the same length. A one-monomial leaf is sorted, as addPoly and mulPoly require. A name found
// twice in names takes its first position.
Poly fromPolyTm(const std::vector<Name>& names, const PolyTm& t) {
  const Exps zeros(names.size(), 0);
  return std::visit(
      overloaded{
          [&](const PTV& n) -> Poly {
            auto it = std::find(names.begin(), names.end(), n.name);
            if (it == names.end()) {
              // The missing name is written as constructor text into the message, and the thrown
              // Error ends the conversion.
              std::string msg = "trustLookup: no ";
              ctorText(msg, 0, n.name);
              throw Error(msg + " in fromPolyTm");
            }
            Exps e = zeros;
            e[static_cast<size_t>(it - names.begin())] = 1;
            return {Mono{mkEC(1), e}};
          },
          [&](const PTC& n) -> Poly { return {Mono{mkEC(n.n), zeros}}; },
          [&](const PTK& n) -> Poly { return {Mono{n.e, zeros}}; },
          [&](const PTAdd& n) -> Poly { return addPoly(fromPolyTm(names, n.a), fromPolyTm(names, n.b)); },
          [&](const PTMul& n) -> Poly { return mulPoly(fromPolyTm(names, n.a), fromPolyTm(names, n.b)); },
          [&](const PTPow& n) -> Poly { return expPoly(fromPolyTm(names, n.a), n.k); },
      },
      t->v);
}

// The precedence is ignored because showExpTo already parenthesises every sum and product.
void ctorText(std::string& out, int /*prec*/, const Exp& e) { showExpTo(out, e); }

namespace {
// An integer field: decimal, a negative one in parentheses at precedence 7 or more.
void intText(std::string& out, int prec, Int n) {
  // A negative number is parenthesised only when it appears as an argument: PC -3 at precedence 11
  // gives PC (-3), and the exponent of :^ at precedence 10 gives (-3) as well.
  if (n < 0 && prec >= 7) {
    out += '(';
    out += std::to_string(n);
    out += ')';
  } else {
    out += std::to_string(n);
  }
}
}  // namespace

// Prefix forms are parenthesised at precedence 11 or more, and infix forms above 9. Both operands
// are written at precedence 10, so a nested infix gets parentheses: PAdd(PC 1, PMul(PC 2, PC 3))
// at 0 gives PC 1 :+ (PC 2 :* PC 3).
void ctorText(std::string& out, int prec, const PolyTm& t) {
  auto prefix = [&](const char* name, auto&& field) {
    if (prec >= 11) out += '(';
    out += name;
    out += ' ';
    field();
    if (prec >= 11) out += ')';
  };
  auto infix = [&](const PolyTm& a, const char* name, auto&& right) {
    if (prec > 9) out += '(';
    ctorText(out, 10, a);
    out += name;
    right();
    if (prec > 9) out += ')';
  };
  std::visit(
      overloaded{
          [&](const PTV& n) { prefix("PV", [&] { ctorText(out, 11, n.name); }); },
          [&](const PTC& n) { prefix("PC", [&] { intText(out, 11, n.n); }); },
          [&](const PTK& n) { prefix("PK", [&] { ctorText(out, 11, n.e); }); },
          [&](const PTAdd& n) { infix(n.a, " :+ ", [&] { ctorText(out, 10, n.b); }); },
          [&](const PTMul& n) { infix(n.a, " :* ", [&] { ctorText(out, 10, n.b); }); },
          [&](const PTPow& n) { infix(n.a, " :^ ", [&] { intText(out, 10, n.k); }); },
      },
      t->v);
}

}  // namespace drim
