// The program's allocator. Terms, names and index entries are many small
// blocks made and dropped in bursts; the C library's allocator spends a
// fifth of a large run on them. Blocks of up to 256 bytes come from free
// lists per size class and thread, cut from 64 KiB slabs of aligned 4 MiB
// regions; a freed block stays with its class. Anything larger, and every
// block once no region can be mapped (a limit of address space), comes from
// malloc. Sanitizer builds leave this file out, so that they see every block.
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 16;
constexpr std::size_t kMaxSmall = kGrain * kClasses;
constexpr int kRegionShift = 22;
constexpr std::size_t kRegionBytes = std::size_t(1) << kRegionShift;
constexpr int kSlabShift = 16;
constexpr std::size_t kSlabBytes = std::size_t(1) << kSlabShift;
constexpr std::size_t kSlabsPerRegion = kRegionBytes / kSlabBytes;
// The region's first bytes say each slab's size class (its first slab is
// shorter by them).
constexpr std::size_t kHeaderBytes = kSlabsPerRegion;
// One bit per possible region of a 47-bit address space: whether it is ours.
constexpr std::size_t kRegionWords = (std::size_t(1) << (47 - kRegionShift)) / 64;

std::atomic<std::uint64_t> ours[kRegionWords];

inline bool inPool(std::uintptr_t a) {
  const std::uintptr_t r = a >> kRegionShift;
  return r / 64 < kRegionWords && (ours[r / 64].load(std::memory_order_relaxed) >> (r % 64) & 1);
}

inline unsigned char* regionOf(std::uintptr_t a) {
  return reinterpret_cast<unsigned char*>(a & ~(kRegionBytes - 1));
}

// Slabs are handed out to threads from the current region under a lock.
struct Regions {
  std::mutex lock;
  unsigned char* current = nullptr;
  std::size_t nextSlab = kSlabsPerRegion;
  bool failed = false;
};

constinit Regions regions;

unsigned char* mapRegion() {
  void* m = mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  const auto a = reinterpret_cast<std::uintptr_t>(m);
  const std::uintptr_t start = (a + kRegionBytes - 1) & ~(kRegionBytes - 1);
  if (start > a) munmap(m, start - a);
  if (const std::uintptr_t end = a + 2 * kRegionBytes; end > start + kRegionBytes)
    munmap(reinterpret_cast<void*>(start + kRegionBytes), end - start - kRegionBytes);
  const std::uintptr_t r = start >> kRegionShift;
  if (r / 64 >= kRegionWords) {
    munmap(reinterpret_cast<void*>(start), kRegionBytes);
    return nullptr;
  }
  ours[r / 64].fetch_or(std::uint64_t(1) << (r % 64), std::memory_order_relaxed);
  return reinterpret_cast<unsigned char*>(start);
}

// A slab for size class c: its first and past-last bytes, or none.
bool takeSlab(unsigned c, unsigned char*& begin, unsigned char*& end) {
  Regions& rs = regions;
  std::lock_guard<std::mutex> hold(rs.lock);
  if (rs.nextSlab == kSlabsPerRegion) {
    if (rs.failed) return false;
    unsigned char* fresh = mapRegion();
    if (!fresh) {
      rs.failed = true;
      return false;
    }
    rs.current = fresh;
    rs.nextSlab = 0;
  }
  const std::size_t s = rs.nextSlab++;
  rs.current[s] = static_cast<unsigned char>(c);
  begin = rs.current + (s == 0 ? kHeaderBytes : s * kSlabBytes);
  end = rs.current + (s + 1) * kSlabBytes;
  return true;
}

struct Cache {
  void* free[kClasses];
  unsigned char* next[kClasses];
  unsigned char* end[kClasses];
};

constinit thread_local Cache cache{};

// The first free block of size class c, or none.
inline void* pop(unsigned c) {
  void* p = cache.free[c];
  if (p) cache.free[c] = *static_cast<void**>(p);
  return p;
}

// Past the free lists: a fresh block from the class's slab, or malloc.
[[gnu::noinline]] void* carve(std::size_t n) noexcept {
  if (n == 0) n = 1;
  if (n > kMaxSmall) return std::malloc(n);
  const unsigned c = static_cast<unsigned>((n - 1) / kGrain);
  if (void* p = pop(c)) return p;
  Cache& k = cache;
  const std::size_t size = (c + 1) * kGrain;
  if (static_cast<std::size_t>(k.end[c] - k.next[c]) < size && !takeSlab(c, k.next[c], k.end[c]))
    return std::malloc(n);
  void* p = k.next[c];
  k.next[c] += size;
  return p;
}

inline void* allocate(std::size_t n) noexcept {
  if (n - 1 < kMaxSmall)
    if (void* p = pop(static_cast<unsigned>((n - 1) / kGrain))) return p;
  return carve(n);
}

inline void release(void* p) noexcept {
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  if (!inPool(a)) {
    std::free(p);
    return;
  }
  const unsigned c = regionOf(a)[(a & (kRegionBytes - 1)) >> kSlabShift];
  *static_cast<void**>(p) = cache.free[c];
  cache.free[c] = p;
}

[[gnu::noinline]] void* allocateOrThrow(std::size_t n) {
  for (;;) {
    if (void* p = carve(n)) return p;
    std::new_handler h = std::get_new_handler();
    if (!h) throw std::bad_alloc();
    h();
  }
}

inline void* allocateOrThrowFast(std::size_t n) {
  if (n - 1 < kMaxSmall)
    if (void* p = pop(static_cast<unsigned>((n - 1) / kGrain))) return p;
  return allocateOrThrow(n);
}

}  // namespace

void* operator new(std::size_t n) { return allocateOrThrowFast(n); }
void* operator new[](std::size_t n) { return allocateOrThrowFast(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
