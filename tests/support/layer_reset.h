// Every global of a layer back at zero, as at program start. The program
// starts once per process; tests and fuzz targets run many programs in one.
#pragma once

#include <cstring>

#include "services/config.h"
#include "bank/bank.h"
#include "bank/bank_stream.h"
#include "music/module.h"
#include "music/player_state.h"
#include "music/sequencer.h"
#include "music/sound_blaster.h"

namespace test {

inline void ResetBankLayer() {
  EntrySize = 0;
  EndOfEntry = false;
  ProgramName.clear();
  BankFileName.clear();
  BankStreamHandle = 0;
  BankStreamOpen = false;
  BankStreamSize = 0;
  Staged = false;
  StagingCreated = false;
  PackedSize = 0;
  UnpackedSize = 0;
}

// The settings included, and the bank layer the loader reads through.
inline void ResetMusicLayer() {
  MasterVolume = 0;
  for (MusicChannel& c : MusicChannels) c = MusicChannel{};
  SequencerPaused = false;
  std::memset(StepTable, 0, sizeof StepTable);
  PitchClock = 0;
  BlockLength = 0;
  RingBuffer = {};
  RingEnd = 0;
  WritePos = 0;
  ModuleLoaded = 0;
  SongModule = 0;
  Speed = TickCounter = OrderPos = 0;
  PatternPos = 0;
  BreakRow = false;
  OutputRate = 0;
  SbResetPort = SbReadPort = SbWritePort = SbAvailPort = 0;
  DmaPage = 0;
  DmaAddress = 0;
  std::memset(&ConfigRecord, 0, sizeof ConfigRecord);
  ResetBankLayer();
}

}  // namespace test
