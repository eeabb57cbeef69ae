// VGA with the two SVGA bank schemes the program knows: an ET4000-type
// segment select at 3CDh and a Trident-type sequencer register 0Eh, over
// 1 MiB of video memory. Ports 3C0h..3DFh (offset = port - 3C0h). Only what
// mode 13h drawing, the DAC and the display start need is modelled; the BIOS
// (bios.cpp) drives mode sets and the other int 10h services through the
// methods below.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "pc/device.h"
#include "pc/zeroed_bytes.h"

namespace pc {

class Vga : public TimedDevice {
 public:
  static constexpr uint32_t kMemorySize = 1 << 20;
  Vga();
  uint8_t Read(uint16_t offset) override;
  void Write(uint16_t offset, uint8_t value) override;
  Time NextEvent() const override;  // next start of a vertical retrace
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

  // Vertical timing: one retrace every 1/70.086 s, the sync pulse and the
  // vertical blanking interval around it.
  static constexpr Time kSyncLength = 64 * kMicrosecond;
  static constexpr Time kBlankLead = 190 * kMicrosecond;   // blanking before sync
  static constexpr Time kBlankLength = 1400 * kMicrosecond;
  // Start of retrace `index` (index 1 is the first after power-on).
  static Time RetraceStart(int64_t index);

 private:
  void RunUntil(Time now) override;  // the retraces up to `now`
  void LoadDefaultPalette(uint8_t mode);
  void ClearBanks(int count);  // zeroes the first `count` 64 KiB banks
  // Input status 1 (3DAh), which the program polls in tight loops: two
  // subtractions and compares, no division. Bit 3 vertical sync, bit 0
  // vertical blanking.
  uint8_t InputStatus() const {
    const Time now = Now();
    const Time since = now - last_retrace_;
    uint8_t status = 0;
    if (since < kSyncLength) status |= 0x08;
    if (since < kBlankLength - kBlankLead || next_retrace_ - now <= kBlankLead) status |= 0x01;
    return status;
  }

  ZeroedBytes memory_{kMemorySize};
  // The 64 KiB banks that Window() handed out since they were last zero.
  std::array<bool, kMemorySize / 0x10000> written_banks_{};
  std::array<uint8_t, 768> dac_{};
  uint16_t dac_write_pos_ = 0;  // entry * 3 + component
  uint16_t dac_read_pos_ = 0;
  bool dac_reading_ = false;    // last index set was the read index
  uint8_t sequencer_index_ = 0;
  uint8_t trident_bank_reg_ = 0x02;  // sequencer 0Eh (bank 0 after XOR 2)
  uint8_t segment_select_ = 0;       // 3CDh
  uint8_t write_bank_ = 0;
  uint8_t read_bank_ = 0;
  uint8_t crtc_index_ = 0;
  uint16_t start_address_ = 0;
  uint8_t mode_ = 0x03;
  bool display_enabled_ = true;
  uint64_t generation_ = 0;
  int64_t next_retrace_index_ = 1;
  Time next_retrace_ = 0;
  Time last_retrace_ = -kSecond;  // no retrace yet: far in the past
};

}  // namespace pc
