// Masks, parametric polynomials of the symbols and interpretation of meta-terms.
#include "termination/Interp.h"

#include <algorithm>

#include "model/Depth.h"
#include "model/Overloaded.h"
#include "model/Print.h"
#include "model/PrintTy.h"
#include "model/Typing.h"

namespace drim {

Name xxNewCoff(NameSupply& ns, const std::string& prefix) { return prefix + std::to_string(ns.draw() - 1); }

std::vector<Exps> mkVars_(int n, const std::vector<int>& masked) {
  std::vector<Exps> out;
  // A negative n is clamped to 0, so the vectors are empty instead of being built from a wrapped
  // size.
  const size_t len = n > 0 ? static_cast<size_t>(n) : 0;
  // Index n belongs to the first entry of the vector, index 1 to the last.
  for (int idx = n; idx >= 1; --idx) {
    // For n=3 and masked {3}: idx 3 is skipped, idx 2 gives [0,1,0] and idx 1 gives [0,0,1]. The
    // constant's [0,0,0] then follows.
    if (std::find(masked.begin(), masked.end(), idx) != masked.end()) continue;
    Exps e(len, 0);
    e[static_cast<size_t>(n - idx)] = 1;
    out.push_back(std::move(e));
  }
  // The constant's vector is always added last, even if every index is masked.
  out.emplace_back(len, 0);
  return out;
}

std::vector<int> correct(int n, const std::vector<int>& ks) {
  std::vector<std::pair<int, int>> table;
  // Argument position k maps to index n-k+1, whose exponent slot in mkVars_ is n-idx = k-1. So
  // masking position k removes the variable at slot k-1. For n=3: 1→3, 2→2, 3→1.
  for (int k = 1; k <= n; ++k) table.emplace_back(k, n - k + 1);
  std::vector<int> out;
  out.reserve(ks.size());
  for (int k : ks) out.push_back(trustLookup(k, table, "correct"));
  return out;
}

std::pair<Poly, Names> mkPoly(NameSupply& ns, const Name& /*f*/, int n, const std::vector<int>& masked) {
  Names names;
  // All n+1 names are drawn even when positions are masked.
  for (int i = 0; i <= n; ++i) names.push_back(xxNewCoff(ns, "a"));
  std::vector<Exps> vecs = mkVars_(n, correct(n, masked));
  Poly p;
  // Masked positions leave the last names without a monomial.
  for (size_t i = 0; i < std::min(names.size(), vecs.size()); ++i)
    p.emplace_back(mkEV(names[i]), std::move(vecs[i]));
  return {std::move(p), std::move(names)};
}

namespace {
void maskTo(Masks& out, const std::optional<std::pair<Name, int>>& ctx, const Tm& t, int depth) {
  checkDepth(depth);
  std::visit(
      overloaded{
          [](const TmV&) {},
          [&](const TmFun& n) {
            // Only the direct child of a function slot carries that slot as its context.
            for (size_t i = 0; i < n.args.size(); ++i)
              maskTo(out, std::make_pair(n.f, static_cast<int>(i + 1)), n.args[i], depth + 1);
          },
          [&](const TmAbs& n) {
            // An abstraction in a slot marks that slot. Its body is walked with no context, so
            // nested function slots inside still mark themselves. In beta's left side this yields
            // (lam,1) only.
            if (ctx) out.push_back(*ctx);
            maskTo(out, std::nullopt, n.body, depth + 1);
          },
          [&](const TmMeta& n) {
            // A meta-variable marks its slot only when it has arguments. A bare N marks nothing.
            if (ctx && !n.args.empty()) out.push_back(*ctx);
            for (const auto& a : n.args) maskTo(out, std::nullopt, a, depth + 1);
          },
          [&](const TmFlex&) { throw Error("mask: a postponed flex-flex pair has no masks"); },
      },
      t->v);
}
}  // namespace

Masks mask(const std::optional<std::pair<Name, int>>& ctx, const Tm& t) {
  Masks out;
  maskTo(out, ctx, t, 0);
  return out;
}

Masks cm(const NRule& r) {
  Masks out;
  // Left then right, with duplicates kept. toAdj later groups them per symbol.
  maskTo(out, std::nullopt, r.rule.lhs, 0);
  maskTo(out, std::nullopt, r.rule.rhs, 0);
  return out;
}

GroupedMasks computeMasks(const NRules& rs) {
  Masks all;
  for (const auto& r : rs) {
    Masks m = cm(r);
    all.insert(all.end(), m.begin(), m.end());
  }
  return toAdj(all);
}

GroupedMasks maskArgs(const Tm& t) { return toAdj(mask(std::nullopt, t)); }

Model filModel(NameSupply& ns, const Sig& sig, const GroupedMasks& masks) {
  // The static empty list keeps the reference m valid for symbols with no masks.
  static const std::vector<int> none;
  Model out;
  out.reserve(sig.size());
  for (const auto& d : sig) {
    auto it = std::find_if(masks.begin(), masks.end(), [&](const auto& e) { return e.first == d.name; });
    const std::vector<int>& m = it == masks.end() ? none : it->second;
    // n is the number of argument types of the declared type, which is not necessarily the arity.
    out.emplace_back(d.name, mkPoly(ns, d.name, static_cast<int>(src(d.type).size()), m));
  }
  return out;
}

SelModel selModel(const Model& m) {
  SelModel out;
  out.reserve(m.size());
  for (const auto& [f, pn] : m) out.emplace_back(f, pn.first);
  return out;
}

Names coffs(const Model& m) {
  Names out;
  for (const auto& e : m) out.insert(out.end(), e.second.second.begin(), e.second.second.end());
  return out;
}

std::string showModel(const Sig& sig, const SelModel& m) {
  std::string out;
  const auto& fv = formalVars();
  for (size_t i = 0; i < m.size(); ++i) {
    if (i) out += ", ";
    const auto& [f, p] = m[i];
    // The arity is clamped to between 0 and the number of formal variables available.
    size_t k = std::min(static_cast<size_t>(std::max(arity(f, sig), 0)), fv.size());
    std::string args;
    for (size_t j = 0; j < k; ++j) {
      if (j) args += ',';
      args += fv[j];
    }
    out += f + par(args) + "=" + showpoly(p);
  }
  return out;
}

namespace {
Poly interpTo(const std::map<Name, int>& idx, size_t n, const std::map<Name, Poly>& model,
              const Tm& t, int depth) {
  checkDepth(depth);
  auto variable = [&](const Name& x) -> Poly {
    auto it = idx.find(x);
    // A name outside names contributes the zero polynomial.
    if (it == idx.end()) return zeroPoly();
    Exps e(n, 0);
    // Each variable is a unit monomial with exponent 1 at its own slot.
    e[static_cast<size_t>(it->second)] = 1;
    return {Mono{mkEC(1), std::move(e)}};
  };
  return std::visit(
      overloaded{
          [&](const TmV& v) -> Poly { return variable(v.name); },
          [&](const TmMeta& v) -> Poly { return variable(v.m); },
          [&](const TmAbs& v) -> Poly { return interpTo(idx, n, model, v.body, depth + 1); },
          [&](const TmFun& v) -> Poly {
            auto it = model.find(v.f);
            if (it == model.end()) return zeroPoly();
            std::vector<Poly> args;
            args.reserve(v.args.size());
            for (const auto& a : v.args) args.push_back(interpTo(idx, n, model, a, depth + 1));
            // The symbol's polynomial has its variables replaced by the argument polynomials. A
            // symbol missing from the model gives zero.
            return substPoly(it->second, args);
          },
          // Standard error carries no colours.
          [&](const TmFlex&) -> Poly { throw Error("'inte' cannot interpret " + showTm(LogMode::Plain, t)); },
      },
      t->v);
}
}  // namespace

std::pair<Poly, std::map<Name, int>> interpPoly(const Names& names,
                                                const std::map<Name, Poly>& model, const Tm& t) {
  std::map<Name, int> idx;
  // The index of each name is its exponent slot, in vectors of length names.size().
  for (size_t i = 0; i < names.size(); ++i) idx.emplace(names[i], static_cast<int>(i));  // first wins
  Poly p = interpTo(idx, names.size(), model, t, 0);
  return {std::move(p), std::move(idx)};
}

namespace {
std::map<Name, Poly> modelMap(const SelModel& model) {
  std::map<Name, Poly> m;
  for (const auto& [f, p] : model) m[f] = p;  // a repeated symbol keeps its last entry
  return m;
}
}  // namespace

Poly interp(const Names& names, const SelModel& model, const Tm& t) {
  return normalizePoly(interpPoly(names, modelMap(model), t).first);
}

std::pair<Poly, std::pair<Poly, std::map<Name, int>>> interp_(const Names& names,
                                                              const SelModel& model, const Tm& t) {
  // Returns the normalised polynomial together with the raw polynomial and the name-to-index map.
  auto raw = interpPoly(names, modelMap(model), t);
  Poly n = normalizePoly(raw.first);
  return {std::move(n), std::move(raw)};
}

}  // namespace drim
