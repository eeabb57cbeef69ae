// The one interface between the machine and a front end: frames and the
// card's samples come out, pacing and input go in (input through the
// Machine's device accessors, see machine.h).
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

}  // namespace pc
