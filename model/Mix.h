// A 64-bit mixer for hash tables keyed by packed integers or addresses,
// whose low bits alone would cluster.
#pragma once

#include <cstdint>

namespace drim {

inline std::uint64_t mixBits(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

}  // namespace drim
