// The figures the benchmarks are run for: throughputs, times and the
// ratios between benchmarks of one run, each against its goal where it has
// one. Taken from the median of the repetitions when there are several.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bench {

struct Figure {
  std::string name;
  double value = 0;
  std::string unit;
  std::string goal;         // empty: reported, no goal
  std::optional<bool> met;  // set when there is a goal
};

// Every run the reporters see, by benchmark name: the median aggregate
// replaces the single repetitions once it arrives.
class RunTable {
 public:
  void Add(const benchmark::BenchmarkReporter::Run& run);
  std::vector<Figure> Figures() const;

 private:
  struct Measured {
    double seconds = 0;  // real time per iteration
    std::map<std::string, double> counters;
    bool median = false;
  };
  const Measured* Find(const std::string& name) const;
  std::map<std::string, Measured> runs_;
};

void PrintFigures(std::ostream& out, const std::vector<Figure>& figures);
// The figures as the members of a JSON array, indented for the benchmark
// library's file.
void WriteFiguresJson(std::ostream& out, const std::vector<Figure>& figures);

}  // namespace bench
