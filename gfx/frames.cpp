// Frame sets: one ImageRecord per character code, each in a segment block
// of its own; text is drawn frame after frame on one line.
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"

#include <cstring>

#include "services/services.h"
#include "bank/bank.h"
#include "pc/pc.h"

uint16_t FrameSegments[format::kFrameSlots];

void ResetFrameGlobals() { std::memset(FrameSegments, 0, sizeof FrameSegments); }

[[noreturn]] static void FrameMemoryError() {
  pc::Registers r;
  r.ax = 0x0003;
  pc::Int10(r);
  pc::WriteLn("error allocating memory for frames");
  pc::Halt(255);
}

void LoadFrameSet(const std::string& Name) {
  for (uint16_t& slot : FrameSegments) slot = 0;
  BankOpen(Name);
  int i = 0;
  // Frames past code 255 have no slot and are not loaded.
  while (!EndOfEntry && i < format::kFrameSlots) {
    uint16_t width, height;
    if (!PeekImageHeader(width, height)) break;
    // A record past the 16-bit count is damaged. One that fits but is more
    // than a segment block can hold (65,520 to 65,535 bytes) is left to
    // TryAllocSegmentBlock, which refuses it like any request the heap
    // cannot meet.
    const uint16_t size = ImageRecordSize(width, height, format::kMaxImageRecord, Name);
    uint16_t seg;
    if (!TryAllocSegmentBlock(seg, size)) FrameMemoryError();
    FrameSegments[i] = seg;
    ReadImageRecord(pc::FarPtr{seg, 0}, size);
    ++i;
  }
  BankClose();
}

static void DrawTextLine(int16_t X, int16_t Y, const std::string& Text) {
  int16_t pen = X;
  for (char ch : Text) {
    const uint16_t seg = FrameSegments[static_cast<uint8_t>(ch)];
    // A code without a frame draws nothing and advances like a frame of
    // width 0.
    const uint16_t width = seg != 0 ? pc::PeekW(seg, 0) : 0;
    DrawImage(pc::FarPtr{seg, 0}, pc::VideoWindow(), pen, Y);
    pen = static_cast<int16_t>(pen + width + 1);
  }
}

void DrawText(int16_t X, int16_t Y, const std::string& Text) {
  SelectVideoBank(0);
  DrawTextLine(X, Y, Text);
  if (!HasSecondPage(ConfigRecord.VideoCard)) return;
  SelectVideoBank(1);
  DrawTextLine(X, Y, Text);
}
