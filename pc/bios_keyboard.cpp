// The BIOS's hardware interrupt handlers and the keyboard services.
#include "pc/bios.h"
#include "pc/machine.h"
#include "pc/bios_data.h"
#include "pc/pc.h"

namespace pc {

namespace {

constexpr uint16_t kKeyboardData = 0x60;
constexpr uint16_t kSystemControl = 0x61;
// 1,573,040 ticks, which at the PC timer's rate of about 18.2 Hz make 24 hours.
constexpr uint32_t kTicksPerDay = 0x1800B0;

// Shift-state bits at 0040:0017.
constexpr uint8_t kRightShift = 0x01, kLeftShift = 0x02, kCtrl = 0x04, kAlt = 0x08;
constexpr uint8_t kScrollLock = 0x10, kNumLock = 0x20, kCapsLock = 0x40;

// ASCII of the set-1 make codes 00h..39h on a US keyboard, plain and shifted;
// 0 where the key has no character.
constexpr char kPlain[] =
    "\0\x1b" "1234567890-=\b\t"
    "qwertyuiop[]\r\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 ";
constexpr char kShifted[] =
    "\0\x1b" "!@#$%^&*()_+\b\0"
    "QWERTYUIOP{}\r\0"
    "ASDFGHJKL:\"~\0|"
    "ZXCVBNM<>?\0*\0 ";
constexpr uint8_t kTableSize = 0x3A;
// The 58 entries cover codes 00h to 39h; the extra one is the literal's own terminating zero. A
// character missing from either table would shift every later key, so the build stops instead.
static_assert(sizeof(kPlain) == kTableSize + 1 && sizeof(kShifted) == kTableSize + 1);

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Caps Lock swaps the table for letters only, so with Shift held as well a letter comes out small
// again, while '1' stays '1'. Ctrl keeps the low five bits of a letter: 'c' (63h) becomes 03h.
// Alt, and Ctrl with a non-letter, give 0.
uint8_t AsciiOf(uint8_t scan, uint8_t shift) {
  if (scan >= kTableSize || (shift & kAlt)) return 0;
  const bool shifted = (shift & (kLeftShift | kRightShift)) != 0;
  char c = shifted ? kShifted[scan] : kPlain[scan];
  if (IsLetter(c) && (shift & kCapsLock)) c = shifted ? kPlain[scan] : kShifted[scan];
  if (shift & kCtrl) return IsLetter(c) ? static_cast<uint8_t>(c & 0x1F) : 0;
  return static_cast<uint8_t>(c);
}

// Each handler ends with this; until it is sent, the interrupt controller holds back further
// interrupts of the same and lower priority.
void EndOfInterrupt() { OutPort(kPicCommandPort, kPicEndOfInterrupt); }

}  // namespace

void BiosTimerHandler() {
  uint32_t ticks = PeekW(kBiosDataSeg, kBdaTickCount) |
                   (uint32_t{PeekW(kBiosDataSeg, kBdaTickCount + 2)} << 16);
  // The count runs from 0 to 1800AFh; the tick that would reach 1800B0h stores 0 and sets the
  // midnight flag.
  if (++ticks >= kTicksPerDay) {
    ticks = 0;
    PokeB(kBiosDataSeg, kBdaMidnight, 1);
  }
  PokeW(kBiosDataSeg, kBdaTickCount, static_cast<uint16_t>(ticks));
  PokeW(kBiosDataSeg, kBdaTickCount + 2, static_cast<uint16_t>(ticks >> 16));
  EndOfInterrupt();
}

void BiosKeyboardHandler() {
  const uint8_t code = InPort(kKeyboardData);
  Machine::Current().bios().KeyboardByte(code);
  const uint8_t control = InPort(kSystemControl);
  // Pulsing bit 7 acknowledges the byte to the keyboard hardware, so the code must already have
  // been read from port 60h. The other bits are written back as they were.
  OutPort(kSystemControl, control | 0x80);
  OutPort(kSystemControl, control);
  EndOfInterrupt();
}

void BiosIrqHandler() { EndOfInterrupt(); }

// Head equal to tail means empty, so one slot stays unused and the 16 words hold 15 keys. After
// the slot at 3Ch the tail wraps to 1Eh.
bool Bios::PutKey(uint16_t key) {
  const uint16_t tail = PeekW(kBiosDataSeg, kBdaKeyBufferTail);
  uint16_t next = static_cast<uint16_t>(tail + 2);
  if (next >= kBdaKeyBufferEnd) next = kBdaKeyBuffer;
  if (next == PeekW(kBiosDataSeg, kBdaKeyBufferHead)) return false;  // full: key dropped
  PokeW(kBiosDataSeg, tail, key);
  PokeW(kBiosDataSeg, kBdaKeyBufferTail, next);
  return true;
}

void Bios::KeyboardByte(uint8_t code) {
  if (code == 0xE0) {
    e0_prefix_ = true;
    return;
  }
  // The prefix counts for one following byte only, so it is cleared before any of the returns
  // below.
  const bool extended = e0_prefix_;
  e0_prefix_ = false;
  if (code == 0xFF || code == 0x00) return;  // keyboard error or overrun
  const bool release = (code & 0x80) != 0;
  const uint8_t scan = code & 0x7F;
  uint8_t shift = PeekB(kBiosDataSeg, kBdaShiftState);
  // E0 2A and E0 36 are the shifts a keyboard fakes around the grey keys.
  if (extended && (scan == 0x2A || scan == 0x36)) return;
  // Right Ctrl and right Alt send the left keys' codes after E0, so both sides share one bit here.
  const uint8_t held = scan == 0x1D   ? kCtrl
                       : scan == 0x38 ? kAlt
                       : scan == 0x2A ? kLeftShift
                       : scan == 0x36 ? kRightShift
                                      : 0;
  if (held) {
    shift = release ? static_cast<uint8_t>(shift & ~held) : static_cast<uint8_t>(shift | held);
    PokeB(kBiosDataSeg, kBdaShiftState, shift);
    return;
  }
  if (release) return;
  switch (scan) {
    case 0x3A: PokeB(kBiosDataSeg, kBdaShiftState, shift ^ kCapsLock); return;
    case 0x45: PokeB(kBiosDataSeg, kBdaShiftState, shift ^ kNumLock); return;
    case 0x46: PokeB(kBiosDataSeg, kBdaShiftState, shift ^ kScrollLock); return;
    default: break;
  }
  uint8_t ascii = AsciiOf(scan, shift);
  if (extended) {
    // The grey keys are their keypad twins; only Enter and '/' give a character.
    ascii = scan == 0x1C ? '\r' : scan == 0x35 ? '/' : 0;
  }
  // Scan code high, character low: a plain 'a' is stored as 1E61h, and F1, which has no character,
  // as 3B00h.
  PutKey(static_cast<uint16_t>((scan << 8) | ascii));
}

void Bios::Int16(Registers& r) {
  switch (r.ah()) {
    case 0x00: {
      // The BIOS waits with interrupts on, else no key could ever come; its
      // return to the caller puts the caller's flag back.
      const bool caller_flag = machine_.interrupt_flag();
      EnableInterrupts();
      // The queue is filled by interrupt 9 through KeyboardByte and PutKey, so the condition can
      // only change while events are being run.
      while (PeekW(kBiosDataSeg, kBdaKeyBufferHead) == PeekW(kBiosDataSeg, kBdaKeyBufferTail)) {
        machine_.WaitForEvent();
      }
      machine_.set_interrupt_flag(caller_flag);
      const uint16_t head = PeekW(kBiosDataSeg, kBdaKeyBufferHead);
      r.ax = PeekW(kBiosDataSeg, head);
      uint16_t next = static_cast<uint16_t>(head + 2);
      if (next >= kBdaKeyBufferEnd) next = kBdaKeyBuffer;
      PokeW(kBiosDataSeg, kBdaKeyBufferHead, next);
      break;
    }
    case 0x01: {
      const uint16_t head = PeekW(kBiosDataSeg, kBdaKeyBufferHead);
      // Zero flag set means no key is waiting, and AX is then left alone. A waiting key is only
      // copied; the head stays put, so function 00h still returns it.
      r.zero_flag = head == PeekW(kBiosDataSeg, kBdaKeyBufferTail);
      if (!r.zero_flag) r.ax = PeekW(kBiosDataSeg, head);
      break;
    }
    case 0x02:
      r.set_al(PeekB(kBiosDataSeg, kBdaShiftState));
      break;
    default:
      break;
  }
}

void Int16(Registers& r) {
  Machine& m = Machine::Current();
  m.InstructionBoundary();
  m.bios().Int16(r);
}

}  // namespace pc
