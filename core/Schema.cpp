// Statuses, polarity, dependency graphs, status tables and the subterm
// relations of the General Schema.
#include "core/Schema.h"

namespace drim {

namespace {
[[noreturn]] void notYet(const char* f) { throw Error(std::string(f) + ": not built yet"); }
}  // namespace

// Each of the three statuses gives its own name; the final return "" is reached only by a value
// outside the enumerators, such as an integer cast to Status.
std::string showStatus(Status s) {
  switch (s) {
    case Status::LR: return "LR";
    case Status::RL: return "RL";
    case Status::Mul: return "Mul";
  }
  return "";
}

std::vector<TyPos> posPos(const Ty&) { notYet("posPos"); }
std::vector<TyPos> posNeg(const Ty&) { notYet("posNeg"); }
std::vector<TyPos> posTy(const Ty&, const Ty&) { notYet("posTy"); }
Tys mols(const Ty&) { notYet("mols"); }

std::vector<std::pair<Name, Name>> mk(const NRule&) { notYet("mk"); }
FunGraph mkFundep(const NRules&) { notYet("mkFundep"); }
std::vector<std::pair<Ty, Ty>> mktyd(const Decl&) { notYet("mktyd"); }
TyGraph mkTydep(const Sig&) { notYet("mkTydep"); }

// isLoop_ fills recorded as it searches; those names are passed back only with a true result, so a
// false result always carries an empty list.
std::pair<bool, std::vector<Name>> isLoop(const FunGraph& g) {
  std::vector<Name> recorded;
  if (isLoop_(g, recorded)) return {true, recorded};
  return {false, {}};
}
// Runs isLoop on a fixed graph built from the pairs a–b, b–c and c–d.
std::pair<bool, std::vector<Name>> tesloop() {
  return isLoop(FunGraph{{"a", {"b"}}, {"b", {"c"}}, {"c", {"d"}}});
}

// Every declaration of sig gets the same status st, in sig's order, and equal is stored as given.
StatusTable attach(Status st, const std::vector<Name>& equal, const Sig& sig) {
  StatusTable tb;
  tb.entries.reserve(sig.size());
  for (const auto& d : sig) tb.entries.push_back({d.name, {d.type, st}});
  tb.equal = equal;
  return tb;
}
// The reverse of attach for the entries: keeps names, types and order, and drops the statuses and
// the equal list.
Sig detach(const StatusTable& tb) {
  Sig sig;
  sig.reserve(tb.entries.size());
  for (const auto& e : tb.entries) sig.push_back(Decl{e.first, e.second.first});
  return sig;
}
// Linear scan, so with duplicate names the earliest entry wins; an absent symbol throws Error.
Ty getty(const StatusTable& tb, const Name& f) {
  for (const auto& e : tb.entries)
    if (e.first == f) return e.second.first;
  throw Error("no fun sym " + f + " in getty");
}
// Same scan as getty, returning the status instead of the type.
Status getStatus(const StatusTable& tb, const Name& f) {
  for (const auto& e : tb.entries)
    if (e.first == f) return e.second.second;
  throw Error("no fun sym " + f + " in getStatus");
}

bool ckab(const Tm&, const Tm&) { notYet("ckab"); }
Tms subtms(const Tm&) { notYet("subtms"); }
bool sup(const Tm&, const Tm&) { notYet("sup"); }
bool gtSt(const Sig&, const Sig&, const std::vector<Name>&, const Tm&, const Tm&) { notYet("gtSt"); }
bool gtstl(const Sig&, const Sig&, const std::vector<Name>&, const Tm&, const Tm&) { notYet("gtstl"); }
bool sup_(const std::vector<Name>&, const Tm&, const Tm&) { notYet("sup'"); }
bool csup(const Tm&, const Tm&) { notYet("csup"); }

}  // namespace drim
