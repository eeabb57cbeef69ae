// Output through the machine's card: rates and blocks, the ring's place,
// the ports and vector used, what every end of the program leaves behind,
// and a machine without a card.
#include <vector>

#include "pc/dma.h"
#include "pc/pic.h"
#include "pc/sound_blaster.h"
#include "tests/music/music_fixture.h"

namespace {

class Capture : public pc::FrontEnd {
 public:
  void OnSamples(const uint8_t* s, size_t count, uint32_t r, pc::Time) override {
    samples.insert(samples.end(), s, s + count);
    if (count != 0) rate = r;
  }
  std::vector<uint8_t> samples;
  uint32_t rate = 0;
};

int interrupts = 0;
void CountingSbInterrupt() {
  ++interrupts;
  SbInterrupt();
}

void Settings(uint8_t device, uint16_t port = 0x220, uint8_t irq = 7) {
  ConfigRecord.SoundDevice = device;
  ConfigRecord.SbPort = port;
  ConfigRecord.SbIrq = irq;
  SbSetPorts();
  MusicStart();
}

class OutputTest : public MusicTest {
 protected:
  OutputTest() { interrupts = 0; }
  Capture capture;
  void Attach() { machine().SetFrontEnd(&capture); }
};

TEST_F(OutputTest, RatesAndBlocks) {
  struct Case {
    uint8_t device;
    uint16_t rate, block;
  };
  for (const Case c : {Case{2, 16393, 328}, Case{3, 8196, 164}}) {
    NewMachine();
    Attach();
    capture.samples.clear();
    interrupts = 0;
    Run(test::Returns(), [&] {
      Settings(c.device);
      StartOutput();
      EXPECT_EQ(OutputRate, c.rate);
      EXPECT_EQ(BlockLength, c.block);
      EXPECT_EQ(RingEnd - RingBuffer.ofs, 3 * c.block);
      // The channel is programmed for the whole ring (count = size - 1)
      // and the card has fetched nothing yet.
      EXPECT_EQ(machine().dma().count(1), 3 * c.block - 1);
      pc::SetIntVec(15, CountingSbInterrupt);
      pc::Delay(1000);
      EXPECT_FALSE(machine().dma().masked(1));
    });
    pc::SoundBlaster& card = *machine().sound_blaster();
    EXPECT_EQ(card.rate(), c.rate);
    EXPECT_TRUE(card.speaker_on());
    // One interrupt per block of 1/50 s: the DSP was given blocks of
    // `block` bytes.
    EXPECT_NEAR(interrupts, 50, 1) << c.rate;
    EXPECT_NEAR(static_cast<double>(capture.samples.size()), c.rate, c.block) << c.rate;
    EXPECT_EQ(capture.rate, c.rate);
    // Nothing plays before PlayModule: every block is silence.
    EXPECT_EQ(capture.samples, std::vector<uint8_t>(capture.samples.size(), 0x80));
    pc::Dma& dma = machine().dma();
    EXPECT_EQ(dma.mode(1) & 0xFC, 0x58);  // single, auto-initialise, read
    EXPECT_EQ(dma.page(1), DmaPage);
    EXPECT_EQ(DmaPage, RingBuffer.Linear() >> 16);
    EXPECT_EQ(DmaAddress, RingBuffer.Linear() & 0xFFFF);
    // The channel runs round the ring: its address stays inside it.
    EXPECT_GE(dma.address(1), RingBuffer.Linear());
    EXPECT_LT(dma.address(1), RingBuffer.Linear() + 3u * c.block);
  }
}

TEST_F(OutputTest, TheTunePlaysThroughTheCard) {
  tools::Module m = OnePattern({"", Flat(2000, 0x70), 64, 0, 1000, 1000});
  m.patterns[0].rows[0][0] = tools::NoteCell(0, 1);
  WriteTune(m);
  Attach();
  Run(test::Returns(), [] {
    Settings(2);
    InitBankNames();
    uint16_t h = 0;
    LoadModule("continue.mod", h, false);
    StartOutput();
    PlayModule(h);
    MasterVolume = 255;
    pc::Delay(200);
    StopOutput();
    FreeModule();
  });
  ASSERT_GT(capture.samples.size(), 3000u);
  // The two blocks mixed before PlayModule are silence, then the note.
  EXPECT_EQ(capture.samples[0], 0x80);
  EXPECT_EQ(capture.samples[2 * 328 - 1], 0x80);
  EXPECT_EQ(capture.samples[2 * 328], 0x9B);
  EXPECT_EQ(capture.samples[3000], 0x9B);
  EXPECT_FALSE(machine().sound_blaster()->playing());
}

// The ring's first ring size + 100 bytes never cross a 64 KiB boundary.
TEST_F(OutputTest, RingAvoidsTheDmaBoundary) {
  struct Case {
    uint16_t heap_start;
    uint32_t ring;
  };
  for (const Case c : {Case{0x3FE0, 0x47E00}, Case{0x3000, 0x30000}, Case{0x3FB0, 0x3FB00}}) {
    NewMachine();
    config_.heap_start = c.heap_start;
    Run(test::Returns(), [] {
      Settings(2);
      StartOutput();
    });
    EXPECT_EQ(RingBuffer.Linear(), c.ring) << std::hex << c.heap_start;
    EXPECT_EQ(DmaPage, c.ring >> 16);
    EXPECT_EQ(DmaAddress, c.ring & 0xFFFF);
  }
}

TEST_F(OutputTest, PortAndInterruptLineFromTheSettings) {
  config_.sb_port = 0x240;
  config_.sb_irq = 5;
  Run(test::Returns(), [] {
    pc::OutPort(0x21, 0xB8);
    Settings(2, 0x240, 5);
    EXPECT_EQ(SbResetPort, 0x246);
    EXPECT_EQ(SbReadPort, 0x24A);
    EXPECT_EQ(SbWritePort, 0x24C);
    EXPECT_EQ(SbAvailPort, 0x24E);
    const pc::Handler before = pc::GetIntVec(0x0D);
    StartOutput();
    EXPECT_EQ(pc::InPort(0x21), 0x98);
    EXPECT_EQ(pc::GetIntVec(0x0D), &SbInterrupt);
    pc::SetIntVec(0x0D, CountingSbInterrupt);
    pc::Delay(100);
    pc::SetIntVec(0x0D, SbInterrupt);
    StopOutput();
    EXPECT_EQ(pc::InPort(0x21), 0xB8);
    EXPECT_EQ(pc::GetIntVec(0x0D), before);
    EXPECT_EQ(OutputRate, 0);
    StopOutput();  // a second stop does nothing
    EXPECT_EQ(pc::InPort(0x21), 0xB8);
  });
  EXPECT_NEAR(interrupts, 5, 1);
}

TEST_F(OutputTest, NoMusicDeviceTouchesNothing) {
  for (const uint8_t device : {uint8_t{0}, uint8_t{1}, uint8_t{4}}) {
    NewMachine();
    pc::Handler before = nullptr;
    Run(test::Returns(), [&] {
      pc::OutPort(0x21, 0xB8);
      Settings(device);
      before = pc::GetIntVec(15);
      StartOutput();
      pc::Delay(100);
      StopOutput();
      EXPECT_EQ(OutputRate, 0);
    });
    EXPECT_EQ(machine().sound_blaster()->rate(), 0u) << int{device};
    EXPECT_FALSE(machine().sound_blaster()->speaker_on());
    EXPECT_EQ(machine().pic().imr(), 0xB8);
    EXPECT_EQ(pc::GetIntVec(15), before);
    EXPECT_TRUE(machine().dma().masked(1));
  }
}

void HaltingTimer() { pc::Halt(7); }

// Every way out runs MusicExitProc, which puts the vector, the mask and the
// DMA channel back.
TEST_F(OutputTest, EveryEndRestoresTheMachine) {
  struct Case {
    const char* what;
    std::function<void()> end;
    test::Ending ending;
  };
  const Case cases[] = {
      {"normal end", [] { pc::Delay(50); }, test::Returns()},
      {"fatal abort", [] { BankOpen("continue.4md"); },  // no bank
       test::Aborts(255, "zunko.-0 bank does not exist. (2)").PastCheckpoint()},
      {"Halt from a handler", [] { pc::SetIntVec(8, HaltingTimer); pc::Delay(200); },
       test::Halts(7).PastCheckpoint()},
      {"Halt from the sound handler", [] { pc::SetIntVec(15, HaltingTimer); pc::Delay(200); },
       test::Halts(7).PastCheckpoint()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewMachine();
    pc::Handler before = nullptr;
    bool masked_before = false;
    Run(c.ending, [&] {
      pc::OutPort(0x21, 0xB8);
      Settings(2);
      InitBankNames();
      before = pc::GetIntVec(15);
      masked_before = machine().dma().masked(1);
      StartOutput();
      // The output is started: the end comes from where the case says.
      if (c.ending.past_checkpoint) test::Checkpoint();
      c.end();
    });
    EXPECT_EQ(pc::GetIntVec(15), before) << c.what;
    EXPECT_EQ(machine().pic().imr(), 0xB8) << c.what;
    EXPECT_EQ(machine().dma().masked(1), masked_before) << c.what;
    EXPECT_FALSE(machine().sound_blaster()->playing()) << c.what;
    EXPECT_EQ(OutputRate, 0) << c.what;
  }
}

TEST_F(OutputTest, WithoutACardNothingHangs) {
  config_.sound_card = false;
  pc::Time write_time = 0;
  Run(test::Returns(), [&] {
    Settings(2);
    const pc::Time t0 = machine().Now();
    SbWrite(0xD1);
    write_time = machine().Now() - t0;
    StartOutput();
    EXPECT_EQ(OutputRate, 16393);
    pc::Delay(100);
    StopOutput();
  });
  // The busy bit is given about 10 ms, then the byte is dropped.
  EXPECT_GE(write_time, 9 * pc::kMillisecond);
  EXPECT_LE(write_time, 11 * pc::kMillisecond);
}

// The DSP wants its reset line high for at least 3 us. With no card
// nothing ever answers, so the reset is its two writes to the line, the
// hold between them and the 500 unanswered reads, each port access 1 us.
TEST_F(OutputTest, ResetHoldsTheLineAtLeast3Microseconds) {
  config_.sound_card = false;
  pc::Time reset_time = 0;
  Run(test::Returns(), [&] {
    Settings(2);
    const pc::Time t0 = machine().Now();
    SbReset();
    reset_time = machine().Now() - t0;
  });
  const pc::Time writes_and_reads = (2 + 500) * pc::kMicrosecond;
  EXPECT_GE(reset_time - writes_and_reads, 3 * pc::kMicrosecond);
}

}  // namespace
