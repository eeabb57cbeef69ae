// The whole program, headless: cont-replay -- -RUN in the demo folder from
// start to exit code 100, one process per run (the program's globals start
// zero only in a fresh process). Wall time includes starting the process;
// the start alone is measured too, as a run without -RUN, which ends at
// once, so that what the countdown itself costs is the difference. With
// CONT_REPLAY_WASM set, the web build's runner is measured the same way in
// the same run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "bench/benchmarks.h"

namespace bench {

namespace {

constexpr int kCountdownOver = 100;
constexpr int kNoRunSwitch = 255;

// The CPU time, user and system, of every child that has ended so far.
// Beside the wall time: on a busy machine a child also waits for a core,
// and that waiting, not its own work, is most of what varies.
double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void CountCpu(benchmark::State& state, double cpu_before) {
  state.counters["cpu_s"] =
      benchmark::Counter(ChildrenCpuSeconds() - cpu_before, benchmark::Counter::kAvgIterations);
}

// "exit code 100 at 21.032 s": the machine time cont-replay reports.
bool MachineSeconds(const std::string& out, double& seconds) {
  int code = 0;
  return std::sscanf(out.c_str(), "exit code %d at %lf s", &code, &seconds) == 2 && code == kCountdownOver;
}

void WholeProgram(benchmark::State& state, const BenchData& data, const std::filesystem::path& replay) {
  const std::vector<std::string> argv{replay.string(), "--", "-RUN"};
  std::string out;
  double machine_seconds = 0;
  const double cpu_before = ChildrenCpuSeconds();
  for (auto _ : state) {
    if (RunChild(data.demo_dir, argv, out) != kCountdownOver) {
      state.SkipWithError("cont-replay did not end with exit code 100");
      return;
    }
  }
  CountCpu(state, cpu_before);
  if (!MachineSeconds(out, machine_seconds)) {
    state.SkipWithError("cont-replay did not report its machine time");
    return;
  }
  state.counters["machine_s"] = machine_seconds;
}

// The program without -RUN ends before it draws anything: what is left is
// starting the process and the machine and reading the console font.
void StartOnly(benchmark::State& state, const BenchData& data, const std::filesystem::path& replay) {
  // An empty command line for the program, which cont-replay takes only
  // after a lone "--".
  const std::vector<std::string> argv{replay.string(), "--"};
  std::string out;
  const double cpu_before = ChildrenCpuSeconds();
  for (auto _ : state) {
    if (RunChild(data.demo_dir, argv, out) != kNoRunSwitch) {
      state.SkipWithError("cont-replay without -RUN did not end with exit code 255");
      return;
    }
  }
  CountCpu(state, cpu_before);
}

void Register(const std::string& name, const BenchData& data, const std::filesystem::path& replay) {
  benchmark::RegisterBenchmark(("program/" + name).c_str(), WholeProgram, data, replay)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("program/" + name + "-start").c_str(), StartOnly, data, replay)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterProgramBenchmarks(const BenchData& data) {
  Register("cont-replay", data, data.replay);
  if (!data.replay_wasm.empty()) Register("cont-replay-wasm", data, data.replay_wasm);
}

}  // namespace bench
