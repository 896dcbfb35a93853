// Renaming of one node for the generic walks.
#include "model/TmWalk.h"

namespace drim {

// If the name is already equal, the same node comes back. Otherwise a node of the same kind keeps
// its children. A postponed pair throws Error, since it has no name.
Tm renamed(const Tm& t, Name name) {
  return std::visit(
      overloaded{
          [&](const TmV& n) { return n.name == name ? t : mkV(std::move(name)); },
          [&](const TmFun& n) { return n.f == name ? t : mkFun(std::move(name), n.args); },
          [&](const TmMeta& n) { return n.m == name ? t : mkMeta(std::move(name), n.args); },
          [&](const TmAbs& n) { return n.x == name ? t : mkAbs(std::move(name), n.body); },
          [&](const TmFlex&) -> Tm { throw Error("renamed: a postponed flex-flex pair has no name"); },
      },
      t->v);
}

}  // namespace drim
