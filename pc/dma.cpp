// Intel 8237A DMA controller, first (8-bit) controller, and the page
// registers (offset = the port number):
//
//   port  R/W  register
//   00h   R/W  channel 0 current address (W: base and current), low then high
//   01h   R/W  channel 0 current count   (W: base and current), low then high
//   02h-07h    the same for channels 1, 2, 3
//   08h   R    status: bits 0-3 terminal count of channel 0-3 (cleared by
//              the read), bits 4-7 request pending
//         W    command: bit 2 controller disable
//   09h   W    request register (software requests; not used here)
//   0Ah   W    single mask: bits 0-1 channel, bit 2 set / clear the mask
//   0Bh   W    mode: bits 0-1 channel, 2-3 transfer type (00 verify,
//              01 write to memory, 10 read from memory), bit 4
//              auto-initialise, bit 5 address decrement, 6-7 transfer mode
//   0Ch   W    clear the byte pointer flip-flop
//   0Dh   W    master clear (like a reset: all channels masked)
//   0Eh   W    clear all mask bits
//   0Fh   W    all mask bits: bits 0-3 channels 0-3
//   87h, 83h, 81h, 82h  R/W  page (address bits 16-19) of channel 0, 1, 2, 3
//
// The byte pointer flip-flop is shared by all address and count registers:
// each access to one of them toggles it; low byte first.
#include "pc/dma.h"

namespace pc {

Dma::Dma(Memory& memory) : memory_(memory) { MasterClear(); }

void Dma::MasterClear() {
  for (Channel& c : channels_) c.masked = true;
  flip_flop_high_ = false;
  command_ = 0;
  status_ = 0;
}

void Dma::WriteWordHalf(uint16_t& base, uint16_t& current, uint8_t value) {
  if (flip_flop_high_) {
    base = static_cast<uint16_t>((base & 0x00FF) | (value << 8));
  } else {
    base = static_cast<uint16_t>((base & 0xFF00) | value);
  }
  current = base;
  flip_flop_high_ = !flip_flop_high_;
}

uint8_t Dma::ReadWordHalf(uint16_t value) {
  const uint8_t half = static_cast<uint8_t>(flip_flop_high_ ? value >> 8 : value & 0xFF);
  flip_flop_high_ = !flip_flop_high_;
  return half;
}

uint8_t Dma::Read(uint16_t offset) {
  if (offset < 0x08) {
    Channel& c = channels_[offset >> 1];
    return ReadWordHalf((offset & 1) ? c.count : c.address);
  }
  if (offset == 0x08) {
    const uint8_t value = status_;
    status_ &= 0xF0;
    return value;
  }
  if (offset >= 0x80 && offset <= 0x8F) return pages_[offset - 0x80];
  return 0xFF;
}

void Dma::Write(uint16_t offset, uint8_t value) {
  if (offset < 0x08) {
    Channel& c = channels_[offset >> 1];
    if (offset & 1) {
      WriteWordHalf(c.base_count, c.count, value);
    } else {
      WriteWordHalf(c.base_address, c.address, value);
    }
    return;
  }
  if (offset >= 0x80 && offset <= 0x8F) {
    pages_[offset - 0x80] = value;
    return;
  }
  switch (offset) {
    case 0x08:
      command_ = value;
      break;
    case 0x0A:
      channels_[value & 3].masked = (value & 0x04) != 0;
      break;
    case 0x0B:
      channels_[value & 3].mode = value;
      break;
    case 0x0C:
      flip_flop_high_ = false;
      break;
    case 0x0D:
      MasterClear();
      break;
    case 0x0E:
      for (Channel& c : channels_) c.masked = false;
      break;
    case 0x0F:
      for (int i = 0; i < 4; ++i) channels_[i].masked = ((value >> i) & 1) != 0;
      break;
    default:
      break;
  }
}

bool Dma::Transfer(int channel, uint8_t& byte) { return Transfer(channel, &byte, 1) == 1; }

uint16_t Dma::Transfer(int channel, uint8_t* bytes, uint16_t count) {
  Channel& c = channels_[channel & 3];
  if (c.masked || (command_ & 0x04)) return 0;
  // The page register does not count: a run wraps within its 64 KiB page.
  const uint32_t page_base = uint32_t{page(channel) & 0x0Fu} << 16;
  const bool down = (c.mode & 0x20) != 0;
  uint16_t done = 0;
  while (done < count) {
    bytes[done++] = memory_.At(page_base | c.address);
    c.address = static_cast<uint16_t>(down ? c.address - 1 : c.address + 1);
    const bool terminal = c.count == 0;
    c.count = static_cast<uint16_t>(c.count - 1);
    if (!terminal) continue;
    status_ |= static_cast<uint8_t>(1 << (channel & 3));
    if (c.mode & 0x10) {
      c.address = c.base_address;
      c.count = c.base_count;
    } else {
      c.masked = true;
      break;
    }
  }
  return done;
}

bool Dma::masked(int channel) const { return channels_[channel & 3].masked; }
uint8_t Dma::mode(int channel) const { return channels_[channel & 3].mode; }

uint32_t Dma::address(int channel) const {
  return (uint32_t{page(channel) & 0x0Fu} << 16) | channels_[channel & 3].address;
}

uint16_t Dma::count(int channel) const { return channels_[channel & 3].count; }
uint8_t Dma::page(int channel) const { return pages_[kPagePort[channel & 3] - 0x80]; }

}  // namespace pc
