// banktool check on the demo folder, as a modder runs it: with its two
// runs of the program through cont-replay, and, for what those runs add,
// a copy of banktool that finds no cont-replay and so stops after its
// rules (it fails then, with the rules' work done).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/benchmarks.h"

namespace bench {

namespace {

void Check(benchmark::State& state, const BenchData& data, bool played) {
  const std::vector<std::string> argv{(played ? data.banktool : data.lone_banktool).string(), "check",
                                      data.demo_dir.string()};
  const int due = played ? 0 : 1;
  std::string out;
  for (auto _ : state) {
    if (RunChild(data.root, argv, out) != due) {
      state.SkipWithError("banktool check did not end as it should on the demo folder");
      return;
    }
  }
}

}  // namespace

void RegisterCheckBenchmarks(const BenchData& data) {
  benchmark::RegisterBenchmark("check/played", Check, data, true)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("check/rules-only", Check, data, false)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace bench
