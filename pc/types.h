// Basic types of the emulated PC: machine time, far pointers, the register
// record of the software interrupt services.
#pragma once

#include <cstdint>
#include <limits>

namespace pc {

// Machine time in nanoseconds since program start. Device rates that are not
// whole nanoseconds (the PIT's 1.193182 MHz, the 70.086 Hz retrace) are kept
// exact in the long run by computing each event from a fixed origin with
// integer arithmetic, never by adding a rounded period.
using Time = int64_t;
inline constexpr Time kNever = std::numeric_limits<Time>::max();
inline constexpr Time kMicrosecond = 1000;
inline constexpr Time kMillisecond = 1000 * kMicrosecond;
inline constexpr Time kSecond = 1000 * kMillisecond;

// A real-mode address: segment and offset; linear address segment*16+offset.
struct FarPtr {
  uint16_t seg = 0;
  uint16_t ofs = 0;
  constexpr uint32_t Linear() const { return uint32_t{seg} * 16u + ofs; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

struct Registers;
// The mouse driver's event handler: called with the driver's registers
// (AX condition mask, BX buttons, CX x, DX y).
using MouseHandler = void (*)(const Registers& r);

// Registers passed to and from the BIOS and driver services (Int10, Int16,
// Int33). Byte halves are reached through the accessors.
struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, es = 0, ds = 0;
  bool zero_flag = false;
  bool carry_flag = false;
  // The far procedure a service is given in ES:DX (mouse function 0Ch).
  MouseHandler far_proc = nullptr;

  static constexpr uint8_t Lo(uint16_t w) { return static_cast<uint8_t>(w & 0xFF); }
  static constexpr uint8_t Hi(uint16_t w) { return static_cast<uint8_t>(w >> 8); }
  static constexpr uint16_t Word(uint8_t hi, uint8_t lo) {
    return static_cast<uint16_t>((hi << 8) | lo);
  }
  uint8_t al() const { return Lo(ax); }
  uint8_t ah() const { return Hi(ax); }
  uint8_t bl() const { return Lo(bx); }
  uint8_t bh() const { return Hi(bx); }
  uint8_t cl() const { return Lo(cx); }
  uint8_t ch() const { return Hi(cx); }
  uint8_t dl() const { return Lo(dx); }
  uint8_t dh() const { return Hi(dx); }
  void set_al(uint8_t v) { ax = Word(ah(), v); }
  void set_ah(uint8_t v) { ax = Word(v, al()); }
  void set_bl(uint8_t v) { bx = Word(bh(), v); }
  void set_bh(uint8_t v) { bx = Word(v, bl()); }
};

// A hardware or software interrupt handler, and any parameterless procedure
// the run-time calls (exit procedures).
using Handler = void (*)();
using Proc = void (*)();

}  // namespace pc
