#include "model/NameSupply.h"

#include <gtest/gtest.h>

namespace drim {
namespace {

NameSupply::Reserved names(std::unordered_set<std::string> s) {
  return std::make_shared<const std::unordered_set<std::string>>(std::move(s));
}

// A base with a counter value meets a reserved name exactly when the two
// spell it: x12 is x1 with 2 and x with 12; x05 is x0 with 5, never x with 5.
TEST(NameSupply, SuffixMeetsTheNamesSpelledByBaseAndValue) {
  NameSupply ns;
  EXPECT_FALSE(ns.suffixMeets({"x"}, 1));
  ns.setReserved(names({"x12", "x05", "y100", "7", "z"}));
  struct Case {
    std::string base;
    int v;
    bool meets;
  } cases[] = {{"x1", 2, true},  {"x", 12, true},  {"x", 2, false}, {"x0", 5, true},  {"x", 5, false},
               {"y10", 0, true}, {"y1", 0, false}, {"y", 0, false}, {"", 7, false},   {"z", 0, false}};
  for (const Case& c : cases) EXPECT_EQ(ns.suffixMeets({"w", c.base}, c.v), c.meets) << c.base << c.v;
}

TEST(NameSupply, ReservingRestoresTheNamesBefore) {
  NameSupply ns;
  ns.setReserved(names({"x1"}));
  {
    const ReserveNames guard(ns, names({"x2"}));
    EXPECT_FALSE(ns.suffixMeets({"x"}, 1));
    EXPECT_TRUE(ns.suffixMeets({"x"}, 2));
  }
  EXPECT_TRUE(ns.suffixMeets({"x"}, 1));
  EXPECT_FALSE(ns.suffixMeets({"x"}, 2));
}

}  // namespace
}  // namespace drim
