/*
 * Checks the VGA through its ports, its direct calls and its clock. Port writes select palette
 * entries, memory banks and the display start, and the results are read back through the ports or
 * through accessors. SetMode loads a palette, resets banks and start address and, if asked, clears
 * the memory the mode uses. Time passes only through Advance, which decides the status bits and
 * fires on_retrace. Index ports keep their selection, so a data access depends on the index
 * written before it.
 */
#include "pc/vga.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace pc {
namespace {

// Offsets from port 0x3C0: the sequencer index at 0x3C4 is 0x04, and the status port at 0x3DA is
// 0x1A.
constexpr uint16_t kSeqIndex = 0x04, kSeqData = 0x05, kDacRead = 0x07, kDacWrite = 0x08,
                   kDacData = 0x09, kSegment = 0x0D, kCrtcIndex = 0x14, kCrtcData = 0x15,
                   kStatus = 0x1A;

// Reads an entry without going through the ports, so the index a test has set there is left alone.
std::array<uint8_t, 3> Entry(const Vga& vga, uint8_t index) {
  std::array<uint8_t, 3> rgb{};
  vga.GetDacEntry(index, rgb[0], rgb[1], rgb[2]);
  return rgb;
}

TEST(Vga, DacWritesAndReadsAutoIncrementAndKeepSixBits) {
  Vga vga;
  vga.Write(kDacWrite, 0xFF);  // the last entry, so the sequence wraps to 0
  // Two entries of three components; the index moves on after the third. Only the low six bits
  // stay, so 0x40 becomes 0, 0xFF becomes 0x3F and 0x83 becomes 3.
  const uint8_t written[6] = {0x3F, 0x40, 0xFF, 0x01, 0x02, 0x83};
  for (uint8_t v : written) vga.Write(kDacData, v);
  EXPECT_EQ(Entry(vga, 0xFF), (std::array<uint8_t, 3>{0x3F, 0x00, 0x3F}));
  EXPECT_EQ(Entry(vga, 0x00), (std::array<uint8_t, 3>{0x01, 0x02, 0x03}));

  vga.Write(kDacRead, 0xFF);
  std::vector<uint8_t> read;
  for (int i = 0; i < 6; ++i) read.push_back(vga.Read(kDacData));
  EXPECT_EQ(read, (std::vector<uint8_t>{0x3F, 0x00, 0x3F, 0x01, 0x02, 0x03}));
}

TEST(Vga, DacWritesBumpTheGeneration) {
  Vga vga;
  const uint64_t before = vga.generation();
  vga.Write(kDacWrite, 0);
  // Just one of the entry's three components; the generation must have grown without the other
  // two.
  vga.Write(kDacData, 1);
  EXPECT_GT(vga.generation(), before);
}

// The two ways to select a bank. The sequencer value has bit 1 inverted and sets both banks, so
// 0x00 gives 2 and 0x0F gives 13. The segment select holds the write bank in its low four bits and
// the read bank in its high four, so 0x35 writes to 5 and reads from 3.
struct BankCase {
  uint16_t index_port;  // 0 for the segment select, else the sequencer
  uint8_t value;
  uint8_t write_bank;
  uint8_t read_bank;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BankCase.
void PrintTo(const BankCase& c, std::ostream* os) {
  *os << (c.index_port == 0 ? "segment select " : "sequencer ") << int{c.value};
}

class VgaBank : public testing::TestWithParam<BankCase> {};

TEST_P(VgaBank, SelectsTheWindow) {
  const BankCase& c = GetParam();
  Vga vga;
  vga.SetMode(0x13, true);
  if (c.index_port == kSeqIndex) {
    vga.Write(kSeqIndex, 0x0E);
    vga.Write(kSeqData, c.value);
  } else {
    vga.Write(kSegment, c.value);
  }
  EXPECT_EQ(vga.write_bank(), c.write_bank);
  EXPECT_EQ(vga.read_bank(), c.read_bank);
  uint8_t* window = vga.Window();
  window[0x1234] = 0x5A;
  // A write through the window must land in the write bank, at bank * 64K plus the offset, even
  // where the read bank differs.
  EXPECT_EQ(vga.memory()[c.write_bank * 0x10000u + 0x1234], 0x5A);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, VgaBank,
    testing::Values(BankCase{kSeqIndex, 0x02, 0, 0}, BankCase{kSeqIndex, 0x03, 1, 1},
                    BankCase{kSeqIndex, 0x00, 2, 2}, BankCase{kSeqIndex, 0x0F, 13, 13},
                    BankCase{0, 0x00, 0, 0}, BankCase{0, 0x01, 1, 0}, BankCase{0, 0x10, 0, 1},
                    BankCase{0, 0x35, 5, 3}));

TEST(Vga, OtherSequencerRegistersLeaveTheBankAlone) {
  Vga vga;
  vga.Write(kSeqIndex, 0x0E);
  vga.Write(kSeqData, 0x03);
  vga.Write(kSeqIndex, 0x02);
  // Taken for a bank value, 0x0F would select 13; with index 2 chosen it must leave bank 1 in
  // place.
  vga.Write(kSeqData, 0x0F);
  EXPECT_EQ(vga.write_bank(), 1);
  vga.Write(kSeqIndex, 0x0E);
  // The register reads back as written, 0x03, and not as the bank number 1 it stands for.
  EXPECT_EQ(vga.Read(kSeqData), 0x03);
}

TEST(Vga, CrtcStartAddressCountsFourByteUnitsInMode13h) {
  Vga vga;
  vga.SetMode(0x13, true);
  const uint64_t before = vga.generation();
  vga.Write(kCrtcIndex, 0x0C);
  vga.Write(kCrtcData, 0x40);
  vga.Write(kCrtcIndex, 0x0D);
  vga.Write(kCrtcData, 0x00);
  // Registers 0x0C and 0x0D are the high and low byte of the start address: 0x4000 units of four
  // bytes make 65536.
  EXPECT_EQ(vga.StartByte(), 65536u);
  EXPECT_GT(vga.generation(), before);
  vga.Write(kCrtcIndex, 0x0C);
  EXPECT_EQ(vga.Read(kCrtcData), 0x40);
}

TEST(Vga, InputStatusFollowsTheRetrace) {
  Vga vga;
  const Time start = Vga::RetraceStart(1);
  struct Probe {
    Time at;
    uint8_t status;
  };
  // Bit 0 is blanking and bit 3 the sync pulse. Blanking begins kBlankLead before the pulse and
  // lasts kBlankLength in all, so it ends at start + kBlankLength - kBlankLead. The probes stand
  // in time order because they share one Vga whose clock moves forward.
  const Probe probes[] = {
      {start - Vga::kBlankLead - 1, 0x00},       // still drawing
      {start - Vga::kBlankLead, 0x01},           // blanking, before the pulse
      {start, 0x09},                             // sync pulse begins
      {start + Vga::kSyncLength - 1, 0x09},
      {start + Vga::kSyncLength, 0x01},          // pulse over, still blank
      {start + Vga::kBlankLength - Vga::kBlankLead - 1, 0x01},
      {start + Vga::kBlankLength - Vga::kBlankLead, 0x00},
  };
  for (const Probe& p : probes) {
    vga.Advance(p.at);
    EXPECT_EQ(vga.Read(kStatus), p.status) << "at " << p.at;
  }
}

TEST(Vga, RetraceRunsAt70086MilliHertz) {
  Vga vga;
  int retraces = 0;
  vga.on_retrace = [&] { ++retraces; };
  while (vga.NextEvent() <= 10 * kSecond) vga.Advance(vga.NextEvent());
  // Covers the rest of the ten seconds after the last retrace, which must not add another.
  vga.Advance(10 * kSecond);
  EXPECT_EQ(retraces, 700);  // 700.86 in ten seconds

  // Exact in the long run: every 70086th retrace falls on a whole 1000 s,
  // also after weeks of machine time.
  EXPECT_EQ(Vga::RetraceStart(70086), 1000 * kSecond);
  EXPECT_EQ(Vga::RetraceStart(70086LL * 2000), 2'000'000 * kSecond);
  // One period is 1000 s / 70086 = 14268184.8 ns, rounded down. Since the retrace before it falls
  // on a whole second, any accumulated rounding would show here.
  EXPECT_EQ(Vga::RetraceStart(70086LL * 2000 + 1), 2'000'000 * kSecond + 14'268'184);
}

TEST(Vga, SetMode13hLoadsTheDefaultPalette) {
  Vga vga;
  vga.SetMode(0x13, false);
  struct Known {
    uint8_t index;
    std::array<uint8_t, 3> rgb;
  };
  const Known known[] = {
      {0, {0, 0, 0}},           {1, {0, 0, 0x2A}},        {6, {0x2A, 0x15, 0}},
      {15, {63, 63, 63}},       {16, {0, 0, 0}},          {23, {0x18, 0x18, 0x18}},
      {31, {63, 63, 63}},       {32, {0, 0, 63}},         {36, {63, 0, 63}},
      {40, {63, 0, 0}},         {44, {63, 63, 0}},        {48, {0, 63, 0}},
      {55, {0, 0x10, 63}},      {56, {0x1F, 0x1F, 63}},   {80, {0x2D, 0x2D, 63}},
      {104, {0, 0, 0x1C}},      {176, {0, 0, 0x10}},      {247, {0x0B, 0x0C, 0x10}},
      {248, {0, 0, 0}},         {255, {0, 0, 0}},
  };
  for (const Known& k : known) EXPECT_EQ(Entry(vga, k.index), k.rgb) << int{k.index};
  // Entries 16-31: the sixteen greys, black to white.
  const uint8_t greys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                             0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(Entry(vga, static_cast<uint8_t>(16 + i)), (std::array<uint8_t, 3>{greys[i], greys[i], greys[i]})) << i;
}

TEST(Vga, TextModesLoadTheSixtyFourEntryLayout) {
  Vga vga;
  vga.SetMode(0x13, false);
  vga.SetMode(0x03, false);
  // Loaded over the mode 13h palette on purpose: entry 20 was the grey 0x0E there and must now be
  // brown.
  EXPECT_EQ(Entry(vga, 7), (std::array<uint8_t, 3>{0x2A, 0x2A, 0x2A}));
  EXPECT_EQ(Entry(vga, 20), (std::array<uint8_t, 3>{0x2A, 0x15, 0x00}));  // brown
  EXPECT_EQ(Entry(vga, 56), (std::array<uint8_t, 3>{0x15, 0x15, 0x15}));
  // Bits 0 to 2 of the index add 0x2A to blue, green and red, and bits 3 to 5 add 0x15 in the same
  // order. 57 is 111001 in binary: blue gets 0x2A + 0x15 = 0x3F, the other two 0x15.
  EXPECT_EQ(Entry(vga, 57), (std::array<uint8_t, 3>{0x15, 0x15, 0x3F}));
  EXPECT_EQ(Entry(vga, 63), (std::array<uint8_t, 3>{0x3F, 0x3F, 0x3F}));
  EXPECT_EQ(Entry(vga, 64), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(Vga, SetModeClearsTheModesMemoryAndResetsBanksAndStart) {
  Vga vga;
  // Marks the first and last byte of banks 0 to 4, which shows how far a later clear reaches. It
  // leaves write bank 4 selected, so finding bank 0 after SetMode proves a reset.
  const auto fill_banks = [&] {
    for (uint8_t bank = 0; bank < 5; ++bank) {
      vga.Write(kSegment, bank);
      vga.Window()[0] = 0xEE;
      vga.Window()[0xFFFF] = 0xEE;
    }
  };
  fill_banks();
  vga.Write(kCrtcIndex, 0x0C);
  vga.Write(kCrtcData, 0x40);
  vga.SetMode(0x13, true);
  EXPECT_EQ(vga.memory()[0], 0);
  EXPECT_EQ(vga.memory()[0xFFFF], 0);
  // Mode 13h clears 64K, so the mark at the start of bank 1 survives.
  EXPECT_EQ(vga.memory()[0x10000], 0xEE);
  EXPECT_EQ(vga.write_bank(), 0);
  EXPECT_EQ(vga.read_bank(), 0);
  EXPECT_EQ(vga.StartByte(), 0u);
  EXPECT_TRUE(vga.display_enabled());

  fill_banks();
  vga.SetMode(0x12, true);
  // Mode 12h clears 256K: the last byte of bank 3 is gone and the first of bank 4 still marked.
  EXPECT_EQ(vga.memory()[0x3FFFF], 0);
  EXPECT_EQ(vga.memory()[0x40000], 0xEE);

  vga.SetMode(0x13, false);
  EXPECT_EQ(vga.memory()[0x40000], 0xEE);
  EXPECT_EQ(vga.memory()[0x4FFFF], 0xEE);
}

TEST(Vga, SumToGreyWeightsAndLimits) {
  Vga vga;
  vga.SetDacEntry(10, 63, 0, 0);
  vga.SetDacEntry(11, 0, 63, 0);
  vga.SetDacEntry(12, 0, 0, 63);
  vga.SetDacEntry(13, 10, 20, 30);
  vga.SetDacEntry(14, 63, 63, 63);
  vga.SetDacEntry(15, 0, 0, 50);  // 5.5, rounded up
  vga.SetDacEntry(16, 1, 2, 3);
  // Entries 9 and 16 lie just outside the range of six from 10, and must keep their colours.
  vga.SetDacEntry(9, 1, 2, 3);
  vga.SumToGrey(10, 6);
  // The weights are 0.30, 0.59 and 0.11, rounded to the nearest: 63 * 0.30 = 18.9 gives 19, and
  // 10, 20, 30 give 3 + 11.8 + 3.3 = 18.1, so 18.
  const std::array<uint8_t, 3> expected[] = {
      {19, 19, 19}, {37, 37, 37}, {7, 7, 7}, {18, 18, 18}, {63, 63, 63}, {6, 6, 6}};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Entry(vga, static_cast<uint8_t>(10 + i)), expected[i]);
  EXPECT_EQ(Entry(vga, 9), (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(Entry(vga, 16), (std::array<uint8_t, 3>{1, 2, 3}));

  vga.SetDacEntry(255, 63, 0, 0);
  // The second argument is a count, so this covers 0 to 254; entry 255 would turn to 19 if it were
  // taken as the last index.
  vga.SumToGrey(0, 255);
  EXPECT_EQ(Entry(vga, 255), (std::array<uint8_t, 3>{63, 0, 0}));
}

}  // namespace
}  // namespace pc
