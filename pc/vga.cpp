// VGA registers (offset = port - 3C0h), as far as the program drives them:
//
//   port  off  R/W  register
//   3C4h  04h  R/W  sequencer index
//   3C5h  05h  R/W  sequencer data; index 0Eh = Trident-type mode control 1
//                   (new mode): bank = value XOR 2, for reads and writes
//   3C7h  07h  W    DAC read index (next 3C9h reads start at this entry)
//              R    DAC state: 3 after a read index was set, 0 after a write index
//   3C8h  08h  R/W  DAC write index
//   3C9h  09h  R/W  DAC data: red, green, blue of one entry, then the next
//                   entry (6 bits each; the upper two bits are ignored)
//   3CDh  0Dh  R/W  ET4000-type segment select: bits 0-3 write bank,
//                   bits 4-7 read bank
//   3D4h  14h  R/W  CRTC index
//   3D5h  15h  R/W  CRTC data; 0Ch start address high, 0Dh start address low
//   3DAh  1Ah  R    input status 1: bit 3 vertical sync pulse,
//                   bit 0 display disabled (blanking)
//
// Unmodelled registers read FFh (an open bus) and ignore writes.
#include "pc/vga.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {

constexpr uint32_t kBankSize = 0x10000;
constexpr uint8_t kBankMask = 0x0F;  // 16 banks of 64 KiB in 1 MiB

// Retrace rate 70.086 Hz: period = 10^12 / 70086 ns.
constexpr int64_t kRetraceNumerator = 1'000'000'000'000;  // ns * 1000
constexpr int64_t kRetraceHzTimes1000 = 70'086;

// The 16 EGA colours (6-bit DAC values) that both default palettes start with.
constexpr uint8_t kEgaColours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
    {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
    {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
    {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F},
};

constexpr uint8_t kGreys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};

// The five component levels of each intensity (high, medium, low) and
// saturation (high, moderate, low) of the 256-colour default palette.
constexpr uint8_t kHueLevels[3][3][5] = {
    {{0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F}},
    {{0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C}},
    {{0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10}},
};

// The 24 hues, blue round through magenta, red, yellow, green and cyan back
// to blue: for red, green and blue the index into the five levels.
constexpr uint8_t kHueWheel[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

}  // namespace

Time Vga::RetraceStart(int64_t index) {
  // Split the index so that index * 10^12 cannot overflow however long the
  // machine runs; the result is the exact floor of index * period.
  const int64_t whole = index / kRetraceHzTimes1000;
  const int64_t rest = index % kRetraceHzTimes1000;
  return whole * kRetraceNumerator + rest * kRetraceNumerator / kRetraceHzTimes1000;
}

Vga::Vga() : next_retrace_(RetraceStart(1)) {
  LoadDefaultPalette(mode_);
}

uint8_t Vga::Read(uint16_t offset) {
  // Input status first: the program polls it in tight loops.
  if (offset == 0x1A) return InputStatus();
  switch (offset) {
    case 0x09: {
      const uint8_t value = dac_[dac_read_pos_];
      dac_read_pos_ = static_cast<uint16_t>((dac_read_pos_ + 1) % dac_.size());
      return value;
    }
    case 0x04:
      return sequencer_index_;
    case 0x05:
      return sequencer_index_ == 0x0E ? trident_bank_reg_ : 0xFF;
    case 0x07:
      return dac_reading_ ? 0x03 : 0x00;
    case 0x08:
      return static_cast<uint8_t>(dac_write_pos_ / 3);
    case 0x0D:
      return segment_select_;
    case 0x14:
      return crtc_index_;
    case 0x15:
      if (crtc_index_ == 0x0C) return static_cast<uint8_t>(start_address_ >> 8);
      if (crtc_index_ == 0x0D) return static_cast<uint8_t>(start_address_ & 0xFF);
      return 0xFF;
    default:
      return 0xFF;
  }
}

void Vga::Write(uint16_t offset, uint8_t value) {
  switch (offset) {
    case 0x09:
      dac_[dac_write_pos_] = value & 0x3F;
      dac_write_pos_ = static_cast<uint16_t>((dac_write_pos_ + 1) % dac_.size());
      ++generation_;
      break;
    case 0x08:
      dac_write_pos_ = static_cast<uint16_t>(value * 3);
      dac_reading_ = false;
      break;
    case 0x07:
      dac_read_pos_ = static_cast<uint16_t>(value * 3);
      dac_reading_ = true;
      break;
    case 0x04:
      sequencer_index_ = value;
      break;
    case 0x05:
      if (sequencer_index_ == 0x0E) {
        trident_bank_reg_ = value;
        write_bank_ = read_bank_ = (value ^ 0x02) & kBankMask;
      }
      break;
    case 0x0D:
      segment_select_ = value;
      write_bank_ = value & kBankMask;
      read_bank_ = (value >> 4) & kBankMask;
      break;
    case 0x14:
      crtc_index_ = value;
      break;
    case 0x15:
      if (crtc_index_ == 0x0C) {
        start_address_ = static_cast<uint16_t>((start_address_ & 0x00FF) | (value << 8));
        ++generation_;
      } else if (crtc_index_ == 0x0D) {
        start_address_ = static_cast<uint16_t>((start_address_ & 0xFF00) | value);
        ++generation_;
      }
      break;
    default:
      break;
  }
}

// Starts every retrace up to `now`, oldest first.
void Vga::RunUntil(Time now) {
  while (next_retrace_ <= now) {
    last_retrace_ = next_retrace_;
    ++next_retrace_index_;
    next_retrace_ = RetraceStart(next_retrace_index_);
    Reschedule();
    if (on_retrace) on_retrace();
  }
}

Time Vga::NextEvent() const { return next_retrace_; }

void Vga::LoadDefaultPalette(uint8_t mode) {
  dac_.fill(0);
  if (mode == 0x13) {
    std::memcpy(dac_.data(), kEgaColours, sizeof kEgaColours);
    for (int i = 0; i < 16; ++i) {
      std::fill_n(&dac_[(16 + i) * 3], 3, kGreys[i]);
    }
    int entry = 32;
    for (const auto& intensity : kHueLevels) {
      for (const auto& levels : intensity) {
        for (const auto& hue : kHueWheel) {
          for (int c = 0; c < 3; ++c) dac_[entry * 3 + c] = levels[hue[c]];
          ++entry;
        }
      }
    }
    // Entries 248-255 stay black.
  } else {
    // The 16-colour modes address the DAC through the attribute controller's
    // 64-entry layout: entry bits 0-2 are the 2/3-intensity blue, green and
    // red, bits 3-5 the 1/3-intensity ones (the EGA's rgbRGB). The rest of
    // the DAC is left black.
    for (int entry = 0; entry < 64; ++entry) {
      for (int c = 0; c < 3; ++c) {
        const int bit = 2 - c;  // red is bit 2, green bit 1, blue bit 0
        dac_[entry * 3 + c] = static_cast<uint8_t>(((entry >> bit) & 1) * 0x2A +
                                                   ((entry >> (bit + 3)) & 1) * 0x15);
      }
    }
  }
}

void Vga::SetMode(uint8_t mode, bool clear) {
  mode_ = mode;
  LoadDefaultPalette(mode);
  dac_write_pos_ = dac_read_pos_ = 0;
  dac_reading_ = false;
  if (clear) {
    // Mode 12h clears its four 64 KiB planes, mode 13h its one window. The
    // text screen of mode 3 lives in the arena at B800h, which the BIOS
    // clears itself.
    if (mode == 0x12) ClearBanks(4);
    if (mode == 0x13) ClearBanks(1);
  }
  segment_select_ = 0;
  trident_bank_reg_ = 0x02;
  write_bank_ = read_bank_ = 0;
  start_address_ = 0;
  display_enabled_ = true;
  ++generation_;
}

uint8_t Vga::mode() const { return mode_; }

void Vga::SetDisplayEnabled(bool enabled) {
  display_enabled_ = enabled;
  ++generation_;
}

bool Vga::display_enabled() const { return display_enabled_; }

void Vga::SumToGrey(uint8_t first, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) {
    uint8_t* rgb = &dac_[static_cast<uint8_t>(first + i) * 3];
    const uint8_t grey = static_cast<uint8_t>((30 * rgb[0] + 59 * rgb[1] + 11 * rgb[2] + 50) / 100);
    rgb[0] = rgb[1] = rgb[2] = grey;
  }
  ++generation_;
}

void Vga::SetDacEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  dac_[index * 3] = r & 0x3F;
  dac_[index * 3 + 1] = g & 0x3F;
  dac_[index * 3 + 2] = b & 0x3F;
  ++generation_;
}

void Vga::GetDacEntry(uint8_t index, uint8_t& r, uint8_t& g, uint8_t& b) const {
  r = dac_[index * 3];
  g = dac_[index * 3 + 1];
  b = dac_[index * 3 + 2];
}

void Vga::ClearBanks(int count) {
  // A bank never handed out since it was last cleared is still zero, so a
  // fresh card's mode set touches none of its pages.
  for (int bank = 0; bank < count; ++bank) {
    if (!written_banks_[bank]) continue;
    std::fill_n(memory_.data() + bank * kBankSize, kBankSize, uint8_t{0});
    written_banks_[bank] = false;
  }
}

uint8_t* Vga::Window() {
  ++generation_;  // the caller is about to draw
  written_banks_[write_bank_] = true;  // write_bank_ is kept below 16
  return memory_.data() + uint32_t{write_bank_} * kBankSize;
}

uint8_t Vga::write_bank() const { return write_bank_; }
uint8_t Vga::read_bank() const { return read_bank_; }

uint32_t Vga::StartByte() const {
  // Mode 13h counts the start address in 4-byte units (chained planes).
  return mode_ == 0x13 ? uint32_t{start_address_} * 4 : start_address_;
}

const uint8_t* Vga::memory() const { return memory_.data(); }
const uint8_t* Vga::dac() const { return dac_.data(); }
uint64_t Vga::generation() const { return generation_; }

}  // namespace pc
