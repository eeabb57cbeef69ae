// Each file registers its benchmarks once the data they run on is ready.
#pragma once

#include "bench/bench_data.h"

namespace bench {

void RegisterExplodeBenchmarks(const BenchData& data);
void RegisterMixerBenchmarks(const BenchData& data);
void RegisterProgramBenchmarks(const BenchData& data);
void RegisterCheckBenchmarks(const BenchData& data);
void RegisterFrameBenchmarks();

}  // namespace bench
