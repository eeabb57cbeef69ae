#include "music/mixer.h"

#include <algorithm>
#include <array>

#include "music/player_state.h"
#include "music/sequencer.h"
#include "pc/pc.h"

namespace {

constexpr uint8_t Silence = 0x80;
// The longest block (328 bytes at 16393 Hz) with room to spare.
constexpr uint16_t MaxBlock = 1024;

enum class Pass { Store, Add };

// One channel over the block, kept in host memory while it is mixed.
void MixChannel(uint8_t* out, uint16_t Count, MixVoice& Voice, Pass pass) {
  uint16_t pos = Voice.Position.ofs;
  uint16_t end = Voice.End;
  uint8_t fraction = Voice.Fraction;
  const uint8_t whole = static_cast<uint8_t>(Voice.Step >> 8);
  const uint8_t part = static_cast<uint8_t>(Voice.Step & 0xFF);
  const int v = Voice.Volume;
  for (uint16_t i = 0; i < Count; ++i) {
    if (pos >= end) {
      if (Voice.LoopLength == 0) {
        if (pass == Pass::Store) std::fill(out + i, out + Count, Silence);
        end = 0;
        pos = Voice.LoopStart;
        break;
      }
      // The loader keeps every loop inside its sample, so after the wrap
      // the position is below the new end; the part of the step that ran
      // past the old end is dropped.
      pos = Voice.LoopStart;
      end = static_cast<uint16_t>(Voice.LoopStart + Voice.LoopLength);
    }
    const int s = static_cast<int8_t>(pc::PeekB(Voice.Position.seg, pos));
    // The high byte of the signed 16-bit product: s * v / 256 rounded down.
    const int scaled = static_cast<int16_t>(s * v) >> 8;
    if (pass == Pass::Store) {
      out[i] = static_cast<uint8_t>(scaled + Silence);
    } else {
      out[i] = static_cast<uint8_t>(out[i] + scaled);
    }
    const unsigned sum = unsigned{fraction} + part;
    fraction = static_cast<uint8_t>(sum & 0xFF);
    pos = static_cast<uint16_t>(pos + whole + (sum >> 8));
  }
  Voice.Position.ofs = pos;
  Voice.End = end;
  Voice.Fraction = fraction;
}

}  // namespace

// Blocks are at most 328 bytes; the buffer each pass mixes in holds more.
void MixChannelStore(pc::FarPtr Block, uint16_t Count, MixVoice& Voice) {
  std::array<uint8_t, MaxBlock> out;
  Count = std::min(Count, MaxBlock);
  MixChannel(out.data(), Count, Voice, Pass::Store);
  pc::CopyToArena(out.data(), Block, Count);
}

void MixChannelAdd(pc::FarPtr Block, uint16_t Count, MixVoice& Voice) {
  std::array<uint8_t, MaxBlock> out;
  Count = std::min(Count, MaxBlock);
  pc::CopyFromArena(Block, out.data(), Count);
  MixChannel(out.data(), Count, Voice, Pass::Add);
  pc::CopyToArena(out.data(), Block, Count);
}

void MixBlock() {
  if (!SequencerPaused) {
    TickCounter = static_cast<uint8_t>(TickCounter - 1);
    if (TickCounter == 0) {
      ProcessRow();
      TickCounter = Speed;
    } else {
      TickEffects();
    }
  }
  const pc::FarPtr block{RingBuffer.seg, WritePos};
  for (int n = 0; n < ChannelCount; ++n) {
    MusicChannel& c = MusicChannels[n];
    if (c.Muted) {
      // Channel 0's pass writes the whole block, muted or not. A muted
      // channel's sample is stopped, not held: it does not resume when
      // the channel is unmuted.
      if (n == 0) pc::FillMem(block, BlockLength, Silence);
      c.Sample.ofs = 0;
      c.End = 0;
      continue;
    }
    // A volume above 128 (command C allows up to 255) would give an
    // effective volume that the signed multiplication takes as negative,
    // playing the channel inverted; it is held at the loudest positive
    // one instead.
    const uint8_t v = static_cast<uint8_t>(std::min((c.Volume * MasterVolume) / 256, 127));
    MixVoice voice{c.Sample, c.Fraction, c.Step, v, c.End, c.LoopStart, c.LoopLength};
    if (n == 0) {
      MixChannelStore(block, BlockLength, voice);
    } else {
      MixChannelAdd(block, BlockLength, voice);
    }
    c.Sample = voice.Position;
    c.End = voice.End;
    c.Fraction = voice.Fraction;
  }
  WritePos = static_cast<uint16_t>(WritePos + BlockLength);
  if (WritePos >= RingEnd) WritePos = RingBuffer.ofs;
}
