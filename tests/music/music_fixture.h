// A fresh machine in a temporary game folder for each test, with the
// music layer's globals (and the bank's and settings they use) back at
// zero as they were at program start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/services.h"
#include "bank/bank.h"
#include "music/music.h"
#include "music/music_internal.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "tests/support/machine_test.h"
#include "tools/lib/bank_file.h"
#include "tools/lib/module_writer.h"

// The music layer and the layers below it that hold globals.
inline void ResetMusicLayer() {
  ResetServicesGlobals();
  ResetBankGlobals();
  ResetMusicGlobals();
}

// A sample of `length` bytes whose expanded values are all `value` (a
// multiple of 16 survives the 4-bit storage unchanged).
inline std::vector<int8_t> Flat(std::size_t length, int8_t value) { return std::vector<int8_t>(length, value); }

// A module of one pattern whose only instrument is `instrument`.
inline tools::Module OnePattern(tools::ModuleInstrument instrument = {"", Flat(2000, 0x40), 64, 0, 0, 0}) {
  tools::Module m;
  m.instruments.push_back(std::move(instrument));
  m.patterns.resize(1);
  m.order = {0};
  return m;
}

class MusicTest : public test::MachineTest {
 protected:
  MusicTest() { ResetMusicLayer(); }

  // The next machine() is a fresh machine, with the layer's globals reset.
  void NewMachine() {
    MachineTest::NewMachine();
    ResetMusicLayer();
  }

  // The bank holding `bytes` as CONTINUE.4MD.
  void WriteTune(const std::vector<uint8_t>& bytes, const std::string& name = "CONTINUE.4MD") {
    tools::PackBank(dir_ / "zunko.-0", {{name, bytes}});
  }
  void WriteTune(const tools::Module& module) { WriteTune(tools::WriteModule(module)); }
};

// From inside a program, with SoundDevice set: loads continue.mod.
inline uint16_t LoadTune(bool halve = false) {
  InitBankNames();
  uint16_t handle = 0;
  LoadModule("continue.mod", handle, halve);
  return handle;
}

// From inside a program: a ring of three blocks of `block` bytes on the
// heap, as StartOutput sets it up, without the card.
inline void SetUpRing(uint16_t block) {
  BlockLength = block;
  RingBuffer = pc::GetMem(static_cast<uint16_t>(3 * block));
  WritePos = RingBuffer.ofs;
  RingEnd = static_cast<uint16_t>(RingBuffer.ofs + 3 * block);
}

// The block MixBlock wrote last (the one before WritePos).
inline std::vector<uint8_t> LastBlock() {
  uint16_t at = static_cast<uint16_t>(WritePos - BlockLength);
  if (WritePos == RingBuffer.ofs) at = static_cast<uint16_t>(RingEnd - BlockLength);
  std::vector<uint8_t> out(BlockLength);
  pc::CopyFromArena({RingBuffer.seg, at}, out.data(), BlockLength);
  return out;
}

// From inside a program: plays `module` (already in the bank) without the
// card: pitch tables for 16393 Hz, a ring of 328-byte blocks, channels
// reset, PlayModule. Returns the handle.
inline uint16_t StartSong() {
  ConfigRecord.SoundDevice = 2;
  const uint16_t handle = LoadTune();
  BuildPitchTables(16393);
  SetUpRing(328);
  ResetChannels();
  PlayModule(handle);
  MasterVolume = 255;
  return handle;
}
