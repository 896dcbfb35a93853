// Small shared operations: collectors of symbols and variables, readers of
// file sections, application spines, list and adjacency-list helpers, the
// lambda-term text and the conversions between meta-terms and lambda-terms.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/Types.h"

namespace drim {

using Names = std::vector<Name>;

// Collectors, preorder left to right with repetitions; FLEX ends the run.
Names funsyms(const Tm& t);    // function symbols
Names freevars(const Tm& t);   // free object variables
Names boundvars(const Tm& t);  // binder names
Names freeMvars(const Tm& t);  // meta-variables, minus names bound above them
bool nameIn(const Name& y, const Tm& t);  // y is an object variable, binder or meta-variable of t
Names funsymsRule(const Rule& r);       // funsyms of lhs then rhs
Names funsymsNRule(const NRule& r);     // funsymsRule of the rule
Names funsymsNRules(const NRules& rs);  // concatenated
Names fvRule(const Rule& r);            // freeMvars of lhs then rhs
Names fvRules(const Rules& rs);         // fvRule concatenated, first occurrences only
Names fvRules(const NRules& rs);        // the same over labelled rules
Names boundvarsR(const RTm& t);         // bound names of a raw term, preorder

// The sections of a kind joined in file order; empty when there is none.
std::vector<RRule> getRULES(const RDecls& ds);
Sig getFUN(const RDecls& ds);
Sig getVAR(const RDecls& ds);
Names getVARS(const RDecls& ds);  // names of the VAR sections

// The entry's name, under three names.
inline const Name& sel_var(const Decl& d) { return d.name; }
inline const Name& sel_fun(const Decl& d) { return sel_var(d); }
inline const Name& funsym(const Decl& d) { return sel_var(d); }
// The entry's type, under two names.
inline const Ty& sel_ty(const Decl& d) { return d.type; }
inline const Ty& typeinfo(const Decl& d) { return sel_ty(d); }
// The entry names in order, under three names.
Names funsymsSig(const Sig& s);
inline Names funs(const Sig& s) { return funsymsSig(s); }
inline Names vars(const Sig& s) { return funsymsSig(s); }
Ty firstKnown(const Tys& ts);        // first type that is not Unknown, else Unknown
const Name& rootfun(const Tm& t);    // f of f :< ts; else kNotRooted
// The refusal of a left side that no function symbol heads.
inline constexpr const char* kNotRooted = "not possible in rootfun.";
// The number of a rule labelled "1", "2", ...; 0 for any other label.
size_t ruleNumber(const Name& label);

// Spines.
std::pair<Term, Terms> strip(const Term& t);  // head and arguments of an application chain
std::pair<Term, Terms> strip_(const Term& t, const Terms& more);  // with more appended
std::pair<Tm, Tms> stripTm(const Tm& t);      // through two-argument symbols: second args
std::pair<Tm, Tms> stripTm_(const Tm& t, const Tms& acc);  // starting with acc

// Lambda-term text.
std::string showTerm_(const Term& t);  // raw: "(f x y)", "(\x.f x)", "s :#: t", "End"
std::string showTerm(const Term& t);   // smartPar of the raw text
std::string showTmTRS(const Tm& t);    // showTerm of metaTOlterm
inline const std::string lmd_symbol = "";

// Conversions; metaTOlterm rejects FLEX, ltermTOmeta rejects End and an O head.
Term metaTOlterm(const Tm& t);
Tm ltermTOmeta(const Term& t);

// Adjacency list: (node, targets) pairs, at most one per node.
template <class A, class B>
using Adj = std::vector<std::pair<A, std::vector<B>>>;

// Puts the target in front of the source's entry and moves the entry to the front.
template <class A, class B>
Adj<A, B> add(const std::pair<A, B>& e, Adj<A, B> adj) {
  auto it = std::find_if(adj.begin(), adj.end(), [&](const auto& p) { return p.first == e.first; });
  if (it == adj.end()) {
    adj.insert(adj.begin(), {e.first, std::vector<B>{e.second}});
    return adj;
  }
  auto entry = std::move(*it);
  adj.erase(it);
  entry.second.insert(entry.second.begin(), e.second);
  adj.insert(adj.begin(), std::move(entry));
  return adj;
}

// Sources in order of first occurrence, targets in edge order without repeats:
// what folding add over the edges from the last one gives, built in one pass.
template <class A, class B>
Adj<A, B> toAdj(const std::vector<std::pair<A, B>>& edges) {
  Adj<A, B> adj;
  for (const auto& edge : edges) {
    const A& a = edge.first;
    const B& b = edge.second;
    auto it = std::find_if(adj.begin(), adj.end(), [&](const auto& p) { return p.first == a; });
    if (it == adj.end()) {
      adj.push_back({a, std::vector<B>{b}});
    } else if (std::find(it->second.begin(), it->second.end(), b) == it->second.end()) {
      it->second.push_back(b);
    }
  }
  return adj;
}

// The value inside; an absent value ends the run.
template <class T>
const T& unJust(const std::optional<T>& v) {
  DRIM_ASSERT(v.has_value(), "unJust: no value");
  return *v;
}

// Consecutive pieces of n elements, the last one shorter; [] for n <= 0.
template <class T>
std::vector<std::vector<T>> chunks(int n, const std::vector<T>& xs) {
  std::vector<std::vector<T>> out;
  if (n <= 0) return out;
  for (size_t i = 0; i < xs.size(); i += static_cast<size_t>(n))
    out.emplace_back(xs.begin() + i, xs.begin() + std::min(xs.size(), i + static_cast<size_t>(n)));
  return out;
}

// f on elements at equal places, as long as the shorter list.
template <class A, class B, class F>
auto map2(F&& f, const std::vector<A>& as, const std::vector<B>& bs) {
  std::vector<decltype(f(as.front(), bs.front()))> out;
  size_t n = std::min(as.size(), bs.size());
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(f(as[i], bs[i]));
  return out;
}

// n copies of v; a negative n gives the empty list.
template <class T>
std::vector<T> repeatn(int n, const T& v) {
  return n <= 0 ? std::vector<T>{} : std::vector<T>(static_cast<size_t>(n), v);
}

int asc(char c);  // the character code (0..255)

template <class T, class P>
bool andMap(P&& p, const std::vector<T>& xs) { return std::all_of(xs.begin(), xs.end(), p); }
template <class T, class P>
bool orMap(P&& p, const std::vector<T>& xs) { return std::any_of(xs.begin(), xs.end(), p); }

// xs # n: the n-th element counting from 1; an index outside the list ends the run.
template <class T>
const T& nth(const std::vector<T>& xs, long n) {
  DRIM_ASSERT(n >= 1 && static_cast<size_t>(n) <= xs.size(),
              "#: index " + std::to_string(n) + " outside a list of length " + std::to_string(xs.size()));
  return xs[static_cast<size_t>(n - 1)];
}

// Puts the elements of from at the end of to.
template <class T>
void append(std::vector<T>& to, const std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Whether x occurs in xs.
template <class T>
bool elem(const T& x, const std::vector<T>& xs) {
  return std::find(xs.begin(), xs.end(), x) != xs.end();
}

// Whether every element of xs occurs in ys.
template <class T>
bool subseteq(const std::vector<T>& xs, const std::vector<T>& ys) {
  return std::all_of(xs.begin(), xs.end(), [&](const T& x) { return elem(x, ys); });
}


std::vector<Name> funsTm(const Tm& t);                             // function symbols, preorder, repeats kept
std::vector<Name> funsRule(const NRule& r);                        // those of the left then the right side

// Lexicographic extension from the left; an exhausted list gives false.
template <class T, class Eq, class Gt>
bool lexext_(Eq eq, Gt gt, const std::vector<T>& xs, const std::vector<T>& ys) {
  for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    if (gt(xs[i], ys[i])) return true;
    if (!eq(xs[i], ys[i])) return false;
  }
  return false;
}

}  // namespace drim
