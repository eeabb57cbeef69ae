// The module loader, the sequencer and the mixer on arbitrary entry bytes.
// The input's first byte chooses the output rate (bit 0: 8196 Hz instead
// of 16393 Hz) and Halve (bit 1); the rest is the packed module, imploded
// into a bank entry, loaded, and played for two seconds (100 blocks, one
// sequencer tick each: rows enough to reach every effect, and with the
// speed effects whole patterns and the end of the order list).
#include "services/services.h"
#include "services/services_internal.h"
#include "bank/bank.h"
#include "bank/bank_internal.h"
#include "fuzz/fuzz_bank.h"
#include "music/music.h"
#include "music/music_internal.h"
#include "pc/pc.h"

namespace {

constexpr int Blocks = 100;
uint8_t Device;
bool Halve;


void PlayTune() {
  InitBankNames();
  uint16_t handle = 0;
  LoadModule("continue.mod", handle, Halve);
  // The output's set-up without the card: tables, ring, silent channels.
  const uint16_t rate = ConfigRecord.SoundDevice == 2 ? 16393 : 8196;
  BuildPitchTables(rate);
  BlockLength = static_cast<uint16_t>((rate + 25) / 50);
  RingBuffer = pc::GetMem(static_cast<uint16_t>(3 * BlockLength + 100));
  WritePos = RingBuffer.ofs;
  RingEnd = static_cast<uint16_t>(RingBuffer.ofs + 3 * BlockLength);
  ResetChannels();
  SequencerPaused = true;
  PlayModule(handle);
  MasterVolume = 255;
  for (int i = 0; i < Blocks; ++i) MixBlock();
  FreeModule();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t options = data[0];
  Device = (options & 1) != 0 ? 3 : 2;
  Halve = (options & 2) != 0;
  fuzz::RunOnEntry("CONTINUE.4MD", data + 1, size - 1, [] {
    // RunOnEntry resets the globals before the program starts.
    ConfigRecord.SoundDevice = Device;
    PlayTune();
  });
  return 0;
}
