// VGA with the two SVGA bank schemes the program knows: an ET4000-type
// segment select at 3CDh and a Trident-type sequencer register 0Eh, over
// 1 MiB of video memory. Ports 3C0h..3DFh (offset = port - 3C0h). Only what
// mode 13h drawing, the DAC and the display start need is modelled; the BIOS
// (bios.cpp) drives mode sets and the other int 10h services through the
// methods below.
#pragma once

#include <cstdint>
#include <functional>

#include "pc/device.h"

namespace pc {

class Vga : public Device {
 public:
  static constexpr uint32_t kMemorySize = 1 << 20;
  Vga();
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  void Advance(Time now) override;   // vertical retrace timing
  Time NextEvent() const override;   // next start of a vertical retrace
  // Called at the start of each vertical retrace.
  std::function<void()> on_retrace;

  // BIOS-level operations.
  void SetMode(uint8_t mode, bool clear);  // 03h, 12h, 13h; default palette
  uint8_t mode() const;
  void SetDisplayEnabled(bool enabled);     // int 10h AH=12h BL=36h
  bool display_enabled() const;
  void SumToGrey(uint8_t first, uint16_t count);  // weights 30/59/11
  void SetDacEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
  void GetDacEntry(uint8_t index, uint8_t& r, uint8_t& g, uint8_t& b) const;

  // The 64 KiB window of the current write bank (A000h).
  uint8_t* Window();
  uint8_t write_bank() const;
  uint8_t read_bank() const;
  // Display start in bytes (mode 13h: CRTC start address x 4).
  uint32_t StartByte() const;
  const uint8_t* memory() const;
  const uint8_t* dac() const;  // 768 bytes, 6-bit values
  // Bumped on everything that may change the displayed picture (window
  // handed out, DAC write, start address, display on/off, mode set).
  uint64_t generation() const;
  // (private state added by the implementation)
};

}  // namespace pc
