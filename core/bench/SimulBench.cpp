// Multi-step reducts and development closedness on n parallel redexes:
// time, and the peak of live heap bytes while one run lasts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/Simul.h"

namespace {
std::atomic<long> liveBytes{0};
std::atomic<long> peakBytes{0};

void* track(std::size_t n) {
  auto* p = static_cast<std::size_t*>(std::malloc(n + sizeof(std::max_align_t)));
  if (!p) throw std::bad_alloc();
  *p = n;
  long now = liveBytes += static_cast<long>(n);
  long peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return reinterpret_cast<char*>(p) + sizeof(std::max_align_t);
}

void untrack(void* q) {
  if (!q) return;
  auto* p = reinterpret_cast<std::size_t*>(static_cast<char*>(q) - sizeof(std::max_align_t));
  liveBytes -= static_cast<long>(*p);
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) { return track(n); }
void* operator new[](std::size_t n) { return track(n); }
void operator delete(void* p) noexcept { untrack(p); }
void operator delete[](void* p) noexcept { untrack(p); }
void operator delete(void* p, std::size_t) noexcept { untrack(p); }
void operator delete[](void* p, std::size_t) noexcept { untrack(p); }

using namespace drim;

namespace {
Tm c(const std::string& f) { return mkFun(f, {}); }

// f(a, ..., a) with n arguments; the rule a => b gives n parallel redexes.
Tm spread(const std::string& f, int n, int bs = 0) {
  Tms args;
  for (int i = 0; i < n; ++i) args.push_back(c(i < bs ? "b" : "a"));
  return mkFun(f, args);
}

const NRules& rules() {
  static const NRules rs{NRule{"1", Rule{c("a"), c("b")}}};
  return rs;
}

CP pair(const Tm& t1, const Tm& t2, Position p) {
  OVL o{rules()[0], rules()[0], std::move(p), {}, {}};
  return CP{o, {"1", t1}, t1, {"1", t2}};
}

// Runs body once per iteration and reports the peak of live heap bytes above the start.
template <class F>
void measure(benchmark::State& state, F body) {
  long extra = 0;
  for (auto _ : state) {
    long base = liveBytes.load();
    peakBytes = base;
    body();
    extra = std::max(extra, peakBytes.load() - base);
  }
  state.counters["peak_bytes"] = static_cast<double>(extra);
  state.counters["subsets"] = static_cast<double>((1l << state.range(0)) - 1);
}
}  // namespace

static void BM_SimustepsStream(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  Tm t = spread("f", n);
  NameSupply ns;
  measure(state, [&] {
    long count = 0;
    TmStream next = simustepStream(ns, rules(), t);
    while (auto x = next()) ++count;
    benchmark::DoNotOptimize(count);
  });
}

static void BM_SimustepsList(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  Tm t = spread("f", n);
  NameSupply ns;
  measure(state, [&] { benchmark::DoNotOptimize(simusteps(ns, rules(), t).size()); });
}

// The other side is the first multi-step reduct: found at once.
static void BM_DevClosedEarlyHit(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<CP> cps{pair(spread("f", n), spread("f", n, 1), {1})};
  NameSupply ns;
  measure(state, [&] { benchmark::DoNotOptimize(dev_closed(ns, rules(), cps)); });
}

// No reduct of either side meets the other: every compatible set of both.
static void BM_DevClosedNoHit(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<CP> cps{pair(spread("f", n), spread("g", n), {1})};
  NameSupply ns;
  measure(state, [&] { benchmark::DoNotOptimize(dev_closed(ns, rules(), cps)); });
}

// At the root the one-step conditions follow as well.
static void BM_DevClosedNoHitRoot(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  std::vector<CP> cps{pair(spread("f", n), spread("g", n), {})};
  NameSupply ns;
  measure(state, [&] { benchmark::DoNotOptimize(dev_closed(ns, rules(), cps)); });
}

#define SIZES ->Arg(5)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(0.2)
BENCHMARK(BM_SimustepsStream) SIZES;
BENCHMARK(BM_DevClosedEarlyHit) SIZES;
BENCHMARK(BM_DevClosedNoHit) SIZES;
BENCHMARK(BM_DevClosedNoHitRoot) SIZES;
// Last: freeing its large lists makes the allocator slow for a while after.
BENCHMARK(BM_SimustepsList) SIZES;

BENCHMARK_MAIN();
