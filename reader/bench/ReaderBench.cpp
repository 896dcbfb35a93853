// Time per rule of reading generated rule files of growing size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "reader/Parser.h"

namespace {

// A FUN and a VAR section, then n rules of a few binders and applications.
std::string ruleFile(int n) {
  std::string s;
  s +=
      "(FUN\n  f : o, (o -> o) -> o\n  g : [o -> o, o] --> o\n  h : o -> o -> o\n)\n"
      "(VAR\n  x : o\n  F : o -> o\n)\n(RULES\n";
  for (int i = 0; i < n; ++i) {
    std::string c = "c";
    c += std::to_string(i);
    s.append("  f(").append(c).append(", \\y. F y) -> g(\\z. h z (F x), ").append(c).append("),\n");
  }
  s += ")\n";
  return s;
}

void BM_ParseTrs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string text = ruleFile(n);
  // Freed memory stays in the process and one untimed parse touches it first, so
  // that both sizes are timed warm (fresh pages cost a fault each on a VM).
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  benchmark::DoNotOptimize(drim::parseTrs(text));
  for (auto _ : state) {
    drim::RDecls sections = drim::parseTrs(text);
    benchmark::DoNotOptimize(sections);
    // Freeing the sections is not reading them.
    state.PauseTiming();
    sections = {};
    state.ResumeTiming();
  }
  state.counters["rules"] = n;
  state.counters["time_per_rule"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseTrs)->Arg(1000)->Arg(100000)->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
