// Intel 8237A DMA controller (first controller, 8-bit channels 0-3) with its
// page registers. The machine maps ports 00h..0Fh and 80h..8Fh to it; the
// offset passed is the port number itself. Transfers read the arena.
#pragma once

#include <array>
#include <cstdint>

#include "pc/device.h"
#include "pc/memory.h"

namespace pc {

class Dma : public Device {
 public:
  explicit Dma(Memory& memory);
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  // A device's DREQ serviced once: reads the next byte of `channel` from
  // memory into `byte` and steps address and count (auto-initialise reloads
  // at terminal count). False when the channel is masked or has finished.
  bool Transfer(int channel, uint8_t& byte);
  // Up to `count` such transfers in a row into `bytes`; stops early where the
  // channel masks itself. Returns how many were made.
  uint16_t Transfer(int channel, uint8_t* bytes, uint16_t count);
  bool masked(int channel) const;
  uint8_t mode(int channel) const;
  uint32_t address(int channel) const;   // current 20-bit address, page included
  uint16_t count(int channel) const;     // current count register
  uint8_t page(int channel) const;

 private:
  struct Channel {
    uint16_t base_address = 0, base_count = 0;
    uint16_t address = 0, count = 0;
    uint8_t mode = 0;
    bool masked = true;
  };
  // Page register port (80h..8Fh) of each channel.
  static constexpr uint8_t kPagePort[4] = {0x87, 0x83, 0x81, 0x82};

  void WriteWordHalf(uint16_t& base, uint16_t& current, uint8_t value);
  uint8_t ReadWordHalf(uint16_t value);
  void MasterClear();

  Memory& memory_;
  std::array<Channel, 4> channels_{};
  std::array<uint8_t, 16> pages_{};  // ports 80h..8Fh, read back as written
  bool flip_flop_high_ = false;      // the next address/count byte is the high one
  uint8_t command_ = 0;
  uint8_t status_ = 0;               // bits 0-3 terminal count reached
};

}  // namespace pc
