// The mixer: one sequencer tick, then the four channels into the block of
// the output ring at WritePos.
#pragma once

#include <cstdint>

#include "pc/types.h"

void MixBlock();

// The per-channel inner loops over Count output bytes at Block. Position
// is the play position's whole part (an offset in the sample's segment);
// Position, End and Fraction come back updated. Store writes the block,
// Add adds to what is there.
struct MixVoice {
  pc::FarPtr Position;
  uint8_t Fraction;
  uint16_t Step;
  uint8_t Volume;  // effective: channel volume * MasterVolume div 256
  uint16_t End;
  uint16_t LoopStart;
  uint16_t LoopLength;
};
void MixChannelStore(pc::FarPtr Block, uint16_t Count, MixVoice& Voice);
void MixChannelAdd(pc::FarPtr Block, uint16_t Count, MixVoice& Voice);
