// The host-side module writer: the bytes it lays down, and the
// descriptions it refuses because the player would read them otherwise.
#include <gtest/gtest.h>

#include <functional>

#include "tools/lib/module_writer.h"

namespace {

using tools::Module;

// Baseline both layout tests encode and each refusal case damages, so it must stay valid by
// itself: its order names patterns 0 and 1, exactly the two it holds.
Module Small() {
  Module m;
  m.title = "tune";
  // Loop start and length are given in bytes and stored in words, so 2 and 2 become 1 and 1. 0x25
  // and 0x3F have nonzero low nibbles, which the packing drops.
  m.instruments.push_back({"lead", {0x70, -0x10, 0x25, -0x80, 0x3F}, 40, 5, 2, 2});
  m.patterns.resize(2);
  // Instrument 18 is 12h and needs both nibble fields: its 1 goes above the period's top digit
  // (1ACh gives 11h ACh), its 2 above the command (2Ch).
  m.patterns[1].rows[1][3] = {428, 18, 0xC, 0x05};
  m.order = {1, 0};
  m.restart = 0x7F;
  return m;
}

TEST(ModuleWriter, ThirtyOneInstrumentBytes) {
  const std::vector<uint8_t> b = tools::WriteModule(Small());
  // The header is 20 title bytes, 31 records of 30, two song bytes, 128 order bytes and a 4-byte
  // tag, 1084 in all. Five samples padded to six pack into 3 bytes.
  ASSERT_EQ(b.size(), 1084u + 2 * 1024 + 3);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "tune");
  // Instrument 1: name, length 3 words (5 samples padded), fine-tune,
  // volume, loop start 1 word, loop length 1 word, all big-endian.
  EXPECT_EQ(std::string(b.begin() + 20, b.begin() + 24), "lead");
  const std::vector<uint8_t> record(b.begin() + 42, b.begin() + 50);
  EXPECT_EQ(record, (std::vector<uint8_t>{0, 3, 5, 40, 0, 1, 0, 1}));
  EXPECT_EQ(b[50 + 22], 0);  // instrument 2 is empty
  EXPECT_EQ(b[950], 2);      // song length
  EXPECT_EQ(b[951], 0x7F);
  EXPECT_EQ(b[952], 1);
  EXPECT_EQ(b[953], 0);
  EXPECT_EQ(std::string(b.begin() + 1080, b.begin() + 1084), "M.K.");
  // Pattern 1, row 1, channel 3: 11h ACh 2Ch 05h.
  const std::size_t cell = 1084 + 1024 + 16 + 12;
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + cell, b.begin() + cell + 4),
            (std::vector<uint8_t>{0x11, 0xAC, 0x2C, 0x05}));
  // Samples as high nibbles, two to a byte, the odd one padded with 0.
  EXPECT_EQ(std::vector<uint8_t>(b.end() - 3, b.end()), (std::vector<uint8_t>{0x7F, 0x28, 0x30}));
}

// Sixteen records fewer and no tag take 16 * 30 + 4 = 484 bytes off the header, so patterns move
// from 1084 to 600 while their contents stay the same.
TEST(ModuleWriter, FifteenInstrumentLayout) {
  Module m = Small();
  m.layout = tools::ModuleLayout::kInstruments15;
  const std::vector<uint8_t> b = tools::WriteModule(m);
  const tools::ModuleLayoutOffsets at = tools::LayoutOffsets(m);
  EXPECT_EQ(at.song_length, 470u);
  EXPECT_EQ(at.order, 472u);
  EXPECT_EQ(at.patterns, 600u);
  EXPECT_EQ(b.size(), 600u + 2 * 1024 + 3);
  EXPECT_EQ(b[470], 2);
  EXPECT_EQ(b[600 + 1024 + 16 + 12], 0x11);
}

// Each case makes one change to a fresh module, so a throw can only come from that change.
TEST(ModuleWriter, RefusesWhatThePlayerWouldMisread) {
  const std::pair<const char*, std::function<void(Module&)>> cases[] = {
      {"more patterns than the order list uses", [](Module& m) { m.patterns.resize(3); }},
      {"fewer patterns than the order list uses", [](Module& m) { m.order = {2}; }},
      {"no song position", [](Module& m) { m.order.clear(); }},
      {"129 song positions", [](Module& m) { m.order.assign(129, 0); }},
      {"odd loop start", [](Module& m) { m.instruments[0].loop_start = 1; }},
      {"loop past the sample", [](Module& m) { m.instruments[0].loop_length = 6; }},
      {"volume 65", [](Module& m) { m.instruments[0].volume = 65; }},
      {"instrument 32", [](Module& m) { m.patterns[0].rows[0][0].instrument = 32; }},
      {"command 16", [](Module& m) { m.patterns[0].rows[0][0].command = 16; }},
      {"period above 12 bits", [](Module& m) { m.patterns[0].rows[0][0].period = 0x1000; }},
      {"16 instruments in the 15 layout",
       [](Module& m) {
         // Sixteen records fit the 31 layout, so the layout has to change too for the count to be
         // refused.
         m.layout = tools::ModuleLayout::kInstruments15;
         m.instruments.resize(16);
       }},
      {"a three-letter tag", [](Module& m) { m.tag = "M.K"; }},
      {"a tag read as the 15 layout", [](Module& m) { m.tag = "M!K!"; }},
  };
  for (const auto& [what, damage] : cases) {
    Module m = Small();
    damage(m);
    EXPECT_THROW(tools::WriteModule(m), tools::ModuleError) << what;
  }
  // Note 23 is the highest with a period; going down an octave doubles it, 428 to 856.
  EXPECT_THROW(tools::NotePeriod(24), tools::ModuleError);
  EXPECT_EQ(tools::NotePeriod(-12), 856);
  EXPECT_EQ(tools::NotePeriod(0), 428);
}

}  // namespace
