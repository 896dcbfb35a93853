// What the lambda-term toolkit's walks share: the depth check, tables keyed by
// shared node, and rebuilders that keep a node whose children did not change.
#pragma once

#include <unordered_map>
#include <utility>

#include "model/Depth.h"
#include "model/Types.h"
#include "unify/Lambda.h"

namespace drim::walk {

inline void checkLevel(int d) {
  if (d > kMaxTermDepth) unifierTooDeep(kMaxTermDepth);
}

// A table keyed by node address holds the node too: a node made and dropped
// during the call could otherwise free an address that a later node reuses.
template <class V>
class NodeTable {
 public:
  const V* find(const Term& t) const {
    auto it = m_.find(t.get());
    return it == m_.end() ? nullptr : &it->second.second;
  }
  bool emplace(const Term& t, V v) { return m_.emplace(t.get(), std::make_pair(t, std::move(v))).second; }

 private:
  std::unordered_map<const TermNode*, std::pair<Term, V>> m_;
};

using NodeAnswers = NodeTable<bool>;
using NodeMemo = NodeTable<Term>;

class NodeSet {
 public:
  bool count(const Term& t) const { return met_.find(t) != nullptr; }
  bool insert(const Term& t) { return met_.emplace(t, true); }

 private:
  NodeTable<bool> met_;
};

inline Term reApp(const Term& orig, const TermApp& a, const Term& f, const Term& x) {
  if (f.get() == a.fun.get() && x.get() == a.arg.get()) return orig;
  return mkApp(f, x);
}
inline Term reLam(const Term& orig, const TermAbs& a, const Term& b) {
  if (b.get() == a.body.get()) return orig;
  return mkLam(a.x, b);
}

}  // namespace drim::walk
