// The abort line on the colour text screen, and decimal numbers as text.
#include "services/services.h"
#include "services/services_internal.h"

#include <algorithm>

#include "pc/bios_data.h"
#include "pc/pc.h"

namespace {
constexpr size_t kMaxText = 255;
constexpr uint8_t kBrightWhite = 0x0F;
}  // namespace

void FatalAbort(uint8_t Code, const std::string& Message) {
  // The message may live in data that the steps below disturb.
  const std::string message = Message;
  pc::Registers r;
  r.ax = 0x0003;
  pc::Int10(r);
  // Leave the cursor on row 5, below the line, for whatever prints next.
  for (int i = 0; i < 5; ++i) pc::WriteLn();
  std::string line = "Aborted: (" + DecimalStr(Code) + ") " + message;
  if (line.size() > kMaxText) line.resize(kMaxText);
  PokeText(1, 2, line);
  pc::Halt(Code);
}

void PokeText(uint8_t Column, uint8_t Row, const std::string& Text) {
  const size_t length = std::min(Text.size(), kMaxText);
  // No clipping: past column 79 the text runs on at the start of the next
  // row, as the screen memory is one run of cells.
  for (size_t i = 1; i <= length; ++i) {
    const auto ofs = static_cast<uint16_t>(Row * 160 + (Column + i) * 2);
    pc::PokeB(pc::kTextSeg, ofs, static_cast<uint8_t>(Text[i - 1]));
    pc::PokeB(pc::kTextSeg, static_cast<uint16_t>(ofs + 1), kBrightWhite);
  }
}

std::string DecimalStr(int32_t Value) { return std::to_string(Value); }
