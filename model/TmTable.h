// A table that makes equal meta-terms one node: a large rule file repeats
// the same subterms in every rule, and one node each is all they need.
#pragma once

#include <cstddef>
#include <vector>

#include "model/Types.h"

namespace drim {

// TmTable = the nodes interned so far, at most one of each value, found by
// their shape hash (open addressing, linear probing). The table holds its
// nodes until it is dropped.
class TmTable {
 public:
  // The table's node equal to t; t's subterms are interned first, so that
  // equal subterms of different terms become one node too. Iterative: a deep
  // term costs no stack.
  Tm intern(const Tm& t);
  std::size_t size() const { return used_; }

 private:
  // The table's node equal to n, whose children are the table's nodes
  // already; n is added when there is none.
  Tm place(Tm n);
  // The table's node that is t itself, if t is one.
  bool holds(const Tm& t) const;
  void grow();
  std::vector<Tm> slots_;
  std::size_t used_ = 0;
};

}  // namespace drim
