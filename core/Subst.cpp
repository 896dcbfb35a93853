// Positions, renaming, substitution, alpha-equivalence and matching.
#include "core/Subst.h"

namespace drim {

namespace {
[[noreturn]] void notYet(const char* what) { throw Error(std::string(what) + ": not built yet"); }
[[noreturn]] void flexHasNoPositions() {
  throw Error("positions: a postponed flex-flex pair has no positions");
}

// Collects positions in preorder into one list, extending one shared path.
template <class Keep>
void walkPositions(const Tm& t, Position& path, std::vector<Position>& out, Keep keep) {
  std::visit(
      [&](const auto& n) {
        using N = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<N, TmFlex>) {
          flexHasNoPositions();
        } else {
          if (keep(n)) out.push_back(path);
          if constexpr (std::is_same_v<N, TmFun> || std::is_same_v<N, TmMeta>) {
            for (size_t i = 0; i < n.args.size(); ++i) {
              path.push_back(static_cast<int>(i + 1));
              walkPositions(n.args[i], path, out, keep);
              path.pop_back();
            }
          } else if constexpr (std::is_same_v<N, TmAbs>) {
            path.push_back(1);
            walkPositions(n.body, path, out, keep);
            path.pop_back();
          }
        }
      },
      t->v);
}

template <class Keep>
std::vector<Position> positions(const Tm& t, Keep keep) {
  std::vector<Position> out;
  Position path;
  walkPositions(t, path, out, keep);
  return out;
}
}  // namespace

std::vector<Position> pos(const Tm& t) {
  return positions(t, [](const auto&) { return true; });
}

std::vector<Position> nonVar_pos(const Tm& t) {
  return positions(t, [](const auto& n) {
    using N = std::decay_t<decltype(n)>;
    return std::is_same_v<N, TmFun> || std::is_same_v<N, TmAbs>;
  });
}

std::vector<Position> nonVar_nonBinder_pos(const Tm& t) {
  return positions(t, [](const auto& n) { return std::is_same_v<std::decay_t<decltype(n)>, TmFun>; });
}

PosOrder incl(const Position& p, const Position& q) {
  size_t i = 0;
  for (; i < p.size() && i < q.size(); ++i)
    if (p[i] != q[i]) return PosOrder::EQ;
  if (i == p.size() && i < q.size()) return PosOrder::LT;
  return PosOrder::GT;
}

std::vector<Name> domain(const MSubst& th) {
  std::vector<Name> out;
  for (const auto& [n, t] : th)
    if (n.empty() || n[0] != '%') out.push_back(n);
  return out;
}

Tms codomain(const MSubst& th) {
  Tms out;
  for (const auto& [n, t] : th)
    if (n.empty() || n[0] != '%') out.push_back(t);
  return out;
}

TmPairs getFlexpairs(const MSubst& th) {
  TmPairs out;
  for (const auto& [n, t] : th)
    if (!n.empty() && n[0] == '%')
      if (const auto* f = std::get_if<TmFlex>(&t->v)) out.emplace_back(f->left, f->right);
  return out;
}

Tm mrename(const Name&, const Name&, const Tm&) { notYet("mrename"); }
Tm msubstvar(const Tm&, const MSubst&) { notYet("msubstvar"); }
Tm msubst(const Tm&, const MSubst&) { notYet("msubst"); }
bool alphaEq(const Tm&, const Tm&) { notYet("alphaEq"); }
bool alpha(const Tm& s, const Tm& t) { return alphaEq(s, t); }
bool alphaWith(const std::vector<Name>&, const Tm&, const Tm&) { notYet("alphaWith"); }
MSubst matchTm(const Tm&, const Tm&) { notYet("matchTm"); }
MSubst matchB(const BinderCtxT&, const Tm&, const Tm&) { notYet("matchB"); }
std::string match(const Tm&, const Tm&) { notYet("match"); }

}  // namespace drim
