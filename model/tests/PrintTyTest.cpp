/*
 * Tests type printing (showTy, showTySeq, showDecl, showSig) and the reshaping of types: source
 * and target, normal forms, currying, and the replacement of labelled rules. The base type o is
 * shared by the cases, and the expected texts are exact strings.
 */
#include <gtest/gtest.h>

#include "model/PrintTy.h"
#include "tests/support/Build.h"
#include "tests/support/ErrorOf.h"

using namespace drim;
using namespace drim::test;

namespace {

Ty o = mkB("o");

}  // namespace

// An arrow is always parenthesised and a source with several types is given as a tuple. An empty
// source prints as "( -> o)", an unknown type prints as "?", and a constructor with no arguments
// prints as its bare name.
TEST(PrintTy, TypeTexts) {
  const std::vector<std::pair<Ty, std::string>> cases = {
      {o, "o"},
      {arr({o}, o), "(o -> o)"},
      {arr({o, o}, o), "((o,o) -> o)"},
      {arr({arr({o}, o)}, o), "((o -> o) -> o)"},
      {arr({}, o), "( -> o)"},
      {arr({o}, arr({o}, o)), "(o -> (o -> o))"},
      {mkTyCon("list", {}), "list"},
      {mkTyCon("pair", {b("a"), b("b")}), "pair(a,b)"},
      {mkTyCon("list", {arr({o}, o)}), "list((o -> o))"},
      {mkUnknown(), "?"},
      {arr({mkUnknown()}, mkUnknown()), "(? -> ?)"},
  };
  for (const auto& [t, text] : cases) EXPECT_EQ(showTy(t), text);
  EXPECT_EQ(showTySeq({}, "(", ","), "");
  EXPECT_EQ(showTySeq({o, arr({o}, o)}, "[", "; "), "[o; (o -> o)]");
}

// showDecl drops the parentheses of the outermost arrow and ends each line with a newline. showSig
// concatenates these lines and gives "" for an empty signature.
TEST(PrintTy, DeclarationsAndSignatures) {
  const std::vector<std::pair<Decl, std::string>> cases = {
      {{"f", arr({o}, o)}, "f : o -> o\n"},
      {{"f", arr({o, o}, o)}, "f : (o,o) -> o\n"},
      {{"f", arr({}, o)}, "f :  -> o\n"},
      {{"a", o}, "a : o\n"},
      {{"c", mkTyCon("pair", {o, o})}, "c : pair(o,o)\n"},
  };
  for (const auto& [d, text] : cases) EXPECT_EQ(showDecl(d), text);
  EXPECT_EQ(showSig({}), "");
  EXPECT_EQ(showSig({{"f", arr({o}, o)}, {"a", o}}), "f : o -> o\na : o\n");
}

// nfTy_ wraps a non-arrow in a nullary arrow at the top only, while nfTy does this for argument
// types too and gives the same type when applied twice. det falls back to its second type only
// when the first is unknown.
TEST(PrintTy, ShapesOfTypes) {
  Ty a = b("a"), bb = b("b"), c = b("c");
  EXPECT_EQ(src(arr({a, bb}, c)), (Tys{a, bb}));
  EXPECT_EQ(src(a), Tys{});
  EXPECT_EQ(tgt(arr({a}, c)), c);
  EXPECT_EQ(tgt(a), a);
  EXPECT_EQ(nfTy_(a), arr({}, a));
  EXPECT_EQ(nfTy_(mkUnknown()), arr({}, mkUnknown()));
  EXPECT_EQ(nfTy_(arr({a}, bb)), arr({a}, bb));
  Ty n = nfTy(arr({a}, bb));
  EXPECT_EQ(n, arr({arr({}, a)}, bb));
  EXPECT_EQ(nfTy(n), n);
  EXPECT_EQ(nfTy(a), arr({}, a));
  EXPECT_EQ(det(mkUnknown(), a), a);
  EXPECT_EQ(det(bb, a), bb);
  EXPECT_FALSE(arr({}, a) == a);
}

// curTy nests the arguments of the outer arrow one by one on the result side. It leaves argument
// types as they are and reaches into constructor arguments, and a nullary arrow becomes its
// target.
TEST(PrintTy, CurryingAndUncurrying) {
  Ty a = b("a"), bb = b("b"), c = b("c");
  Ty curried = arr({a}, arr({bb}, c));
  EXPECT_EQ(curTy(arr({a, bb}, c)), curried);
  EXPECT_EQ(curTy(arr({}, c)), c);
  EXPECT_EQ(curTy(a), a);
  EXPECT_EQ(curTy(mkUnknown()), mkUnknown());
  EXPECT_EQ(curTy(arr({arr({a, bb}, c)}, c)), arr({arr({a, bb}, c)}, c));  // arguments stay
  EXPECT_EQ(curTy(mkTyCon("k", {arr({a, bb}, c)})), mkTyCon("k", {curried}));
  EXPECT_EQ(uncur_src(curried), (Tys{a, bb}));
  EXPECT_EQ(uncur_src(a), Tys{});
  EXPECT_EQ(uncur_tgt(curried), c);
  EXPECT_EQ(uncurTy(curried), arr({a, bb}, c));
  EXPECT_EQ(uncurTy(a), arr({}, a));
  EXPECT_EQ(uncurTy(arr({curried}, c)), arr({curried}, c));
  EXPECT_EQ(uncurTy(mkTyCon("k", {a})), arr({}, mkTyCon("k", {a})));
  EXPECT_EQ(uncurSig({{"f", curried}, {"x", a}}), (Sig{{"f", arr({a, bb}, c)}, {"x", arr({}, a)}}));
  // An unknown type anywhere on the result chain makes uncurTy fail with this exact message.
  for (const Ty& t : {mkUnknown(), arr({a}, mkUnknown()), arr({a}, arr({bb}, mkUnknown()))}) {
    EXPECT_EQ(errorOf([&] { uncurTy(t); }), "illigal type in uncur_tgt where ?") << showTy(t);
  }
}

// replaceNRule replaces every rule with the label, so both rules labelled "1" change. An absent
// label leaves the list equal.
TEST(PrintTy, ReplaceLabelledRules) {
  NRules rs = {rule("1", c("a"), c("b")), rule("2", c("b"), c("c")), rule("1", c("c"), c("d"))};
  NRule n = rule("9", c("x"), c("y"));
  EXPECT_EQ(replaceNRule("3", n, rs), rs);
  EXPECT_EQ(replaceNRule("1", n, rs), (NRules{n, rs[1], n}));
}
