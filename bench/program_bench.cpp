// The whole program, headless: cont-replay -- -RUN in the demo folder from
// start to exit code 100, one process per run (the program's globals start
// zero only in a fresh process). Wall time includes starting the process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/benchmarks.h"

namespace bench {

namespace {

constexpr int kCountdownOver = 100;

// "exit code 100 at 21.032 s": the machine time cont-replay reports.
bool MachineSeconds(const std::string& out, double& seconds) {
  int code = 0;
  return std::sscanf(out.c_str(), "exit code %d at %lf s", &code, &seconds) == 2 && code == kCountdownOver;
}

void WholeProgram(benchmark::State& state, const BenchData& data) {
  const std::vector<std::string> argv{data.replay.string(), "--", "-RUN"};
  std::string out;
  double machine_seconds = 0;
  for (auto _ : state) {
    if (RunChild(data.demo_dir, argv, out) != kCountdownOver) {
      state.SkipWithError("cont-replay did not end with exit code 100");
      return;
    }
  }
  if (!MachineSeconds(out, machine_seconds)) {
    state.SkipWithError("cont-replay did not report its machine time");
    return;
  }
  state.counters["machine_s"] = machine_seconds;
}

}  // namespace

void RegisterProgramBenchmarks(const BenchData& data) {
  benchmark::RegisterBenchmark("program/cont-replay", WholeProgram, data)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace bench
