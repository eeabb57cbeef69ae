// cont-bench: every benchmark of the project in one run. Besides the
// library's own output it prints the figures derived from the runs and,
// with --benchmark_out=FILE, adds them to the JSON file as "figures".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <stdexcept>

#include "bench/bench_data.h"
#include "bench/benchmarks.h"
#include "bench/figures.h"

namespace {

bench::RunTable g_runs;

class CollectingConsoleReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so a saved log stays plain text.
  CollectingConsoleReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& reports) override {
    for (const Run& run : reports) g_runs.Add(run);
    ConsoleReporter::ReportRuns(reports);
  }
};

// The library closes its JSON document in Finalize; this one closes the
// list of runs and adds the figures before the document ends.
class FiguresJsonReporter : public benchmark::JSONReporter {
 public:
  void Finalize() override {
    std::ostream& out = GetOutputStream();
    out << "\n  ],\n  \"figures\": [\n";
    bench::WriteFiguresJson(out, g_runs.Figures());
    out << "  ]\n}\n";
  }
};

bool HasOutputFile(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_out=", 16) == 0 && argv[i][16] != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool to_file = HasOutputFile(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  bench::BenchData data;
  try {
    data = bench::PrepareBenchData();
    bench::RegisterExplodeBenchmarks(data);
    bench::RegisterMixerBenchmarks(data);
    bench::RegisterProgramBenchmarks(data);
    bench::RegisterCheckBenchmarks(data);
    bench::RegisterFrameBenchmarks();
  } catch (const std::exception& e) {
    std::cerr << "cont-bench: " << e.what() << '\n';
    bench::RemoveBenchData(data);
    return 1;
  }

  CollectingConsoleReporter display;
  FiguresJsonReporter file;
  benchmark::RunSpecifiedBenchmarks(&display, to_file ? &file : nullptr);
  bench::PrintFigures(std::cout, g_runs.Figures());
  benchmark::Shutdown();
  bench::RemoveBenchData(data);
  return 0;
}
