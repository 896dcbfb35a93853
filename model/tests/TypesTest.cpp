/*
 * Replaces the global allocation operators so that a test can count allocations while values are
 * freed. The tests cover structural equality, equality and freeing of very deep values without
 * deep recursion, and swap on named rules. countingAllocations is switched on only around the
 * resets in FreeingAllocatesNothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "model/Types.h"

using namespace drim;

// Counts the allocations of this test program while a test asks for it.
namespace {
bool countingAllocations = false;
long allocations = 0;

void* take(std::size_t n) {
  if (countingAllocations) ++allocations;
  // malloc(0) may return null, so a size of 0 asks for one byte, and a null result then always
  // means no memory.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void give(void* p) { std::free(p); }
}  // namespace

// These replace the operators for the whole test binary, so the test framework's allocations go
// through take as well.
void* operator new(std::size_t n) { return take(n); }
void* operator new[](std::size_t n) { return take(n); }
void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
// The sized forms ignore the size, since free does not need it.
void operator delete(void* p, std::size_t) noexcept { give(p); }
void operator delete[](void* p, std::size_t) noexcept { give(p); }

// Equality is not modulo renaming of binders. A nullary arrow differs from its target, and a
// meta-variable differs from a function of the same name.
TEST(Types, EqualityIsStructural) {
  EXPECT_EQ(mkFun("f", {mkV("x")}), mkFun("f", {mkV("x")}));
  EXPECT_FALSE(mkAbs("x", mkV("x")) == mkAbs("y", mkV("y")));
  EXPECT_FALSE(mkArrow({}, mkB("a")) == mkB("a"));
  EXPECT_EQ(mkUnknown(), mkUnknown());
  EXPECT_FALSE(mkMeta("M", {}) == mkFun("M", {}));
}

namespace {

// Two copies of a chain of wrappers built apart, and one with another bottom.
template <class R, class Wrap>
void deepEquality(Wrap wrap, const R& bottom, const R& otherBottom) {
  auto chain = [&](const R& from) {
    R t = from;
    for (int i = 0; i < 100000; ++i) t = wrap(t);
    return t;
  };
  // a and b are built apart, so their equality must compare 100000 levels, and c differs only at
  // the bottom.
  const R a = chain(bottom), b = chain(bottom), c = chain(otherBottom);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == c);
  EXPECT_FALSE(c == a);
  EXPECT_TRUE(wrap(a) == wrap(a));  // the shared chain is not walked
  EXPECT_FALSE(wrap(a) == wrap(c));
}

}  // namespace

TEST(Types, EqualityOfVeryDeepValuesDoesNotRecurse) {
  const Tm x = mkV("x");
  const Term a = mkC("a");
  const Ty b = mkB("b");
  const RTm end = mkREnd();
  // The Tm wrapper goes through a meta-variable argument and an abstraction at each level, so the
  // chain alternates node kinds.
  deepEquality<Tm>([&](const Tm& t) { return mkMeta("M", {mkAbs("x", t), x}); }, x, mkV("y"));
  deepEquality<Term>([&](const Term& t) { return mkApp(t, a); }, mkW("M"), mkO("M"));
  deepEquality<Ty>([&](const Ty& t) { return mkArrow({b}, t); }, b, mkB("c"));
  deepEquality<RTm>([&](const RTm& t) { return mkRSeq(end, t); }, end, mkRID("c"));
}

// swap exchanges the sides and appends "r" to the label. Applying it twice restores the sides, but
// the label becomes "2rr".
TEST(Types, SwapReversesAndMarksTheLabel) {
  NRule r{"2", Rule{mkV("l"), mkV("r")}};
  EXPECT_EQ(swap(r), (NRule{"2r", Rule{mkV("r"), mkV("l")}}));
  EXPECT_EQ(swap(swap(r)), (NRule{"2rr", Rule{mkV("l"), mkV("r")}}));
}

TEST(Types, FreeingAVeryDeepTermDoesNotRecurse) {
  Tm t = mkV("x");
  Term l = mkO("x");
  RTm r = mkREnd();
  Ty ty = mkB("a");
  for (int i = 0; i < 200000; ++i) {
    t = mkFun("s", {t});
    l = mkApp(mkC("s"), l);
    r = mkRSeq(r, mkREnd());
    ty = mkArrow({ty}, mkB("a"));
  }
  // shared holds the chain, so resetting parent frees only the abstraction node.
  Tm shared = t;  // a shared subterm survives its parent
  Tm parent = mkAbs("y", t);
  parent = Tm();
  EXPECT_TRUE(std::holds_alternative<TmFun>(shared->v));
}

// A destructor may run when memory has run out: freeing takes no memory, for
// deep, wide and shared shapes of every node type.
TEST(Types, FreeingAllocatesNothing) {
  const Tm x = mkV("x");
  const Ty a = mkB("a");
  Tm t = x;
  Term l = mkO("x");
  RTm r = mkREnd();
  Ty ty = a;
  for (int i = 0; i < 20000; ++i) {
    const Tm wide = mkFun("g", {t, mkAbs("y", x), mkMeta("M", {x, mkV("z")})});
    // Every third step uses s(wide, wide), so one node is shared twice. The other steps put wide
    // into a flex pair.
    t = i % 3 ? mkFlex(wide, mkFun("h", {})) : mkFun("s", {wide, wide});  // shared twice
    l = i % 2 ? mkPair(mkApp(mkC("s"), l), mkEnd()) : mkLam("x", l);
    r = i % 2 ? mkRSeq(mkRApp(r, mkRV("v")), mkREnd()) : mkRLam({"x"}, r);
    ty = i % 2 ? mkArrow({ty, a}, mkTyCon("list", {a})) : mkTyCon("pair", {a, ty});
  }
  // The last step, 19999, leaves a flex pair, and kept is the previous level taken before counting
  // starts. Its height above 10000 shows that freeing stopped at the node still held.
  const Tm kept = std::get<TmFun>(std::get<TmFlex>(t->v).left->v).args[0];  // survives
  countingAllocations = true;
  t = Tm();
  l = Term();
  r = RTm();
  ty = Ty();
  countingAllocations = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(kept->height, 10000);
}
