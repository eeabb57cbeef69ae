/*
 * Runs the video layer's start-up, page switching and exit on the test machine and checks the
 * mode, DAC, pages and heap that result. Bodies that spell out the start-up call InitBankNames,
 * VideoStart, a release to HeapMark and then StartVideo; others call StartGraphics. The card is
 * chosen through ConfigRecord.VideoCard before the run. FillBytes is tested on a plain buffer,
 * without a machine.
 */
#include <string>
#include <vector>

#include "gfx_fixture.h"

namespace {

struct GuardCase {
  std::vector<std::string> args;
  bool passes;
};

class LaunchGuard : public GfxTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(LaunchGuard, OnlyTheWholeSwitchInAnyCasePasses) {
  config_.args = GetParam().args;
  // Something on page 0 that StartVideo must leave alone when it refuses.
  vga().Window()[100] = 0x55;
  Run(GetParam().passes ? test::Returns() : test::Halts(255), [&] {
    InitBankNames();
    VideoStart();
    pc::Release(HeapMark);
    StartVideo();
  });
  if (GetParam().passes) {
    EXPECT_EQ(vga().mode(), 0x13);
  } else {
    // Still text mode 3, so the refusal came before any mode switch, and the byte written above is
    // still there.
    EXPECT_EQ(vga().mode(), 0x03);
    EXPECT_EQ(PagePixel(0, 100), 0x55);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Args, LaunchGuard,
    ::testing::Values(GuardCase{{"-RUN"}, true}, GuardCase{{"-run"}, true},
                      GuardCase{{"a", "b", "-RuN"}, true}, GuardCase{{"-rUn", "x"}, true},
                      GuardCase{{}, false}, GuardCase{{"-RUN2"}, false},
                      GuardCase{{"x-RUN"}, false}, GuardCase{{"/RUN"}, false},
                      GuardCase{{"RUN"}, false}));

// The exit procedure repeats the guard: without the switch every end is 255
// and the procedures installed before the video layer's do not run.
TEST_F(GfxTest, ExitProcedureRepeatsTheGuard) {
  // Static, because the exit procedure below is a lambda without captures and can only reach
  // variables that need none.
  static bool earlier_ran;
  static pc::Proc saved;
  for (const bool with_switch : {true, false}) {
    NewMachine();
    config_.args = with_switch ? std::vector<std::string>{"-RUN"} : std::vector<std::string>{};
    earlier_ran = false;
    Run(test::Halts(with_switch ? 10 : 255), [] {
      // Hooked in before VideoStart, so the video layer's exit procedure runs first and decides
      // whether this one is reached at all.
      saved = pc::ExitProc;
      pc::ExitProc = [] {
        earlier_ran = true;
        // Puts the previous procedure back, so the exit chain goes on from there instead of coming
        // back to this one.
        pc::ExitProc = saved;
      };
      VideoStart();
      pc::Halt(10);
    });
    EXPECT_EQ(earlier_ran, with_switch);
  }
}

struct CardCase {
  uint8_t card;
  // After selecting bank 1, card 0 has write bank 1 but read bank 0, while card 1 has 1 in both.
  // On these two, page 1 starts at byte 65536; the other cards tested stay at 0 throughout.
  uint8_t bank_after_select_1;
  uint8_t read_bank_after_select_1;  // the sequencer's bank register sets both
  uint32_t start_after_show_1;
};

class VideoCardHooks : public GfxTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(VideoCardHooks, SelectAndShowReachTheCard) {
  ConfigRecord.VideoCard = GetParam().card;
  // These start values match no expected result, so a body that ended early could not pass by
  // chance.
  uint8_t bank = 0xFF;
  uint8_t read_bank = 0xFF;
  uint32_t start = 0xFFFFFFFF;
  uint8_t bank_after_start = 0xFF;
  uint32_t start_after_start = 0xFFFFFFFF;
  Run(test::Returns(), [&] {
    StartGraphics();
    SelectVideoBank(1);
    ShowVideoPage(1);
    bank = pc::Machine::Current().vga().write_bank();
    read_bank = pc::Machine::Current().vga().read_bank();
    start = pc::Machine::Current().vga().StartByte();
    // StartVideo leaves bank 0 selected and page 0 shown whatever was before.
    StartVideo();
    bank_after_start = pc::Machine::Current().vga().write_bank();
    start_after_start = pc::Machine::Current().vga().StartByte();
  });
  EXPECT_EQ(bank, GetParam().bank_after_select_1);
  EXPECT_EQ(read_bank, GetParam().read_bank_after_select_1);
  EXPECT_EQ(start, GetParam().start_after_show_1);
  EXPECT_EQ(bank_after_start, 0);
  EXPECT_EQ(start_after_start, 0u);
}

// Cards other than 0, 1 and 2 are driven as a plain VGA.
INSTANTIATE_TEST_SUITE_P(Cards, VideoCardHooks,
                         ::testing::Values(CardCase{0, 1, 0, 65536}, CardCase{1, 1, 1, 65536},
                                           CardCase{2, 0, 0, 0}, CardCase{3, 0, 0, 0},
                                           CardCase{255, 0, 0, 0}));

TEST_F(GfxTest, OnePageCardDrawsOnTheShownPageThroughBankOne) {
  ConfigRecord.VideoCard = 2;
  Run(test::Returns(), [] {
    StartGraphics();
    // This card stays on bank 0, so the write at offset 5 lands on page 0, the page being shown.
    SelectVideoBank(1);
    pc::VideoWindow()[5] = 9;
  });
  EXPECT_EQ(PagePixel(0, 5), 9);
  EXPECT_EQ(vga().StartByte(), 0u);
}

TEST_F(GfxTest, StartInMode13KeepsTheDacAndClearsBothPages) {
  ConfigRecord.VideoCard = 0;
  Run(test::Returns(), [] {
    InitBankNames();
    VideoStart();
    pc::Release(HeapMark);
    // Mode 13h is set here first, so that StartVideo finds it already active and has no reason to
    // load a default palette over entry 7.
    pc::Registers r;
    r.ax = 0x0013;
    pc::Int10(r);
    pc::OutPort(0x3C8, 7);
    for (const uint8_t v : {uint8_t{1}, uint8_t{2}, uint8_t{3}}) pc::OutPort(0x3C9, v);
    SelectVideoBank(0);
    pc::VideoWindow()[10] = 4;
    SelectVideoBank(1);
    // The last pixel of a 320 x 200 page, 199 * 320 + 319, so clearing has to reach the very end
    // of the second page.
    pc::VideoWindow()[63999] = 4;
    StartVideo();
  });
  uint8_t r, g, b;
  vga().GetDacEntry(7, r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(PagePixel(0, 10), 0);
  EXPECT_EQ(PagePixel(1, 63999), 0);
}

TEST_F(GfxTest, StartFromTextModeSetsTheModeAndItsDefaultPalette) {
  vga().SetDacEntry(7, 1, 2, 3);
  Run(test::Returns(), [] { StartGraphics(); });
  EXPECT_EQ(vga().mode(), 0x13);
  uint8_t r, g, b;
  vga().GetDacEntry(7, r, g, b);
  EXPECT_NE((std::vector<int>{r, g, b}), (std::vector<int>{1, 2, 3}));
}

TEST_F(GfxTest, StartUpTakesItsBuffersAboveTheMark) {
  uint32_t before = 0, after = 0, released = 0;
  Run(test::Returns(), [&] {
    before = pc::MaxAvail();
    VideoStart();
    // The drop is 2 * 65,536 + 20,000 = 151,072 bytes; 20,000 is a multiple of 8 and needs no
    // rounding up.
    after = pc::MaxAvail();
    pc::Release(HeapMark);
    released = pc::MaxAvail();
  });
  // Each 65,535 bytes take 65,536: the heap hands out 8-byte granules.
  EXPECT_EQ(before - after, 65536u * 2 + 20000);
  EXPECT_EQ(released, before);
}

TEST_F(GfxTest, StartUpWithoutHeapForItsBuffersIsOutOfMemory) {
  // The end is a segment number: 0x2000 paragraphs of 16 bytes make 131,072 bytes, less than the
  // 151,072 the buffers need.
  config_.heap_end = 0x1000 + 0x2000;  // 128 KiB
  Run(test::RuntimeError(203), [] { VideoStart(); });
}

TEST(FillBytes, StoresCountCopiesAndNothingBeyond) {
  for (const uint16_t count : {uint16_t{0}, uint16_t{1}, uint16_t{2}, uint16_t{7}}) {
    // The fill starts at index 1, so even the longest count, 7, leaves bytes 0, 8 and 9 to betray
    // a stray write. Odd and even counts would both show up a fill that works in words and
    // mishandles the last byte.
    std::vector<uint8_t> buffer(10, 0xEE);
    FillBytes(buffer.data() + 1, count, 3);
    for (size_t i = 0; i < buffer.size(); ++i) {
      EXPECT_EQ(buffer[i], (i >= 1 && i <= count) ? 3 : 0xEE) << "count " << count << " at " << i;
    }
  }
}

}  // namespace
