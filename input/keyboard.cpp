// The keyboard handler replaces the BIOS one completely while installed, so
// the BIOS key buffer and shift states (and Ctrl-Alt-Del, Ctrl-Break) see
// nothing until it is taken out again.
#include "input/input.h"
#include "input/input_internal.h"

#include <cstring>

#include "pc/bios_data.h"
#include "pc/pc.h"

uint8_t KeyTable[256];
pc::Handler OldKeyboardVector;

void ResetKeyboardGlobals() {
  std::memset(KeyTable, 0, sizeof KeyTable);
  OldKeyboardVector = nullptr;
}

namespace {

constexpr uint16_t kKeyboardData = 0x60;
constexpr uint16_t kSystemControl = 0x61;

constexpr uint8_t kExtendedPrefix = 0xE0;
constexpr uint8_t kKeyboardError = 0xFF;
constexpr uint8_t kReleaseBit = 0x80;
constexpr uint8_t kScanAlt = 0x38;
constexpr uint8_t kScanQ = 0x10;

void EmergencyExit() {
  pc::Registers r;
  r.ax = 0x0003;
  pc::Int10(r);
  pc::TextAttr = 15;
  pc::WriteLn("Emergency exit by users request.");
  pc::Halt(255);
}

}  // namespace

void KeyboardHandler() {
  const uint8_t c = pc::InPort(kKeyboardData);
  // The byte after an E0 prefix is taken as an ordinary code, so right Alt
  // counts as Alt and the grey arrows as the keypad arrows.
  if (c != kExtendedPrefix && c != kKeyboardError) {
    const uint8_t k = c & 0x7F;
    if (c & kReleaseBit) {
      KeyTable[k] = 0;
    } else {
      // A held key never reads 0 again: after 255 the count goes on at 128.
      KeyTable[k] = KeyTable[k] == 255 ? 128 : static_cast<uint8_t>(KeyTable[k] + 1);
    }
  }
  const uint8_t control = pc::InPort(kSystemControl);
  pc::OutPort(kSystemControl, control | 0x80);
  pc::OutPort(kSystemControl, control & 0x7F);
  pc::DisableInterrupts();
  pc::OutPort(pc::kPicCommandPort, pc::kPicEndOfInterrupt);
  // Tested after every byte, so the order in which the two keys go down
  // does not matter. The exit chain runs from inside the interrupt.
  if (KeyTable[kScanAlt] != 0 && KeyTable[kScanQ] != 0) EmergencyExit();
}

void ClearKeys() {
  for (int k = 0; k < 128; ++k) KeyTable[k] = 0;
  for (;;) {
    pc::Registers r;
    r.set_ah(0x01);
    pc::Int16(r);
    if (r.zero_flag) break;
    r = pc::Registers{};
    r.set_ah(0x00);
    pc::Int16(r);
  }
  // Drop the held Shift, Ctrl and Alt states; keep the lock states and Insert.
  const uint8_t shift = pc::PeekB(pc::kBiosDataSeg, pc::kBdaShiftState);
  pc::PokeB(pc::kBiosDataSeg, pc::kBdaShiftState, shift & 0xF0);
}

void InstallKeyboard() {
  ClearKeys();
  OldKeyboardVector = pc::GetIntVec(9);
  pc::SetIntVec(9, KeyboardHandler);
}

void RestoreKeyboard() { pc::SetIntVec(9, OldKeyboardVector); }
