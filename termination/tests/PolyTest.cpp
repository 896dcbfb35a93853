/*
 * Checks the polynomial layer. Coefficients are symbolic expressions (Exp) over names and
 * integers. Polynomials are lists of monomials, each a coefficient paired with an exponent vector.
 * The tests cover the light simplifications done when building coefficients, the ordering of
 * exponent vectors and the merging of equal ones in sums, products and powers, substitution of
 * polynomials for variables, and the text forms. They also round-trip through PolyTm, the tree
 * form that SPoly later turns into solver terms.
 */
#include <gtest/gtest.h>

#include "model/CtorText.h"
#include "termination/Poly.h"

using namespace drim;

namespace {

Exp ev(const char* x) { return mkEV(x); }
Exp ec(Int n) { return mkEC(n); }
Mono mo(Exp c, Exps e) { return {std::move(c), std::move(e)}; }

}  // namespace

// Products drop a factor of 1 and collapse to 0 when either side is 0. Sums drop only a 0 operand;
// other constants, such as 2 + 3, are kept as written.
TEST(Exp, SimplifyingSumAndProduct) {
  Exp x = ev("a0");
  EXPECT_EQ(expTimes(ec(0), x), ec(0));
  EXPECT_EQ(expTimes(x, ec(0)), ec(0));
  EXPECT_EQ(expTimes(ec(0), ec(1)), ec(0));
  EXPECT_EQ(expTimes(ec(1), ec(1)), ec(1));
  EXPECT_EQ(expTimes(x, ec(1)), x);
  EXPECT_EQ(expTimes(ec(1), x), x);
  EXPECT_EQ(expTimes(x, ev("a1")), mkEMul(x, ev("a1")));
  EXPECT_EQ(expPlus(x, ec(0)), x);
  EXPECT_EQ(expPlus(ec(0), x), x);
  // constants are not folded
  EXPECT_EQ(expPlus(ec(2), ec(3)), mkEAdd(ec(2), ec(3)));
}

TEST(Exp, Text) {
  EXPECT_EQ(showExp(ev("a7")), "a7");
  EXPECT_EQ(showExp(ec(-3)), "-3");
  EXPECT_EQ(showExp(mkEAdd(ev("a0"), mkEMul(ev("a1"), ec(2)))), "(a0+(a1*2))");
}

// Vectors are compared after padding the shorter one with zeros, entry by entry from the first. So
// {0,1} is below {1}, and {1,0,1} is above {1}. zipAdd pads in the same way.
TEST(Poly, OrderOfExponentVectors) {
  EXPECT_EQ(cmpExps({1}, {1, 0}), 0);
  EXPECT_EQ(cmpExps({}, {0, 0, 0}), 0);
  EXPECT_LT(cmpExps({0, 1}, {1}), 0);
  EXPECT_GT(cmpExps({1, 0, 1}, {1}), 0);
  EXPECT_EQ(zipAdd({1, 2}, {3}), (Exps{4, 2}));
  EXPECT_EQ(zipAdd({}, {0, 5}), (Exps{0, 5}));
}

// Equal vectors merge into one monomial whose coefficient is the sum. The result keeps the first
// polynomial's vector.
TEST(Poly, SumMergesEqualVectors) {
  Poly s = addPoly({mo(ev("a0"), {1})}, {mo(ev("a1"), {1, 0})});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].first, mkEAdd(ev("a0"), ev("a1")));
  EXPECT_EQ(s[0].second, (Exps{1}));  // the first polynomial's vector
  EXPECT_EQ(showpoly(s), "(a0+a1)x");
  // ascending merge of interleaved lists
  Poly p{mo(ev("a"), {}), mo(ev("c"), {0, 1})};
  Poly q{mo(ev("b"), {0, 0, 1}), mo(ev("d"), {1})};
  Poly r = addPoly(p, q);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(showpoly_(r, formalVars()), "a+bz+cy+dx");
  EXPECT_EQ(addPoly({}, q), q);
  EXPECT_EQ(addPoly(p, {}), p);
}

// sumPoly adds neighbours pairwise and repeats this level by level. With five inputs the fifth
// joins last, as the bracketing of the coefficient shows.
TEST(Poly, SumOfListsPairwise) {
  EXPECT_EQ(sumPoly({}), zeroPoly());
  Poly odd{mo(ev("b"), {1}), mo(ev("a"), {})};  // unsorted, returned unchanged
  EXPECT_EQ(sumPoly({odd}), odd);
  // ((p1+p2)+(p3+p4))+p5: the merged coefficient shows the pairing
  std::vector<Poly> ps;
  for (const char* n : {"a1", "a2", "a3", "a4", "a5"}) ps.push_back({mo(ev(n), {1})});
  Poly s = sumPoly(ps);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(showExp(s[0].first), "(((a1+a2)+(a3+a4))+a5)");
}

// normalizePoly sorts monomials ascending and merges equal vectors. showpoly prints the normalised
// form from the highest vector down, while showpoly_ prints in the order given.
TEST(Poly, NormalizeSortsAndMerges) {
  Poly p{mo(ev("a0"), {1, 0}), mo(ev("a1"), {0, 1}), mo(ev("a2"), {}), mo(ev("a3"), {0, 1})};
  Poly n = normalizePoly(p);
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(showpoly_(n, formalVars()), "a2+(a1+a3)y+a0x");
  EXPECT_EQ(showpoly(p), "a0x+(a1+a3)y+a2");
  // zero coefficients stay
  EXPECT_EQ(showpoly({mo(ec(0), {1}), mo(ec(0), {})}), "0x+0");
}

// A zero monomial gives the zero polynomial, and the unit monomial returns p unchanged. expPoly
// gives the unit polynomial for any exponent of 0 or below. Its coefficients for exponent 2 match
// mulPoly(p, p) exactly, as unsimplified expressions.
TEST(Poly, Products) {
  Poly p{mo(ev("a1"), {}), mo(ev("a0"), {1})};
  EXPECT_EQ(mulMPoly(mo(ec(0), {1}), p), zeroPoly());
  EXPECT_EQ(mulMPoly(mo(ec(1), {}), p), p);
  Poly m = mulMPoly(mo(ev("b"), {0, 1}), p);
  EXPECT_EQ(showpoly_(m, formalVars()), "(b*a1)y+(b*a0)xy");
  // (a1 + a0x)^2
  Poly sq = mulPoly(p, p);
  EXPECT_EQ(showpoly(sq), "(a0*a0)x^2+((a1*a0)+(a0*a1))x+(a1*a1)");
  EXPECT_EQ(expPoly(p, 2), sq);
  EXPECT_EQ(showpoly(expPoly(p, 3)),
            "(a0*(a0*a0))x^3+((a1*(a0*a0))+(a0*((a1*a0)+(a0*a1))))x^2+"
            "((a1*((a1*a0)+(a0*a1)))+(a0*(a1*a1)))x+(a1*(a1*a1))");
  EXPECT_EQ(expPoly(p, 0), unitPoly());
  EXPECT_EQ(expPoly(p, -1), unitPoly());
  EXPECT_EQ(prodPoly({}), unitPoly());
  EXPECT_EQ(mulPoly({}, p), zeroPoly());
  EXPECT_EQ(simpPoly(p), p);
}

// Variable i is replaced by qs[i], and each monomial's coefficient multiplies the product of the
// powers it selects.
TEST(Poly, Substitution) {
  // a0x + a1y + a2 with x := 2z, y := b
  Poly p{mo(ev("a0"), {1, 0}), mo(ev("a1"), {0, 1}), mo(ev("a2"), {})};
  Poly s = substPoly(p, {{mo(ec(2), {0, 0, 1})}, {mo(ev("b"), {})}});
  EXPECT_EQ(showpoly(s), "(a0*2)z+((a1*b)+a2)");
  // variables beyond qs and entries of qs beyond the vector are ignored
  Poly t = substPoly({mo(ev("a0"), {1, 1})}, {{mo(ec(3), {})}});
  EXPECT_EQ(showpoly(t), "(a0*3)");
  EXPECT_EQ(showpoly(substPoly({mo(ev("a0"), {})}, {{mo(ec(3), {1})}})), "a0");
}

// When the names run out, a position past the list is printed as _k, where k counts from the end
// of the list. So with only x given, positions 1 and 2 print as _0 and _1.
TEST(Poly, Texts) {
  EXPECT_EQ(showpoly({}), "0");
  EXPECT_EQ(showpoly({mo(ec(3), {})}), "3");
  EXPECT_EQ(showpoly_({mo(ev("a0"), {1, 0, 2})}, {"x", "y", "z"}), "a0xz^2");
  EXPECT_EQ(showpoly(addPoly({mo(ev("a0"), {1})}, {mo(ev("a1"), {})})), "a0x+a1");
  // names run out: _0, _1, ...
  EXPECT_EQ(showpoly_({mo(ev("a0"), {1, 3, 1})}, {"x"}), "a0x_0^3_1");
  EXPECT_EQ(formalVars().size(), 18u);
  EXPECT_EQ(formalVars()[15], "a");
  EXPECT_EQ(par(""), "");
  EXPECT_EQ(par("x,y"), "(x,y)");
}

// toPolyTm writes each monomial as a PK coefficient times powers of named variables, leaving out
// zero exponents and factors with no name. fromPolyTm reads a tree back; a variable missing from
// the names raises Error.
TEST(PolyTm, ToAndFrom) {
  Poly p{mo(ev("a1"), {0}), mo(ev("a0"), {1})};
  PolyTm t = toPolyTm(p, {"x"});
  EXPECT_EQ(t, mkPAdd(mkPK(ev("a1")), mkPMul(mkPK(ev("a0")), mkPV("x"))));
  EXPECT_EQ(ctorText(t), "PK a1 :+ (PK a0 :* PV \"x\")");
  Poly back = fromPolyTm({"x"}, t);
  EXPECT_EQ(normalizePoly(back), normalizePoly(p));
  EXPECT_EQ(toPolyTm({}, {"x"}), mkPC(0));
  EXPECT_EQ(toPolyTm(p, {"x"}), t);
  // powers, padding, and factors beyond the names left out
  PolyTm u = toPolyTm({mo(ev("a0"), {2}), mo(ec(1), {0, 1, 1})}, {"x", "y"});
  EXPECT_EQ(ctorText(u), "(PK a0 :* (PV \"x\" :^ 2)) :+ (PK 1 :* PV \"y\")");
  EXPECT_EQ(showpoly(fromPolyTm({"x", "y"}, u)), "a0x^2+1y");
  EXPECT_EQ(showpoly(fromPolyTm({"x"}, mkPPow(mkPAdd(mkPV("x"), mkPC(1)), 2))),
            "1x^2+(1+1)x+1");
  EXPECT_EQ(ctorText(mkPMul(mkPC(-2), mkPAdd(mkPV("x"), mkPPow(mkPC(3), -1)))),
            "PC (-2) :* (PV \"x\" :+ (PC 3 :^ (-1)))");
  EXPECT_EQ(ctorText(mkPK(mkEAdd(ev("a0"), ev("a1")))), "PK (a0+a1)");
  EXPECT_THROW(fromPolyTm({"x"}, mkPV("y")), Error);
}

TEST(Nub, FirstOccurrencesKept) {
  EXPECT_EQ(nub_(std::vector<std::string>{"x", "y", "x", "z"}),
            (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(nub_(std::vector<int>{}), std::vector<int>{});
}
