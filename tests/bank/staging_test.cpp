// Unpacking entries through the staging file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bank_fixture.h"
#include "tests/support/files.h"
#include "tools/lib/whole_file.h"

namespace {

struct Packing {
  tools::LiteralCoding coding;
  uint16_t window;
};

class EveryPacking : public BankTest, public ::testing::WithParamInterface<Packing> {};

// Larger than one 2,048-byte input chunk and one 4,096-byte output chunk;
// the entry is the bank's last, so its packed data ends with the file and
// the last chunk read is a short one.
TEST_P(EveryPacking, UnpacksWhole) {
  const Packing p = GetParam();
  std::vector<uint8_t> data = TextBytes(12000);
  const std::vector<uint8_t> noise = NoiseBytes(3000, 3);
  data.insert(data.end(), noise.begin(), noise.end());
  WriteBank({{"FIRST.BIN", NoiseBytes(2500, 1)}, {"LAST.BIN", data}}, {p.coding, p.window});
  const std::vector<uint8_t> bank = tools::ReadFileBytes(dir_ / "zunko.-0");
  const tools::BankDirectory listed = tools::ReadDirectory(bank);
  ASSERT_EQ(listed.entries.size(), 2u);
  const tools::EntryInfo& last = listed.entries[1];
  ASSERT_EQ(last.data_offset + static_cast<uint64_t>(last.packed_size), bank.size());
  ASSERT_NE(last.packed_size % 2048, 0);
  ASSERT_GT(last.packed_size, 2048);
  EXPECT_EQ(*last.coding, static_cast<uint8_t>(p.coding));
  EXPECT_EQ(64u << *last.window_code, p.window);

  std::vector<uint8_t> got;
  Run(test::Returns(), [&] {
    InitBankNames();
    BankOpen("last.bin");
    EXPECT_EQ(EntrySize, static_cast<int32_t>(data.size()));
    got = ReadWholeEntry(4000);
  });
  EXPECT_EQ(got, data);
}

INSTANTIATE_TEST_SUITE_P(Staging, EveryPacking,
                         ::testing::Values(Packing{tools::LiteralCoding::kBinary, 1024},
                                           Packing{tools::LiteralCoding::kBinary, 2048},
                                           Packing{tools::LiteralCoding::kBinary, 4096},
                                           Packing{tools::LiteralCoding::kAscii, 1024},
                                           Packing{tools::LiteralCoding::kAscii, 2048},
                                           Packing{tools::LiteralCoding::kAscii, 4096}));

TEST_F(BankTest, StagesIntoProgramNameDollarsAndGivesTheHeapBack) {
  WriteBank({{"A.BIN", TextBytes(3000)}});
  uint32_t before = 0;
  uint32_t after = 0;
  bool staged_file = false;
  Run(test::Returns(), [&] {
    InitBankNames();
    before = pc::MaxAvail();
    BankOpen("a.bin");
    after = pc::MaxAvail();
    staged_file = std::filesystem::exists(dir_ / "CONT.$$$");
    BankClose();
  });
  EXPECT_TRUE(staged_file);
  EXPECT_EQ(after, before);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "CONT.$$$"));
}

TEST_F(BankTest, EmptyProgramNameStagesIntoDotDollars) {
  config_.program_path = "";
  WriteBank({{"A.BIN", {1, 2}}});
  bool staged_file = false;
  Run(test::Returns(), [&] {
    InitBankNames();
    BankOpen("a.bin");
    staged_file = std::filesystem::exists(dir_ / ".$$$");
  });
  EXPECT_TRUE(staged_file);
}

// The decoder's block is 35,256 bytes, no more: a heap of 2,204 paragraphs
// (35,264 bytes) with one 8-byte granule taken still stages an entry; with
// two taken, or in a heap of 32 KiB, staging is out of memory.
TEST_F(BankTest, StagingNeedsTheDecodersWholeBlock) {
  WriteBank({{"A.BIN", {1, 2}}});
  const struct {
    uint16_t heap_end;
    uint16_t taken;
    test::Ending ending;
  } cases[] = {{0x1000 + 2204, 8, test::Returns()},
               {0x1000 + 2204, 16, test::RuntimeError(203)},
               {0x1800, 0, test::RuntimeError(203)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heap_end << " " << c.taken);
    config_.heap_end = c.heap_end;
    NewMachine();
    Run(c.ending, [&] {
      InitBankNames();
      if (c.taken) pc::GetMem(c.taken);
      BankOpen("a.bin");
    });
  }
}

TEST_F(BankTest, OpeningAnotherEntryOverwritesTheStagingFile) {
  const std::vector<uint8_t> big = NoiseBytes(6000, 5);
  WriteBank({{"BIG.BIN", big}, {"SMALL.BIN", {1, 2, 3}}});
  std::vector<uint8_t> first, second;
  Run(test::Returns(), [&] {
    InitBankNames();
    BankOpen("big.bin");
    first = ReadWholeEntry();
    BankOpen("small.bin");
    second = ReadWholeEntry();
  });
  EXPECT_EQ(first, big);
  EXPECT_EQ(second, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(std::filesystem::file_size(dir_ / "CONT.$$$"), 3u);
}

// Damaged packed data: what reaches the staging file is what the stream
// yields, and nothing is read or written outside what the bank owns.
TEST_F(BankTest, DamagedPackedDataYieldsWhatWasUnpacked) {
  const std::vector<uint8_t> data = NoiseBytes(20000, 13);
  const std::vector<uint8_t> packed = tools::PackData(data, {tools::LiteralCoding::kBinary, 4096}).bytes;
  const struct {
    const char* what;
    std::vector<uint8_t> packed;
    int32_t packed_size;  // as recorded in the header
    bool some_but_not_all;
  } cases[] = {
      {"packed size 0", packed, 0, false},
      {"negative packed size", packed, -5, false},
      // The decoder is stopped once the recorded size has been handed over.
      {"packed size recorded short", packed, 2048, true},
      {"packed data cut off by the end of the file",
       std::vector<uint8_t>(packed.begin(), packed.begin() + 3000), static_cast<int32_t>(packed.size()), true},
      {"unknown window code", [&] { auto p = packed; p[1] = 9; return p; }(),
       static_cast<int32_t>(packed.size()), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bank;
    tools::AppendEntry(bank, "A.BIN", c.packed, static_cast<int32_t>(data.size()));
    const auto size = static_cast<uint32_t>(c.packed_size);
    for (int i = 0; i < 4; ++i) bank[18 + i] = static_cast<uint8_t>(size >> (8 * i));
    WriteRawBank(bank);
    std::vector<uint8_t> got;
    Run(test::Returns(), [&] {
      InitBankNames();
      BankOpen("a.bin");
      EXPECT_EQ(EntrySize, 20000);
      got = ReadWholeEntry();
    });
    if (c.some_but_not_all) {
      EXPECT_GT(got.size(), 0u);
      EXPECT_LT(got.size(), data.size());
      EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin()));
    } else {
      EXPECT_TRUE(got.empty());
    }
    NewMachine();
    ResetBankGlobals();
  }
}

// A bank that is sound but an entry that cannot reach the disk: the line
// says so and names the entry, and no part of it stays behind to pass for
// it later.
TEST_F(BankTest, StagingThatCannotWriteItsFileAbortsNamingTheEntry) {
  const struct {
    const char* what;
    uint64_t size_limit;  // 0: none
    bool stale_read_only;
  } cases[] = {
      {"a stale read-only staging file", 0, true},
      {"a file-size limit", 5000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewMachine();
    ResetBankGlobals();
    std::filesystem::remove(dir_ / "CONT.$$$");
    WriteBank({{"CONT3.PCX", NoiseBytes(20000, 3)}});
    if (c.stale_read_only) {
      tools::WriteFileAtomic(dir_ / "CONT.$$$", std::vector<uint8_t>{7, 7, 7, 7});
      std::filesystem::permissions(dir_ / "CONT.$$$", std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
    }
    Run(test::Aborts(255, "Cannot unpack to disk: CONT3.PCX"), [&] {
      std::optional<test::FileSizeLimit> limit;
      if (c.size_limit) limit.emplace(c.size_limit);
      InitBankNames();
      BankOpen("cont3.pcx");
    });
    if (c.stale_read_only) {
      EXPECT_EQ(std::filesystem::file_size(dir_ / "CONT.$$$"), 4u);
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir_ / "CONT.$$$"));
    }
  }
}

}  // namespace
