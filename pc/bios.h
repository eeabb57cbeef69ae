// The BIOS of the machine: the video services (int 10h), the keyboard
// services (int 16h) over the key buffer that its interrupt 9 handler fills,
// the tick count its interrupt 8 handler keeps, and the text output that the
// teletype service and the run-time's console share.
#pragma once

#include <cstdint>

#include "pc/types.h"

namespace pc {

class Machine;

class Bios {
 public:
  explicit Bios(Machine& machine);
  // The state the BIOS leaves when DOS starts a program: its handlers in the
  // vector table, the data area filled in, mode 3 with a cleared screen.
  void Boot();

  void Int10(Registers& r);
  void Int16(Registers& r);

  // The set-1 scan code byte that interrupt 9 has read from port 60h.
  void KeyboardByte(uint8_t code);
  // One character to the text screen at the cursor: CR, LF, BS and BEL are
  // controls; the screen scrolls up at row 25, the new row in `fill_attr`.
  // A negative `attr` keeps the cell's attribute (teletype output).
  void TextOut(uint8_t ch, int attr, uint8_t fill_attr);

 private:
  void SetMode(uint8_t al);
  bool PutKey(uint16_t key);
  Machine& machine_;
  bool e0_prefix_ = false;
};

// The BIOS's interrupt handlers, as found in the vector table at start.
void BiosTimerHandler();     // 08h: tick count, midnight flag, EOI
void BiosKeyboardHandler();  // 09h: key buffer and shift state, EOI
void BiosIrqHandler();       // 0Ah..0Fh: EOI only

}  // namespace pc
