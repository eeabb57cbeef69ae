// The host-side bank library: names, packing choices, reading directories.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/lib/bank_file.h"

namespace {

// The accepted rows reach both limits, eight characters before the dot and three after it; one
// more on either side is refused. Lower case comes back as upper case.
TEST(DosName, AcceptsPlainEightThreeNamesOnly) {
  const struct {
    const char* name;
    const char* dos;  // nullptr: refused
  } cases[] = {
      {"cont3.pcx", "CONT3.PCX"}, {"ZUNKO1.JFT", "ZUNKO1.JFT"}, {"continue.4md", "CONTINUE.4MD"},
      {"README", "README"},       {"a_b-c~1.x", "A_B-C~1.X"},   {"abcdefgh.ijk", "ABCDEFGH.IJK"},
      {"abcdefghi.txt", nullptr}, {"a.text", nullptr},          {"a.b.c", nullptr},
      {".hidden", nullptr},       {"name.", nullptr},           {"", nullptr},
      {"..", nullptr},            {"a b.txt", nullptr},         {"dir/a.txt", nullptr},
      {"dir\\a.txt", nullptr},    {"c:a.txt", nullptr},         {"a*.txt", nullptr},
      {"a\x01.txt", nullptr},     {"\xE4.txt", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> got = tools::DosName(c.name);
    if (c.dos) {
      // An empty optional is unequal to any string, so a wrongly refused name fails here too.
      EXPECT_EQ(got, c.dos);
    } else {
      EXPECT_FALSE(got.has_value());
    }
  }
}

TEST(PackData, KeepsTheSmallestOfEveryCodingAndWindow) {
  std::vector<uint8_t> text;
  // The 18-character phrase repeats, and every 1500 bytes all its characters move up by one, so
  // the text has long matches but four different stretches.
  for (int i = 0; i < 6000; ++i) text.push_back(static_cast<uint8_t>("hello, lazy world\n"[i % 18] + (i / 1500)));
  std::size_t smallest = SIZE_MAX;
  for (auto coding : {tools::LiteralCoding::kBinary, tools::LiteralCoding::kAscii}) {
    for (uint16_t window : tools::kWindows) smallest = std::min(smallest, tools::Implode(text, coding, window).size());
  }
  const tools::PackedData best = tools::PackData(text);
  EXPECT_EQ(best.bytes.size(), smallest);
  EXPECT_EQ(best.bytes[0], static_cast<uint8_t>(best.coding));
  // The second byte is a shift count: 64 << 4 is 1024, so the forced window of 1024 below must
  // give 4.
  EXPECT_EQ(64u << best.bytes[1], best.window);

  // With coding and window given, the stream must show that choice whether or not it is the
  // smallest.
  const tools::PackedData forced = tools::PackData(text, {tools::LiteralCoding::kAscii, 1024});
  EXPECT_EQ(forced.bytes[0], 1);
  EXPECT_EQ(forced.bytes[1], 4);
  EXPECT_EQ(tools::Explode(forced.bytes).data, text);
}

TEST(BuildBank, WritesHeadersTheLookupReads) {
  // An entry's header takes 26 bytes: five unused, the name length at 5, up to twelve characters
  // of name from 6, the four-byte packed size at 18, low byte first, and the unpacked size at 22.
  // The packed data follows.
  const std::vector<uint8_t> bank = tools::BuildBank({{"cont3.pcx", {1, 2, 3}}, {"E", {}}});
  const tools::BankDirectory dir = tools::ReadDirectory(bank);
  ASSERT_EQ(dir.entries.size(), 2u);
  EXPECT_TRUE(dir.fault.empty());
  const tools::EntryInfo& e = dir.entries[0];
  EXPECT_EQ(e.name, "CONT3.PCX");
  EXPECT_EQ(e.unpacked_size, 3);
  // Unused bytes and the rest of the name field are zero.
  EXPECT_TRUE(std::all_of(bank.begin(), bank.begin() + 5, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(bank[5], 9);
  EXPECT_TRUE(std::all_of(bank.begin() + 6 + 9, bank.begin() + 18, [](uint8_t b) { return b == 0; }));
  // The second header starts right after the first entry's data, with no gap.
  EXPECT_EQ(dir.entries[1].header_offset, 26u + static_cast<uint64_t>(e.packed_size));
  // The second entry holds no data at all and must still count as undamaged.
  for (const tools::EntryInfo& entry : dir.entries) EXPECT_EQ(tools::EntryDamage(bank, entry), "");
  EXPECT_EQ(tools::UnpackEntry(bank, e).data, (std::vector<uint8_t>{1, 2, 3}));

  EXPECT_THROW(tools::BuildBank({{"toolongname.pcx", {1}}}), tools::BankError);
  std::vector<uint8_t> raw;
  // Thirteen characters, one more than the name field holds.
  EXPECT_THROW(tools::AppendEntry(raw, "ABCDEFGHIJKLM", {}, 0), tools::BankError);
}

// The changes aim at single header fields. Cutting to 20 bytes ends inside the 26-byte header, so
// no entry is listed. Byte 21 is the top byte of the packed size: 0x80 makes it negative, which
// leaves no way to the next header, while 0x7F makes it a positive size far beyond the end of the
// file.
TEST(ReadDirectory, NamesWhatIsWrongAndStaysInsideTheFile) {
  const std::vector<uint8_t> good = tools::BuildBank({{"A.BIN", {1, 2, 3, 4}}});
  auto with = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bank;
    // nullptr means that no entry may be listed at all, unlike "", where the entry is listed.
    const char* entry_fault;  // of the first entry, "" if none
    const char* walk_fault;   // "" if none
  } cases[] = {
      {"cut inside a header", with([](auto& b) { b.resize(20); }), nullptr, "entry header cut short"},
      {"data cut off", with([](auto& b) { b.pop_back(); }), "packed data runs past the end", ""},
      {"name too long", with([](auto& b) { b[5] = 13; }), "name length 13 is longer than 12", ""},
      {"negative packed size", with([](auto& b) { b[21] = 0x80; }), "negative packed size", "cannot be found"},
      {"huge packed size", with([](auto& b) { b[21] = 0x7F; }), "packed data runs past the end", ""},
      {"trailing bytes", with([](auto& b) { b.push_back(0); }), "", "entry header cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tools::BankDirectory dir = tools::ReadDirectory(c.bank);
    if (c.entry_fault) {
      ASSERT_FALSE(dir.entries.empty());
      EXPECT_NE(dir.entries[0].fault.find(c.entry_fault), std::string::npos) << dir.entries[0].fault;
      // A fault found in the header must also show up as damage of the entry.
      if (*c.entry_fault) {
        EXPECT_NE(tools::EntryDamage(c.bank, dir.entries[0]), "");
      }
    } else {
      EXPECT_TRUE(dir.entries.empty());
    }
    EXPECT_NE(dir.fault.find(c.walk_fault), std::string::npos) << dir.fault;
    // An empty walk_fault is found in every string, so this line is what demands an empty fault
    // for those cases.
    EXPECT_EQ(dir.fault.empty(), *c.walk_fault == 0);
  }
}

TEST(EntryDamage, FindsDamagedPackedData) {
  std::vector<uint8_t> data(5000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * i >> 3);
  std::vector<uint8_t> bank = tools::BuildBank({{"A.BIN", data}});
  const tools::EntryInfo entry = tools::ReadDirectory(bank).entries[0];
  ASSERT_EQ(tools::EntryDamage(bank, entry), "");
  std::vector<uint8_t> wrong_size = bank;
  // Byte 22 is the low byte of the unpacked size: the record now says 5001, while the stream still
  // gives 5000.
  wrong_size[22] ^= 1;
  EXPECT_NE(tools::EntryDamage(wrong_size, tools::ReadDirectory(wrong_size).entries[0]).find("unpacks to 5000"),
            std::string::npos);
  // The recorded size leaves out the stream's tail.
  std::vector<uint8_t> cut = bank;
  // The last ten bytes go from both the size field and the file, so header and file length still
  // agree and the damage shows only when the data is unpacked.
  const auto shorter = static_cast<uint32_t>(entry.packed_size - 10);
  for (int i = 0; i < 4; ++i) cut[18 + i] = static_cast<uint8_t>(shorter >> (8 * i));
  cut.resize(cut.size() - 10);
  EXPECT_NE(tools::EntryDamage(cut, tools::ReadDirectory(cut).entries[0]), "");
}

}  // namespace
