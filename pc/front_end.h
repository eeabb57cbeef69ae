// The one face of the machine toward a front end: frames, the text screen
// and the card's samples come out; key bytes, the stick, the mouse and a
// close request go in. A front end builds a Machine (machine.h), attaches
// a FrontEnd, Runs the program and meets the machine only through what
// this header declares; it includes no device header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pc/types.h"

namespace pc {

struct DisplayFrame {
  enum class Kind : uint8_t {
    kBlank,     // display switched off, or a mode we do not show (12h)
    kGraphics,  // mode 13h: 320x200 palette indices
    kText,      // mode 3: 80x25 cells of character, attribute
  };
  Kind kind = Kind::kBlank;
  const uint8_t* pixels = nullptr;  // 64000 bytes from the CRTC start address
  const uint8_t* dac = nullptr;     // 256 x (r, g, b), 6-bit values
  const uint8_t* text = nullptr;    // 4000 bytes at B800:0000
  uint8_t cursor_column = 0, cursor_row = 0;
  // Changes whenever anything that shapes the picture may have changed;
  // equal generations mean an identical picture.
  uint64_t generation = 0;
};

class Machine;

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // At the start of every vertical retrace (70.086 Hz in mode 13h). The
  // pointers are valid during the call only.
  virtual void OnFrame(const DisplayFrame& frame, Time now) { (void)frame; (void)now; }
  // Samples the card played (8-bit unsigned mono) at `rate` Hz, in order,
  // ending at machine time `now`.
  virtual void OnSamples(const uint8_t* samples, size_t count, uint32_t rate, Time now) {
    (void)samples; (void)count; (void)rate; (void)now;
  }
  // Called at least once per millisecond of machine time: a headless front
  // end feeds its scripted input here, a paced one sleeps until the wall
  // clock has caught up and polls its window.
  virtual void OnSync(Time now) { (void)now; }
};

// What goes in. Each call takes effect at the machine's next instruction
// boundary and keeps its schedule right: a front end may call them from
// any of the callbacks above or between runs.
//
// One byte of a set-1 scan code (E0 prefixes are bytes of their own) into
// the keyboard controller's queue; each raises IRQ 1 in turn.
void PushKeyByte(Machine& machine, uint8_t byte);
// A stick on the game port; without it the axis bits never drop. The
// program looks for one at its start, so attach before Run.
void AttachStick(Machine& machine);
// Stick position 0..100 per axis (50 is centre) and buttons 1-4 as bits
// 0-3, set = pressed.
void SetStick(Machine& machine, uint8_t x, uint8_t y, uint8_t buttons);
// The pointer at (x, y) in the mouse driver's units.
void MoveMouse(Machine& machine, int16_t x, int16_t y);
// The window was closed, or the process was told to end: the program ends
// with exit code 255 through its exit chain.
void RequestClose(Machine& machine);

// What comes out besides the callbacks: the displayed picture right now,
// and the 80x25 cells (character, attribute) of the text screen.
DisplayFrame CurrentFrame(Machine& machine);
const uint8_t* TextScreen(Machine& machine);
// One period of the timer interrupt as the program has set it (the BIOS's
// 54.9 ms until it does): how often the program looks at its input.
Time TimerPeriod(Machine& machine);

}  // namespace pc
