// The mixer on the demo tune, set up as the continue screen sets it up:
// settings read, module loaded, output started, the tune playing. MixBlock
// is then called as the sound interrupt calls it, one block at a time.
#include <benchmark/benchmark.h>

#include "services/services.h"
#include "services/services_internal.h"
#include "bank/bank.h"
#include "bench/benchmarks.h"
#include "music/music.h"
#include "music/music_internal.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace bench {

namespace {

int ChannelsPlaying() {
  int playing = 0;
  for (const MusicChannel& c : MusicChannels) playing += !c.Muted && c.End != 0;
  return playing;
}

void MixTune(benchmark::State& state, const BenchData& data) {
  pc::MachineConfig config;
  config.directory = data.demo_bank_dir;
  pc::Machine machine(config);
  try {
    LoadConfig();
    InitBankNames();
    SbSetPorts();
    MusicStart();
    uint16_t module = 0;
    LoadModule("continue.mod", module, false);
    StartOutput();
    PlayModule(module);
    MasterVolume = 255;
  } catch (...) {
    state.SkipWithError("the tune could not be started");
    return;
  }
  if (BlockLength != 328) {
    state.SkipWithError("the demo settings do not give 328-byte blocks");
    return;
  }
  int64_t blocks = 0;
  int64_t channel_blocks = 0;
  for (auto _ : state) {
    channel_blocks += ChannelsPlaying();
    MixBlock();
    ++blocks;
  }
  // How much of the time all four voices really sounded.
  state.counters["channels"] = static_cast<double>(channel_blocks) / static_cast<double>(blocks);
  state.SetBytesProcessed(blocks * BlockLength);
  StopOutput();
}

}  // namespace

void RegisterMixerBenchmarks(const BenchData& data) {
  benchmark::RegisterBenchmark("mixer/MixBlock", MixTune, data);
}

}  // namespace bench
