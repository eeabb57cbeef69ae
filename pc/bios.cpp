// BIOS start state, video services (int 10h) and text output.
#include "pc/bios.h"

#include "pc/machine.h"
#include "pc/bios_data.h"
#include "pc/memory.h"
#include "pc/pc.h"
#include "pc/vga.h"

namespace pc {

namespace {

constexpr uint16_t kBlankCell = 0x0720;  // blank in light grey on black

uint8_t Columns(uint8_t mode) { return mode == 0x13 ? 40 : 80; }

// One pass over the arena and one note of the write: every new machine and
// every abort clears the screen, so it must cost next to nothing.
void ClearTextScreen(Machine& machine, uint8_t attr) {
  const uint32_t linear = uint32_t{kTextSeg} * 16;
  uint8_t* cells = machine.memory().data() + linear;
  for (uint16_t ofs = 0; ofs < kTextBytes; ofs += 2) {
    cells[ofs] = ' ';
    cells[ofs + 1] = attr;
  }
  machine.NoteArenaWrite(linear, kTextBytes);
}

}  // namespace

Bios::Bios(Machine& machine) : machine_(machine) {}

void Bios::Boot() {
  SetIntVec(0x08, BiosTimerHandler);
  SetIntVec(0x09, BiosKeyboardHandler);
  for (uint8_t v = 0x0A; v <= 0x0F; ++v) SetIntVec(v, BiosIrqHandler);
  PokeW(kBiosDataSeg, kBdaKeyBufferHead, kBdaKeyBuffer);
  PokeW(kBiosDataSeg, kBdaKeyBufferTail, kBdaKeyBuffer);
  PokeW(kBiosDataSeg, kBdaBufferStartPtr, kBdaKeyBuffer);
  PokeW(kBiosDataSeg, kBdaBufferEndPtr, kBdaKeyBufferEnd);
  PokeB(kBiosDataSeg, kBdaRows, kTextRows - 1);
  PokeW(kBiosDataSeg, kBdaCursorShape, 0x0607);
  SetMode(0x03);
}

void Bios::SetMode(uint8_t al) {
  const uint8_t mode = al & 0x7F;
  const bool clear = !(al & 0x80);
  if (mode != 0x03 && mode != 0x12 && mode != 0x13) return;  // not on this card
  Vga& vga = machine_.vga();
  vga.SetMode(mode, clear);
  // Programming the sequencer for a mode switches the screen back on.
  vga.SetDisplayEnabled(true);
  PokeB(kBiosDataSeg, kBdaVideoMode, mode);
  PokeW(kBiosDataSeg, kBdaColumns, Columns(mode));
  for (uint16_t page = 0; page < 8; ++page) {
    PokeW(kBiosDataSeg, static_cast<uint16_t>(kBdaCursor + 2 * page), 0);
  }
  if (mode == 0x03 && clear) ClearTextScreen(machine_, kBlankCell >> 8);
}

void Bios::TextOut(uint8_t ch, int attr, uint8_t fill_attr) {
  uint8_t column = PeekB(kBiosDataSeg, kBdaCursor);
  uint8_t row = PeekB(kBiosDataSeg, kBdaCursor + 1);
  if (column >= kTextColumns) column = kTextColumns - 1;
  if (row >= kTextRows) row = kTextRows - 1;
  switch (ch) {
    case 7:  // the bell: no speaker on this machine
      break;
    case 8:
      if (column > 0) --column;
      break;
    case 10:
      ++row;
      break;
    case 13:
      column = 0;
      break;
    default: {
      const uint16_t ofs = static_cast<uint16_t>((row * kTextColumns + column) * 2);
      PokeB(kTextSeg, ofs, ch);
      if (attr >= 0) PokeB(kTextSeg, static_cast<uint16_t>(ofs + 1), static_cast<uint8_t>(attr));
      if (++column == kTextColumns) {
        column = 0;
        ++row;
      }
      break;
    }
  }
  if (row == kTextRows) {
    constexpr uint16_t kRowBytes = kTextColumns * 2;
    MoveBytes(FarPtr{kTextSeg, kRowBytes}, FarPtr{kTextSeg, 0}, kTextBytes - kRowBytes);
    for (uint16_t ofs = kTextBytes - kRowBytes; ofs < kTextBytes; ofs += 2) {
      PokeW(kTextSeg, ofs, static_cast<uint16_t>((fill_attr << 8) | ' '));
    }
    row = kTextRows - 1;
  }
  PokeB(kBiosDataSeg, kBdaCursor, column);
  PokeB(kBiosDataSeg, kBdaCursor + 1, row);
}

void Bios::Int10(Registers& r) {
  Vga& vga = machine_.vga();
  switch (r.ah()) {
    case 0x00:
      SetMode(r.al());
      break;
    case 0x02:  // set cursor: DH row, DL column, BH page
      if (r.bh() < 8) {
        PokeB(kBiosDataSeg, static_cast<uint16_t>(kBdaCursor + 2 * r.bh()), r.dl());
        PokeB(kBiosDataSeg, static_cast<uint16_t>(kBdaCursor + 2 * r.bh() + 1), r.dh());
      }
      break;
    case 0x03:  // get cursor
      if (r.bh() < 8) {  // column then row in memory: DL column, DH row
        r.dx = PeekW(kBiosDataSeg, static_cast<uint16_t>(kBdaCursor + 2 * r.bh()));
      }
      r.cx = PeekW(kBiosDataSeg, kBdaCursorShape);
      break;
    case 0x0E: {  // teletype; the graphics modes only move the cursor
      const uint8_t mode = PeekB(kBiosDataSeg, kBdaVideoMode);
      const uint16_t ofs = static_cast<uint16_t>(
          (PeekB(kBiosDataSeg, kBdaCursor + 1) * kTextColumns + PeekB(kBiosDataSeg, kBdaCursor)) * 2);
      const uint8_t fill = PeekB(kTextSeg, static_cast<uint16_t>(ofs + 1));
      if (mode == 0x03) {
        TextOut(r.al(), -1, fill);
      } else if (r.al() != 13 && r.al() != 10 && r.al() != 8 && r.al() != 7) {
        uint8_t column = PeekB(kBiosDataSeg, kBdaCursor);
        if (++column < Columns(mode)) PokeB(kBiosDataSeg, kBdaCursor, column);
      }
      break;
    }
    case 0x0F:
      r.set_al(PeekB(kBiosDataSeg, kBdaVideoMode));
      r.set_ah(PeekB(kBiosDataSeg, kBdaColumns));
      r.set_bh(0);
      break;
    case 0x10:
      switch (r.al()) {
        case 0x10:  // one DAC register: BX index, DH red, CH green, CL blue
          vga.SetDacEntry(r.bl(), r.dh(), r.ch(), r.cl());
          break;
        case 0x12:  // a block from ES:DX: BX first, CX count
          for (uint16_t i = 0; i < r.cx; ++i) {
            const uint16_t at = static_cast<uint16_t>(r.dx + 3 * i);
            vga.SetDacEntry(static_cast<uint8_t>(r.bx + i), PeekB(r.es, at),
                            PeekB(r.es, static_cast<uint16_t>(at + 1)),
                            PeekB(r.es, static_cast<uint16_t>(at + 2)));
          }
          break;
        case 0x15: {
          uint8_t red = 0, green = 0, blue = 0;
          vga.GetDacEntry(r.bl(), red, green, blue);
          r.dx = Registers::Word(red, r.dl());
          r.cx = Registers::Word(green, blue);
          break;
        }
        case 0x17:
          for (uint16_t i = 0; i < r.cx; ++i) {
            uint8_t red = 0, green = 0, blue = 0;
            vga.GetDacEntry(static_cast<uint8_t>(r.bx + i), red, green, blue);
            const uint16_t at = static_cast<uint16_t>(r.dx + 3 * i);
            PokeB(r.es, at, red);
            PokeB(r.es, static_cast<uint16_t>(at + 1), green);
            PokeB(r.es, static_cast<uint16_t>(at + 2), blue);
          }
          break;
        case 0x1B:
          vga.SumToGrey(r.bl(), r.cx);
          break;
        default:
          break;
      }
      break;
    case 0x12:
      if (r.bl() == 0x36 && r.al() <= 1) {
        vga.SetDisplayEnabled(r.al() == 0);
        r.set_al(0x12);  // function supported
      }
      break;
    default:
      break;
  }
}

void Int10(Registers& r) {
  Machine& m = Machine::Current();
  m.InstructionBoundary();
  m.bios().Int10(r);
}

}  // namespace pc
