#include "music/music.h"
#include "music/music_internal.h"

#include <algorithm>
#include <array>

#include "pc/pc.h"

namespace {

constexpr uint8_t kSilence = 0x80;
// The longest block (328 bytes at 16393 Hz) with room to spare.
constexpr uint16_t kMaxBlock = 1024;

enum class Pass { Store, Add };

// One channel over the block, kept in host memory while it is mixed. The
// play position is one 8.8 fixed-point number, so each step is a single
// addition; its whole part wraps at 64 KiB as the 16-bit offset did.
template <Pass pass>
void MixChannel(uint8_t* out, uint16_t Count, MixVoice& Voice) {
  uint32_t at = uint32_t{Voice.Position.ofs} << 8 | Voice.Fraction;
  uint16_t end = Voice.End;
  const uint32_t step = Voice.Step;
  const int v = Voice.Volume;
  // Held in locals: the stores into `out` could otherwise alias them.
  const uint8_t* const sample = pc::SegmentBytes(Voice.Position.seg);
  const uint16_t loop_start = Voice.LoopStart;
  const uint16_t loop_length = Voice.LoopLength;
  for (uint16_t i = 0; i < Count; ++i) {
    uint16_t pos = static_cast<uint16_t>(at >> 8);
    if (pos >= end) {
      if (loop_length == 0) {
        if (pass == Pass::Store) std::fill(out + i, out + Count, kSilence);
        end = 0;
        at = uint32_t{loop_start} << 8 | (at & 0xFF);
        break;
      }
      // The loader keeps every loop inside its sample, so after the wrap
      // the position is below the new end; the part of the step that ran
      // past the old end is dropped.
      pos = loop_start;
      at = uint32_t{pos} << 8 | (at & 0xFF);
      end = static_cast<uint16_t>(loop_start + loop_length);
    }
    const int s = static_cast<int8_t>(sample[pos]);
    // The high byte of the signed 16-bit product: s * v / 256 rounded down.
    const int scaled = static_cast<int16_t>(s * v) >> 8;
    if (pass == Pass::Store) {
      out[i] = static_cast<uint8_t>(scaled + kSilence);
    } else {
      out[i] = static_cast<uint8_t>(out[i] + scaled);
    }
    at += step;
  }
  Voice.Position.ofs = static_cast<uint16_t>(at >> 8);
  Voice.End = end;
  Voice.Fraction = static_cast<uint8_t>(at & 0xFF);
}

}  // namespace

// Blocks are at most 328 bytes; the buffer each pass mixes in holds more.
void MixChannelStore(pc::FarPtr Block, uint16_t Count, MixVoice& Voice) {
  std::array<uint8_t, kMaxBlock> out;
  Count = std::min(Count, kMaxBlock);
  MixChannel<Pass::Store>(out.data(), Count, Voice);
  pc::CopyToArena(out.data(), Block, Count);
}

void MixChannelAdd(pc::FarPtr Block, uint16_t Count, MixVoice& Voice) {
  std::array<uint8_t, kMaxBlock> out;
  Count = std::min(Count, kMaxBlock);
  pc::CopyFromArena(Block, out.data(), Count);
  MixChannel<Pass::Add>(out.data(), Count, Voice);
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
  for (int n = 0; n < kChannelCount; ++n) {
    MusicChannel& c = MusicChannels[n];
    if (c.Muted) {
      // Channel 0's pass writes the whole block, muted or not. A muted
      // channel's sample is stopped, not held: it does not resume when
      // the channel is unmuted.
      if (n == 0) pc::FillMem(block, BlockLength, kSilence);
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
