/*
 * Exercises the emulated BIOS video, keyboard and timer services and the console output built on
 * the text screen. A test creates a Machine, calls the services through free functions that take
 * no machine argument, and reads the outcome from that machine's text memory, BIOS data area or
 * VGA state. Work that depends on timer ticks or keyboard interrupts runs inside RunProgram, where
 * emulated time passes. Key bytes enter at the keyboard controller and come out through Int16 as
 * scan code and character.
 */
#include "pc/bios.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/keyboard_controller.h"
#include "pc/machine.h"
#include "pc/bios_data.h"
#include "pc/memory.h"
#include "pc/pc.h"
#include "pc/pic.h"
#include "pc/vga.h"
#include "tests/support/run_program.h"

namespace pc {
namespace {

// A text cell is two bytes, character first and attribute second, with 80 cells to a row. Row 3,
// column 5 is cell 245, so its character is at offset 490 and its attribute at 491.
std::string Row(Machine& m, int row, int length) {
  std::string text;
  for (int c = 0; c < length; ++c) text += static_cast<char>(m.memory().At(kTextSeg, static_cast<uint16_t>((row * 80 + c) * 2)));
  return text;
}

uint8_t Attr(Machine& m, int row, int column) {
  return m.memory().At(kTextSeg, static_cast<uint16_t>((row * 80 + column) * 2 + 1));
}

// Returns column first, then row, the order of the two bytes in the data area. DX in a cursor call
// has the row in its high byte, so 0x0305 comes back here as (5, 3).
std::pair<int, int> Cursor(Machine& m) {
  return {m.memory().At(kBiosDataSeg, kBdaCursor), m.memory().At(kBiosDataSeg, kBdaCursor + 1)};
}

// Segment registers keep their defaults, so a service that takes a table through ES:DX needs its
// Registers filled in by hand.
Registers Call10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  Registers r;
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  Int10(r);
  return r;
}

TEST(BiosVideo, BootsInMode3WithABlankScreen) {
  Machine m;
  EXPECT_EQ(m.vga().mode(), 0x03);
  EXPECT_EQ(m.memory().At(kTextSeg, 0), ' ');
  EXPECT_EQ(Attr(m, 24, 79), 0x07);
  EXPECT_EQ(CurrentFrame(m).kind, DisplayFrame::Kind::kText);
}

TEST(BiosVideo, ModeSetUpdatesTheDataAreaAndMode3ClearsUnlessAskedToKeep) {
  Machine m;
  const Registers info13 = [] {
    Call10(0x0013);
    // Function 0F returns the mode in AL, the number of columns in AH and the active page in BH.
    return Call10(0x0F00);
  }();
  EXPECT_EQ(info13.al(), 0x13);
  EXPECT_EQ(info13.ah(), 40);
  EXPECT_EQ(info13.bh(), 0);
  EXPECT_EQ(m.vga().mode(), 0x13);

  Call10(0x0003);
  Write("kept");
  Call10(0x0200, 0, 0, 0x0305);  // cursor row 3, column 5
  EXPECT_EQ(Cursor(m), std::make_pair(5, 3));
  EXPECT_EQ(Call10(0x0300).dx, 0x0305);
  Call10(0x0083);  // bit 7: keep the memory
  EXPECT_EQ(Row(m, 0, 4), "kept");
  // The cursor goes home on a mode set even when the screen contents are kept.
  EXPECT_EQ(Cursor(m), std::make_pair(0, 0));
  Call10(0x0003);
  EXPECT_EQ(Row(m, 0, 4), "    ");
  const Registers info3 = Call10(0x0F00);
  EXPECT_EQ(info3.al(), 0x03);
  EXPECT_EQ(info3.ah(), 80);
}

TEST(BiosVideo, DacServicesAndDisplaySwitch) {
  Machine m;
  Call10(0x0013);
  Call10(0x1010, 5, 0x2A15, 0x3F00);  // 5: red 3F, green 2A, blue 15
  const Registers one = Call10(0x1015, 5);
  EXPECT_EQ(one.dh(), 0x3F);
  EXPECT_EQ(one.ch(), 0x2A);
  EXPECT_EQ(one.cl(), 0x15);

  const uint8_t block[6] = {1, 2, 3, 4, 5, 6};
  // Bytes 1 and 2 land at FFFE and FFFF, bytes 3 to 6 at 0000 to 0003 of the same segment.
  CopyToArena(block, FarPtr{0x2000, 0xFFFE}, 6);  // the table wraps in its segment
  Registers set;
  set.ax = 0x1012;
  // The entry number wraps as well: 255 takes 1, 2, 3 and entry 0 takes 4, 5, 6.
  set.bx = 0xFF;  // 255, then 0
  set.cx = 2;
  set.es = 0x2000;
  set.dx = 0xFFFE;
  Int10(set);
  uint8_t r = 0, g = 0, b = 0;
  m.vga().GetDacEntry(0, r, g, b);
  EXPECT_EQ(std::vector<uint8_t>({r, g, b}), std::vector<uint8_t>({4, 5, 6}));
  // BX and CX carry over, so the same two entries are read back, this time into a table that does
  // not wrap.
  Registers get = set;
  get.ax = 0x1017;
  get.es = 0x3000;
  get.dx = 0;
  Int10(get);
  uint8_t back[6] = {};
  CopyFromArena(FarPtr{0x3000, 0}, back, 6);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 6), std::vector<uint8_t>(block, block + 6));

  // Turns one entry, number 5, into a grey. It still held three different components, because the
  // block above touched only 255 and 0.
  Call10(0x101B, 5, 1);
  m.vga().GetDacEntry(5, r, g, b);
  EXPECT_EQ(r, g);
  EXPECT_EQ(g, b);

  // AL returns 0x12 to say that the function is supported. Switching the display off blanks the
  // frame but leaves the mode, so graphics return when it is switched on.
  EXPECT_EQ(Call10(0x1201, 0x36).al(), 0x12);
  EXPECT_FALSE(m.vga().display_enabled());
  EXPECT_EQ(CurrentFrame(m).kind, DisplayFrame::Kind::kBlank);
  Call10(0x1200, 0x36);
  EXPECT_TRUE(m.vga().display_enabled());
  EXPECT_EQ(CurrentFrame(m).kind, DisplayFrame::Kind::kGraphics);
}

TEST(Console, WriteGoesToTheCursorInTextAttrAndWriteLnEndsTheLine) {
  Machine m;
  TextAttr = 0x1E;
  Write("AB");
  EXPECT_EQ(Cursor(m), std::make_pair(2, 0));
  EXPECT_EQ(Row(m, 0, 2), "AB");
  EXPECT_EQ(Attr(m, 0, 1), 0x1E);
  EXPECT_EQ(Attr(m, 0, 2), 0x07);
  WriteLn("C");
  EXPECT_EQ(Cursor(m), std::make_pair(0, 1));
  // From row 1, column 0, 80 characters fill the row and the last one goes to row 2, leaving the
  // cursor in column 1.
  Write(std::string(81, 'x'));  // wraps at the right margin
  EXPECT_EQ(Cursor(m), std::make_pair(1, 2));
  // The first backspace reaches column 0 and the second stays there instead of climbing to row 1,
  // so the y replaces the last x.
  Write("\b\by");
  EXPECT_EQ(Row(m, 2, 1), "y");
}

TEST(Console, TheScreenScrollsUpAtRow25) {
  Machine m;
  WriteLn("first");
  TextAttr = 0x4F;
  // "first" takes row 0 and L1 to L24 take rows 1 to 24. The line ends after L24 and L25 each
  // scroll the screen once, which leaves L2 on top and L25 in row 23.
  for (int i = 1; i <= 25; ++i) WriteLn("L" + std::to_string(i));
  EXPECT_EQ(Cursor(m), std::make_pair(0, 24));
  EXPECT_EQ(Row(m, 0, 3), "L2 ");
  EXPECT_EQ(Row(m, 23, 3), "L25");
  EXPECT_EQ(Row(m, 24, 3), "   ");
  EXPECT_EQ(Attr(m, 24, 0), 0x4F);  // the new row in TextAttr
}

TEST(Console, TeletypeKeepsTheCellAttribute) {
  Machine m;
  m.memory().At(kTextSeg, 1) = 0x5A;
  Call10(0x0E41);
  EXPECT_EQ(Row(m, 0, 1), "A");
  EXPECT_EQ(Attr(m, 0, 0), 0x5A);
  EXPECT_EQ(Cursor(m), std::make_pair(1, 0));
}

TEST(Console, StartWaitsForATickToBeginAndThenOneWholeTick) {
  Machine m;
  test::RunProgram(m, test::Returns(), [] { ConsoleStart(); });
  EXPECT_EQ(m.memory().At(kBiosDataSeg, kBdaTickCount), 2);
  // A tick is 65536 cycles of the 1193182 Hz timer, about 54.9 ms, so the second one falls near
  // 109.9 ms. Multiplying before dividing keeps the fraction.
  const Time second_tick = 2 * 65536LL * kSecond / 1193182;
  EXPECT_GE(m.Now(), second_tick);
  EXPECT_LT(m.Now(), second_tick + kMillisecond);
}

TEST(BiosTimer, MidnightWrapsTheCountAndSetsTheFlag) {
  Machine m;
  // The count is 0x1800AF, one tick short of the 0x1800B0 that make up a day.
  PokeW(kBiosDataSeg, kBdaTickCount, 0x00AF);
  PokeW(kBiosDataSeg, kBdaTickCount + 2, 0x0018);
  // 60 ms is long enough for the first tick at 54.9 ms and too short for a second.
  test::RunProgram(m, test::Returns(), [] { Delay(60); });  // one tick
  EXPECT_EQ(PeekW(kBiosDataSeg, kBdaTickCount), 0);
  EXPECT_EQ(PeekW(kBiosDataSeg, kBdaTickCount + 2), 0);
  EXPECT_EQ(PeekB(kBiosDataSeg, kBdaMidnight), 1);
  EXPECT_EQ(m.pic().isr(), 0);  // the handler sent its EOI
}

// Queues raw scan code bytes, gives the keyboard interrupt 100 ms to work through them, then
// empties the BIOS buffer and returns its words in order.
std::vector<uint16_t> KeysAfter(const std::vector<uint8_t>& bytes) {
  Machine m;
  for (uint8_t b : bytes) m.keyboard().PushByte(b);
  std::vector<uint16_t> keys;
  test::RunProgram(m, test::Returns(), [] { Delay(100); });
  for (;;) {
    Registers r;
    // Function 01 only looks, and sets the zero flag when the buffer is empty. Function 00 removes
    // a key but would wait for one, so it is called only after a successful look.
    r.ax = 0x0100;
    Int16(r);
    if (r.zero_flag) break;
    r.ax = 0x0000;
    Int16(r);
    keys.push_back(r.ax);
  }
  return keys;
}

TEST(BiosKeyboard, MakeCodesFillTheBufferWithScanCodeAndAscii) {
  struct Case {
    std::vector<uint8_t> bytes;
    // High byte scan code, low byte character: 0x1E61 is key 1E giving 'a'. Releases and modifier
    // keys add no word.
    std::vector<uint16_t> keys;
  };
  const Case cases[] = {
      {{0x1E, 0x9E}, {0x1E61}},                          // a
      {{0x2A, 0x1E, 0x9E, 0xAA, 0x1E}, {0x1E41, 0x1E61}},  // Shift+a, then a
      {{0x1D, 0x2E}, {0x2E03}},                          // Ctrl+C
      {{0xE0, 0x38, 0x10}, {0x1000}},                    // right Alt+Q
      {{0xE0, 0x2A, 0xE0, 0x48}, {0x4800}},              // fake shift, grey up
      {{0xE0, 0x1C, 0x1C, 0x39, 0x01}, {0x1C0D, 0x1C0D, 0x3920, 0x011B}},
      {{0x3A, 0x10, 0x2A, 0x10}, {0x1051, 0x1071}},      // Caps Lock flips shift
  };
  for (const Case& c : cases) EXPECT_EQ(KeysAfter(c.bytes), c.keys);
}

TEST(BiosKeyboard, ShiftStateFollowsModifierKeysAndTheBufferHoldsFifteen) {
  Machine m;
  // Left Shift, right Shift, Ctrl and right Alt go down. The releases after the digit keys take
  // away right Shift and the Ctrl bit, so left Shift and Alt remain.
  for (const uint8_t b : std::initializer_list<uint8_t>{0x2A, 0x36, 0x1D, 0xE0, 0x38})  m.keyboard().PushByte(b);
  for (int i = 0; i < 20; ++i) m.keyboard().PushByte(0x02);
  for (const uint8_t b : std::initializer_list<uint8_t>{0xB6, 0xE0, 0x9D}) m.keyboard().PushByte(b);
  test::RunProgram(m, test::Returns(), [] { Delay(100); });
  EXPECT_EQ(PeekB(kBiosDataSeg, kBdaShiftState), 0x02 | 0x08);  // left Shift, Alt
  int keys = 0;
  for (;;) {
    Registers r;
    r.ax = 0x0100;
    Int16(r);
    if (r.zero_flag) break;
    r.ax = 0;
    Int16(r);
    EXPECT_EQ(r.ax, 0x0200);  // Alt held: no character
    ++keys;
  }
  // The buffer is a ring of 16 words with one left free to tell full from empty, so 5 of the 20
  // presses are dropped.
  EXPECT_EQ(keys, 15);
}

// Presses Enter 50 ms into the run.
class LateKey : public FrontEnd {
 public:
  explicit LateKey(Machine& m) : machine_(m) {}
  void OnSync(Time now) override {
    if (!pressed_ && now >= 50 * kMillisecond) {
      machine_.keyboard().PushByte(0x1C);
      pressed_ = true;
    }
  }

 private:
  Machine& machine_;
  // Limits the key to one press, since the time condition stays true on later syncs.
  bool pressed_ = false;
};

TEST(BiosKeyboard, WaitingForAKeyRunsTheClockUntilOneArrives) {
  Machine m;
  LateKey front_end(m);
  m.SetFrontEnd(&front_end);
  Registers r;
  // Starts as true so that the check below also fails if the program never gets past Int16.
  bool flag_after = true;
  test::RunProgram(m, test::Returns(), [&r, &flag_after] {
    DisableInterrupts();  // the BIOS turns them on to wait
    Int16(r);
    flag_after = InterruptsEnabled();
  });
  EXPECT_EQ(r.ax, 0x1C0D);
  EXPECT_FALSE(flag_after) << "the return from the service restores the caller's flag";
  EXPECT_GE(m.Now(), 50 * kMillisecond);
  // The key may take one byte time on the keyboard line, plus a millisecond of slack, to reach the
  // waiting service.
  EXPECT_LT(m.Now(), 50 * kMillisecond + KeyboardController::kByteTime + kMillisecond);
}

}  // namespace
}  // namespace pc
