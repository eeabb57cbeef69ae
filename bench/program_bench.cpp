// The whole program, headless: cont-replay -- -RUN in the demo folder from
// start to exit code 100, one process per run (the program's globals start
// zero only in a fresh process). Wall time includes starting the process;
// the start alone is measured too, as a run without -RUN, which ends at
// once, so that what the countdown itself costs is the difference. With
// CONT_REPLAY_WASM set, the web build's runner is measured the same way in
// the same run, and also from inside node (node_core_clock.cjs).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// For the wasm runner, the time from its wasm's instantiation to its exit,
// which node_core_clock.cjs logs for every run: node's start and the
// compilation, far larger than the countdown and noisier, are left out.
class CoreClock {
 public:
  CoreClock(const BenchData& data, const std::string& name, bool in_node)
      : log_(in_node ? data.root / (name + ".core-ms") : std::filesystem::path{}) {
    if (log_.empty()) return;
    std::ofstream{log_, std::ios::trunc};
    setenv("NODE_OPTIONS", "--require " CONT_SOURCE_DIR "/bench/node_core_clock.cjs", 1);
    setenv("CONT_BENCH_CORE_LOG", log_.c_str(), 1);
  }
  ~CoreClock() {
    unsetenv("NODE_OPTIONS");
    unsetenv("CONT_BENCH_CORE_LOG");
  }
  CoreClock(const CoreClock&) = delete;
  CoreClock& operator=(const CoreClock&) = delete;

  // The runs' mean in seconds, as a counter; nothing outside node.
  void Count(benchmark::State& state) const {
    if (log_.empty()) return;
    std::ifstream in(log_);
    double ms = 0, sum = 0;
    int runs = 0;
    while (in >> ms) {
      sum += ms;
      ++runs;
    }
    if (runs == 0) {
      state.SkipWithError("the wasm runner logged no time (node_core_clock.cjs)");
      return;
    }
    state.counters["core_s"] = sum / runs / 1e3;
  }

 private:
  std::filesystem::path log_;
};

// "exit code 100 at 21.032 s": the machine time cont-replay reports.
bool MachineSeconds(const std::string& out, double& seconds) {
  int code = 0;
  return std::sscanf(out.c_str(), "exit code %d at %lf s", &code, &seconds) == 2 && code == kCountdownOver;
}

void WholeProgram(benchmark::State& state, const BenchData& data, const std::filesystem::path& replay,
                  bool in_node) {
  const std::vector<std::string> argv{replay.string(), "--", "-RUN"};
  std::string out;
  double machine_seconds = 0;
  const CoreClock core(data, "whole", in_node);
  const double cpu_before = ChildrenCpuSeconds();
  for (auto _ : state) {
    if (RunChild(data.demo_dir, argv, out) != kCountdownOver) {
      state.SkipWithError("cont-replay did not end with exit code 100");
      return;
    }
  }
  CountCpu(state, cpu_before);
  core.Count(state);
  if (!MachineSeconds(out, machine_seconds)) {
    state.SkipWithError("cont-replay did not report its machine time");
    return;
  }
  state.counters["machine_s"] = machine_seconds;
}

// The program without -RUN ends before it draws anything: what is left is
// starting the process and the machine and reading the console font.
void StartOnly(benchmark::State& state, const BenchData& data, const std::filesystem::path& replay, bool in_node) {
  // An empty command line for the program, which cont-replay takes only
  // after a lone "--".
  const std::vector<std::string> argv{replay.string(), "--"};
  std::string out;
  const CoreClock core(data, "start", in_node);
  const double cpu_before = ChildrenCpuSeconds();
  for (auto _ : state) {
    if (RunChild(data.demo_dir, argv, out) != kNoRunSwitch) {
      state.SkipWithError("cont-replay without -RUN did not end with exit code 255");
      return;
    }
  }
  CountCpu(state, cpu_before);
  core.Count(state);
}

void Register(const std::string& name, const BenchData& data, const std::filesystem::path& replay, bool in_node) {
  benchmark::RegisterBenchmark(("program/" + name).c_str(), WholeProgram, data, replay, in_node)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("program/" + name + "-start").c_str(), StartOnly, data, replay, in_node)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterProgramBenchmarks(const BenchData& data) {
  Register("cont-replay", data, data.replay, false);
  if (!data.replay_wasm.empty()) Register("cont-replay-wasm", data, data.replay_wasm, true);
}

}  // namespace bench
