// Renaming apart, positions in terms, validity of unifiers, answer conjunction.
#include "core/Variants.h"

namespace drim {

namespace {
[[noreturn]] void notYet(const char* f) { throw Error(std::string(f) + ": not built yet"); }
}  // namespace

Name ren(const Name& x) {
  Name r = x;
  for (char& c : r)
    if (c == '\'') c = 'd';
  return r;
}

NRule variant(const NRule&, const std::string&, const std::string&) { notYet("variant"); }
Tm vari(const std::vector<Name>&, const Tm&, const std::string&, const std::string&) { notYet("vari"); }
NRules variantR(const NRules& rs, const std::string& a, const std::string& b) {
  NRules out;
  out.reserve(rs.size());
  for (const auto& r : rs) out.push_back(variant(r, a, b));
  return out;
}

Tm unvari(const Tm&, char) { notYet("unvari"); }
NRule unvariant(const NRule& r, char c) {
  return NRule{r.label, Rule{unvari(r.rule.lhs, c), unvari(r.rule.rhs, c)}};
}
NRules unvariantR(const NRules& rs, char c) {
  NRules out;
  out.reserve(rs.size());
  for (const auto& r : rs) out.push_back(unvariant(r, c));
  return out;
}
Name cut(const Name& s, char c) {
  DRIM_ASSERT(!s.empty(), "init_last: empty list");
  return s.back() == c ? s.substr(0, s.size() - 1) : s;
}

Tm sel(const Tm&, const Position&) { notYet("sel"); }
Tm replace(const Tm&, const Position&, const Tm&) { notYet("replace"); }
std::vector<Name> bvsUpto(const Position&, const Tm&) { notYet("bvsUpto"); }

bool valueNvRule(const Name& label) {
  const Name last2 = label.size() < 2 ? label : label.substr(label.size() - 2);
  return last2 == "-v" || last2 == "-p";
}
bool invalid(const MSubst&, const std::vector<Name>&) { notYet("invalid"); }
bool valid(const MSubst& th, const std::vector<Name>& labels) { return !invalid(th, labels); }
bool consistent(const MSubst&) { notYet("consistent"); }

Result resAnd(Result a, Result b) {
  if (a == Result::NO || b == Result::NO) return Result::NO;
  if (a == Result::MAYBE || b == Result::MAYBE) return Result::MAYBE;
  return Result::YES;
}

}  // namespace drim
