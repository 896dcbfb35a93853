// Polynomials of the termination prover: coefficient expressions, sorted
// monomial lists with their algebra and texts, and polynomial terms.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/Types.h"

namespace drim {

using Int = std::int64_t;  // machine-width constants of coefficients and terms

// ---------------------------------------------------------------------------
// Exp = EV name | Exp :+: Exp | Exp :*: Exp | EC int
struct ExpNode;
using Exp = Ref<ExpNode>;
struct ExpV { Name name; bool operator==(const ExpV&) const = default; };
struct ExpAdd { Exp a, b; bool operator==(const ExpAdd&) const = default; };  // a :+: b
struct ExpMul { Exp a, b; bool operator==(const ExpMul&) const = default; };  // a :*: b
struct ExpC { Int n; bool operator==(const ExpC&) const = default; };
struct ExpNode {
  std::variant<ExpV, ExpAdd, ExpMul, ExpC> v;
  bool operator==(const ExpNode&) const = default;
};
Exp mkEV(Name x);
Exp mkEAdd(Exp a, Exp b);  // a :+: b, not simplified
Exp mkEMul(Exp a, Exp b);  // a :*: b, not simplified
Exp mkEC(Int n);

Exp expPlus(const Exp& a, const Exp& b);   // a .+. b: drops an EC 0 side
Exp expTimes(const Exp& a, const Exp& b);  // a .*. b: EC 0 absorbs, EC 1 is neutral
std::string showExp(const Exp& e);         // "a0", "-3", "(a0+a1)", "(a0*a1)"

// ---------------------------------------------------------------------------
// Monomial = (coefficient, exponent vector); trailing zeros are optional.
using Exps = std::vector<int>;
using Mono = std::pair<Exp, Exps>;
// Poly = [Mono], kept ascending by exponent vector; [] is zero.
using Poly = std::vector<Mono>;

Poly zeroPoly();  // []
Poly unitPoly();  // [(EC 1, [])]
// Lexicographic order of exponent vectors, the shorter padded with zeros: <0, 0, >0.
int cmpExps(const Exps& a, const Exps& b);
Exps zipAdd(const Exps& a, const Exps& b);  // entrywise sum, the longer one's tail kept

Poly addPoly(const Poly& p, const Poly& q);        // merge of two ascending lists
Poly sumPoly(const std::vector<Poly>& ps);         // pairwise rounds of addPoly
Poly normalizePoly(const Poly& p);                 // sorted, equal vectors merged
Poly mulMPoly(const Mono& m, const Poly& p);       // monomial times p, in p's order
Poly mulPoly(const Poly& p, const Poly& q);        // sumPoly of mulMPoly per monomial of p
Poly prodPoly(const std::vector<Poly>& ps);        // unit for []; first times the rest
Poly expPoly(const Poly& p, Int n);                // n-th power; unit for n <= 0
Poly substPoly(const Poly& p, const std::vector<Poly>& qs);  // variable i replaced by qs[i]
Poly simpPoly(const Poly& p);                      // p itself

// The 18 variable names x, y, z, u, v, w, i, j, p, q, r, s, t, e, d, a, b, c.
const std::vector<Name>& formalVars();
// Monomials in list order joined by "+", "0" for []; names then "_0", "_1", ...
std::string showpoly_(const Poly& p, const std::vector<Name>& names);
std::string showpoly(const Poly& p);  // highest monomial first, names from formalVars
std::string par(const std::string& s);  // "(" s ")", or "" for ""

// ---------------------------------------------------------------------------
// PolyTm = PV name | PC int | PK Exp | PolyTm :+ PolyTm | PolyTm :* PolyTm | PolyTm :^ int
struct PolyTmNode;
using PolyTm = Ref<PolyTmNode>;
struct PTV { Name name; bool operator==(const PTV&) const = default; };
struct PTC { Int n; bool operator==(const PTC&) const = default; };
struct PTK { Exp e; bool operator==(const PTK&) const = default; };
struct PTAdd { PolyTm a, b; bool operator==(const PTAdd&) const = default; };  // a :+ b
struct PTMul { PolyTm a, b; bool operator==(const PTMul&) const = default; };  // a :* b
struct PTPow { PolyTm a; Int k; bool operator==(const PTPow&) const = default; };  // a :^ k
struct PolyTmNode {
  std::variant<PTV, PTC, PTK, PTAdd, PTMul, PTPow> v;
  bool operator==(const PolyTmNode&) const = default;
};
PolyTm mkPV(Name x);
PolyTm mkPC(Int n);
PolyTm mkPK(Exp e);
PolyTm mkPAdd(PolyTm a, PolyTm b);
PolyTm mkPMul(PolyTm a, PolyTm b);
PolyTm mkPPow(PolyTm a, Int k);

// Monomials summed left to right; variable i named names[i], those beyond names left out.
PolyTm toPolyTm(const Poly& p, const std::vector<Name>& names);
// Back to a polynomial over names; a PV outside names ends the run.
Poly fromPolyTm(const std::vector<Name>& names, const PolyTm& t);

// Constructor texts: an Exp as showExp; PV, PC, PK prefix; :+, :*, :^ infix at 9.
void ctorText(std::string& out, int prec, const Exp& e);
void ctorText(std::string& out, int prec, const PolyTm& t);

// The list without repeats, first occurrences kept in order.
template <class T>
std::vector<T> nub_(const std::vector<T>& xs) {
  std::set<T> seen;
  std::vector<T> out;
  for (const auto& x : xs)
    if (seen.insert(x).second) out.push_back(x);
  return out;
}

}  // namespace drim
