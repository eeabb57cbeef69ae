// Reading the open entry: reads, seeks, skips, the end flag, closing.
#include <filesystem>
#include <string>
#include <vector>

#include "bank_fixture.h"
#include "tools/lib/whole_file.h"

namespace {

// The byte at offset i is 10 + i, so a value read back tells the position it came from: 13 is
// offset 3.
const std::vector<uint8_t> kTen = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

class StreamTest : public BankTest {
 protected:
  // PaletteAtTheEnd builds its expected bytes from the same NoiseBytes(5000, 11), so size and seed
  // must change in both places.
  StreamTest() { WriteBank({{"TEN.BIN", kTen}, {"BIG.PCX", NoiseBytes(5000, 11)}}); }

  // Runs `steps` on the open entry `name`, with a 64-byte buffer, to their
  // end.
  void RunOn(const char* name, std::function<void(pc::FarPtr)> steps) {
    Run(test::Returns(), [&] {
      InitBankNames();
      BankOpen(name);
      steps(pc::GetMem(64));
    });
  }
};

std::vector<uint8_t> Bytes(pc::FarPtr buf, uint16_t n) {
  std::vector<uint8_t> out(n);
  pc::CopyFromArena(buf, out.data(), n);
  return out;
}

TEST_F(StreamTest, EndOfEntryIsSetByTheReadThatTakesTheLastByte) {
  RunOn("ten.bin", [](pc::FarPtr buf) {
    const struct {
      uint16_t count;
      uint16_t got;
      bool end;
    } reads[] = {{0, 0, false}, {4, 4, false}, {6, 6, true}, {2, 0, true}};
    for (const auto& r : reads) {
      EXPECT_EQ(BankRead(buf, r.count), r.got) << "read of " << r.count;
      EXPECT_EQ(EndOfEntry, r.end) << "read of " << r.count;
    }
  });
}

TEST_F(StreamTest, LongReadReturnsTheRest) {
  RunOn("ten.bin", [](pc::FarPtr buf) {
    EXPECT_EQ(BankRead(buf, 20), 10);
    EXPECT_TRUE(EndOfEntry);
    EXPECT_EQ(Bytes(buf, 10), kTen);
  });
}

TEST_F(StreamTest, SeeksAndSkipsKeepTheFlagTheNextReadClearsIt) {
  RunOn("ten.bin", [](pc::FarPtr buf) {
    BankRead(buf, 10);
    BankSeek(0);
    EXPECT_TRUE(EndOfEntry);
    // Seek to 0 plus skip of 3 gives offset 3, hence the 13 below; that one-byte read stops short
    // of the end, so it clears the flag.
    BankSkip(3);
    EXPECT_TRUE(EndOfEntry);
    EXPECT_EQ(BankRead(buf, 1), 1);
    EXPECT_FALSE(EndOfEntry);
    EXPECT_EQ(Bytes(buf, 1)[0], 13);
  });
}

TEST_F(StreamTest, SkipBackRereadsARecord) {
  RunOn("ten.bin", [](pc::FarPtr buf) {
    BankSeek(3);
    BankRead(buf, 2);
    BankRead(buf, 2);
    // 3 + 2 + 2 puts the position at 7, and stepping back 4 returns it to 3.
    BankSkip(-4);
    EXPECT_EQ(BankRead(buf, 4), 4);
    EXPECT_EQ(Bytes(buf, 4), (std::vector<uint8_t>{13, 14, 15, 16}));
  });
}

TEST_F(StreamTest, PositionsBeyondTheEndReadAsTheEnd) {
  RunOn("ten.bin", [](pc::FarPtr buf) {
    BankSeek(100);
    EXPECT_FALSE(EndOfEntry);
    EXPECT_EQ(BankRead(buf, 1), 0);
    EXPECT_TRUE(EndOfEntry);
    BankSeek(2);
    BankSkip(30000);
    EXPECT_EQ(BankRead(buf, 1), 0);
    EXPECT_TRUE(EndOfEntry);
  });
}

TEST_F(StreamTest, PaletteAtTheEnd) {
  const std::vector<uint8_t> big = NoiseBytes(5000, 11);
  RunOn("big.pcx", [&](pc::FarPtr) {
    // The palette needs a block of its own, as the buffer RunOn hands over holds only 64 bytes.
    const pc::FarPtr palette = pc::GetMem(768);
    // 5000 - 768 = 4232, so the read ends exactly on the last byte.
    BankSeek(EntrySize - 768);
    EXPECT_EQ(BankRead(palette, 768), 768);
    EXPECT_TRUE(EndOfEntry);
    EXPECT_EQ(Bytes(palette, 768), std::vector<uint8_t>(big.end() - 768, big.end()));
  });
}

TEST_F(StreamTest, CloseDeletesTheStagingFileAndMayBeRepeated) {
  // Both start opposite to the expected result, so steps that never ran would fail the test.
  bool after_open = false, after_close = true;
  RunOn("ten.bin", [&](pc::FarPtr) {
    after_open = std::filesystem::exists(dir_ / "CONT.$$$");
    BankClose();
    after_close = std::filesystem::exists(dir_ / "CONT.$$$");
    BankClose();
  });
  EXPECT_TRUE(after_open);
  EXPECT_FALSE(after_close);
}

TEST_F(StreamTest, CloseBeforeAnyOpenLeavesAStrayFileAlone) {
  tools::WriteFileAtomic(dir_ / "CONT.$$$", std::vector<uint8_t>{1});
  // Run is called directly because RunOn would open an entry first.
  Run(test::Returns(), [] {
    InitBankNames();
    BankClose();
  });
  EXPECT_TRUE(std::filesystem::exists(dir_ / "CONT.$$$"));
}

}  // namespace
