// The run-time's console: direct output to the colour text screen at the
// BIOS cursor, and the calibration of its Delay loop.
#include "pc/bios.h"
#include "pc/machine.h"
#include "pc/bios_data.h"
#include "pc/pc.h"

namespace pc {

uint8_t TextAttr = 0x07;

namespace {

uint32_t BiosTicks() {
  return PeekW(kBiosDataSeg, kBdaTickCount) |
         (uint32_t{PeekW(kBiosDataSeg, kBdaTickCount + 2)} << 16);
}

}  // namespace

void ConsoleStart() {
  // The delay loop is timed against one whole BIOS tick: wait for a tick to
  // begin, then count through the next one. Delay itself runs on machine
  // time, so the count is not kept, but the start takes as long as it did.
  Machine& m = Machine::Current();
  for (int edges = 0; edges < 2; ++edges) {
    const uint32_t start = BiosTicks();
    while (BiosTicks() == start) m.WaitForEvent();
  }
}

void Write(const std::string& text) {
  Bios& bios = Machine::Current().bios();
  for (const char c : text) bios.TextOut(static_cast<uint8_t>(c), TextAttr, TextAttr);
}

void WriteLn(const std::string& text) { Write(text + "\r\n"); }

}  // namespace pc
