// Directory converters and scans, rule searches and small interactive
// utilities (shell programs, substitutions that hold a failure).
#pragma once

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "io/Loaders.h"
#include "model/Cells.h"
#include "model/NameSupply.h"
#include "model/Types.h"

namespace drim {

// (name without extension, test of the toDRIM rules and sigDRIM signature) per ".trs" entry.
template <class F>
auto dotrsdir(F&& test, const std::string& dir)
    -> std::vector<std::pair<std::string, decltype(test(std::declval<const NRules&>(), std::declval<const Sig&>()))>> {
  std::vector<std::pair<std::string, decltype(test(std::declval<const NRules&>(), std::declval<const Sig&>()))>> out;
  for (const auto& e : entriesWithExt(dir, ".trs")) {
    auto [rules, sig] = loadTRSasDRIM(threadNames(), dir + "/" + e);
    out.emplace_back(dropExtension(e), test(rules, sig));
  }
  return out;
}

void ld_wr(const std::string& in, const std::string& out, const std::string& name);   // ".ptrs" file to OUT/BASE.trs
void ld_wr_(const std::string& in, const std::string& out, const std::string& name);  // the same through xmlToPtrs
void ptrs2xtrsDir(const std::string& in, const std::string& out);  // ld_wr of every ".ptrs" entry
void xml2xtrsDir(const std::string& in, const std::string& out);   // ld_wr_ of every ".xml" entry

// Labels of rules whose left side matches a proper, non-variable subterm of their right side, once per subterm.
std::vector<Name> lhsMatRhs(const NRules& rs);
// The same search on an XML problem: (label, left side, subterm, match) texts in the thread's log mode.
std::vector<std::tuple<Name, std::string, std::string, std::string>> my(const std::string& path);

// (key, first value, second value) where the keys agree and the values differ,
// walking both lists in step up to the first differing keys.
template <class K, class V>
std::vector<std::tuple<K, V, V>> diff(const std::vector<std::pair<K, V>>& as, const std::vector<std::pair<K, V>>& bs) {
  std::vector<std::tuple<K, V, V>> out;
  for (size_t i = 0; i < as.size() && i < bs.size(); ++i) {
    if (!(as[i].first == bs[i].first)) break;
    if (!(as[i].second == bs[i].second)) out.emplace_back(as[i].first, as[i].second, bs[i].second);
  }
  return out;
}

// The substitution's text (showSubst) of unifyTm and matchTm, over the
// thread's name supply and in its log mode.
std::string unify(const Tm& s, const Tm& t);
std::string match(const Tm& p, const Tm& t);

bool hasFail(const MSubst& s);  // an entry named "FAIL"
bool hasFail(const LSubst& s);  // the same over lambda-terms
bool noFail(const MSubst& s);   // no entry named "FAIL"
bool noFail(const LSubst& s);   // the same over lambda-terms

Tm abs(const std::vector<Name>& xs, const Tm& t);  // x1.x2. ... t, the first name outermost
Name xxNewVar(NameSupply& ns, const Name& x);      // x followed by the next counter value
Name xxNewVar(const Name& x);                      // the same over the thread's name supply

// WANDA on a file with the default time-out, its answer on standard output.
void wandatrs(const std::string& file, const std::string& param, const std::string& suffix);

// Outside programs started with argument lists; their status is ignored.
void ls();                         // ls
void pwd();                        // pwd
void cat(const std::string& path); // cat PATH
void lss(const std::string& path); // ls PATH

}  // namespace drim
