// One displayed frame: mode 13h video memory and the DAC turned into the
// front end's 320x200 RGB picture.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/benchmarks.h"
#include "host/frame_render.h"

namespace bench {

namespace {

void RenderGraphicsFrame(benchmark::State& state) {
  static std::array<uint8_t, 320 * 200> pixels;
  static std::array<uint8_t, 256 * 3> dac;
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 320);
  for (std::size_t i = 0; i < dac.size(); ++i) dac[i] = static_cast<uint8_t>(i % 64);
  pc::DisplayFrame frame;
  frame.kind = pc::DisplayFrame::Kind::kGraphics;
  frame.pixels = pixels.data();
  frame.dac = dac.data();
  const host::PsfFont font;
  for (auto _ : state) {
    host::RgbImage image = host::RenderFrame(frame, font);
    benchmark::DoNotOptimize(image.rgb.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
}

}  // namespace

void RegisterFrameBenchmarks() {
  benchmark::RegisterBenchmark("frame/RenderFrame", RenderGraphicsFrame)->UseRealTime();
}

}  // namespace bench
