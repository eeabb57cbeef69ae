// banktool as a user runs it: commands, their output, their errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/kit_support.h"
#include "tools/lib/bank_file.h"
#include "tools/lib/whole_file.h"

namespace {

namespace fs = std::filesystem;

// Runs banktool on files in a scratch folder and compares exit status, both output streams and the
// files left behind with what was due. A test writes its inputs, runs a command through the
// fixture, and reads the outcome back through a further command or through the bank library. The
// library also builds banks directly where a test needs bytes or names that pack would refuse. The
// statuses asserted are 0 for success, 1 for a refused input or a damaged bank, and 2 for a wrong
// command line.
struct Result {
  int code = -1;  // exit status; -1 when the tool died of a signal, 124 when it hung
  std::string out;
  std::string err;
};

// GoogleTest builds a new fixture for each test, so files and banks never carry over from one test
// to the next, while several Tool calls within one test share the same folder.
class BanktoolTest : public ::testing::Test {
 protected:
  // Runs banktool with `args` (words separated by blanks) in the test's
  // directory.
  Result Tool(const std::string& args) {
    // Splitting is on whitespace alone, so an argument with a blank inside cannot be expressed
    // here. An empty string gives no words at all, which is how UsageErrors runs the tool without
    // arguments.
    std::vector<std::string> words;
    std::istringstream in(args);
    for (std::string word; in >> word;) words.push_back(word);
    const test::ReplayResult run = kit::Banktool(dir_, words);
    return {run.exit_code, run.out, run.err};
  }

  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    tools::WriteFileAtomic(dir_ / name, bytes);
  }
  std::vector<uint8_t> Read(const std::string& name) { return tools::ReadFileBytes(dir_ / name); }

  // One error line on standard error, naming `what`.
  static void ExpectOneErrorLine(const Result& r, const std::string& what) {
    EXPECT_NE(r.code, 0);
    // A crash also counts as nonzero, so -1 is ruled out separately: the tool has to refuse by
    // itself, not die of a signal.
    EXPECT_NE(r.code, -1);
    // Counting newlines rejects both a message spread over several lines and one without its final
    // newline.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(what), std::string::npos) << r.err;
  }

  test::TempDir temp_;
  // A reference into temp_, so temp_ has to stay declared above it: members are initialised in
  // declaration order.
  const fs::path& dir_ = temp_.path();
};

std::vector<uint8_t> Text(std::size_t n) {
  std::vector<uint8_t> out;
  // The literal has 22 characters with its newline, so i % 22 cycles through the text and never
  // reaches the terminating zero.
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>("some words, some more\n"[i % 22]));
  return out;
}

std::vector<uint8_t> Noise(std::size_t n) {
  std::vector<uint8_t> out;
  uint32_t s = 1;
  // The top byte of a linear congruential generator whose unsigned product wraps by definition. It
  // restarts from 1 on every call, so Noise(3000) yields the same bytes (0, 28, ...) when called
  // again to compare with an extracted file.
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>((s = s * 69069u + 1u) >> 24));
  return out;
}

TEST_F(BanktoolTest, PackThenListAndExtract) {
  Write("cont3.pcx", Noise(3000));
  Write("Zunko1.jft", Text(5000));
  // An entry without data is the edge case here: it has to survive pack, list and extract like the
  // others.
  Write("empty.ico", {});
  Result r = Tool("pack zunko.-0 cont3.pcx Zunko1.jft empty.ico");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");

  const std::vector<uint8_t> bank = Read("zunko.-0");
  const tools::BankDirectory dir = tools::ReadDirectory(bank);
  ASSERT_EQ(dir.entries.size(), 3u);
  EXPECT_EQ(dir.entries[0].name, "CONT3.PCX");
  EXPECT_EQ(dir.entries[1].name, "ZUNKO1.JFT");
  EXPECT_EQ(dir.entries[2].name, "EMPTY.ICO");

  r = Tool("list zunko.-0");
  EXPECT_EQ(r.code, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  // One line for each of the three entries, in bank order, then the summary line.
  ASSERT_EQ(got.size(), 4u) << r.out;
  for (std::size_t i = 0; i < 3; ++i) {
    const tools::EntryInfo& e = dir.entries[i];
    std::istringstream words(got[i]);
    std::string name, coding;
    long packed = 0, unpacked = 0, window = 0;
    words >> name >> packed >> unpacked >> coding >> window;
    EXPECT_EQ(name, e.name);
    EXPECT_EQ(packed, e.packed_size);
    EXPECT_EQ(unpacked, e.unpacked_size);
    EXPECT_EQ(coding, *e.coding == 0 ? "binary" : "ascii");
    // The bank stores the window as a shift count while list prints bytes: code 4 is 64 << 4 =
    // 1024.
    EXPECT_EQ(window, 64 << *e.window_code);
  }
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(got[3].rfind("3 entries", 0), 0u) << got[3];
  EXPECT_NE(got[3].find(std::to_string(3000 + 5000) + " bytes unpacked"), std::string::npos) << got[3];

  // The odd case shows that lookup ignores it. With no output name given, the file is written
  // under the name stored in the bank, ZUNKO1.JFT.
  r = Tool("extract zunko.-0 zunko1.JFT");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("ZUNKO1.JFT"), Text(5000));
  r = Tool("extract zunko.-0 cont3.pcx picture.out");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("picture.out"), Noise(3000));
  r = Tool("extract zunko.-0 EMPTY.ICO");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Read("EMPTY.ICO").empty());
}

TEST_F(BanktoolTest, PackHonoursCodingAndWindow) {
  Write("a.txt", Text(4000));
  ASSERT_EQ(Tool("pack --ascii --window 1024 b.-0 a.txt").code, 0);
  tools::EntryInfo e = tools::ReadDirectory(Read("b.-0")).entries.at(0);
  EXPECT_EQ(*e.coding, 1);
  EXPECT_EQ(*e.window_code, 4);
  // Options are accepted between and after the file arguments too, and packing over an existing
  // bank needs no --force, unlike extracting over an existing file.
  ASSERT_EQ(Tool("pack b.-0 --binary a.txt --window 2048").code, 0);
  e = tools::ReadDirectory(Read("b.-0")).entries.at(0);
  EXPECT_EQ(*e.coding, 0);
  EXPECT_EQ(*e.window_code, 5);
  EXPECT_EQ(Tool("verify b.-0").code, 0);
}

TEST_F(BanktoolTest, ExtractRefusesToOverwriteWithoutForce) {
  Write("a.bin", {1, 2, 3});
  ASSERT_EQ(Tool("pack b.-0 a.bin").code, 0);
  // The content differs from the packed 1, 2, 3, so the reads below can tell a file left alone
  // from one overwritten.
  Write("A.BIN", {9});
  Result r = Tool("extract b.-0 a.bin A.BIN");
  ExpectOneErrorLine(r, "--force");
  EXPECT_EQ(Read("A.BIN"), (std::vector<uint8_t>{9}));
  r = Tool("extract --force b.-0 a.bin A.BIN");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Read("A.BIN"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(BanktoolTest, ExtractRefusesNamesThatAreNotPlainDosNames) {
  // A bank may store any name; none of these may become a path.
  std::vector<uint8_t> bank;
  const std::vector<uint8_t> packed = tools::PackData(std::vector<uint8_t>{1}).bytes;
  // Appended through the library, with no file of such a name needed. The stored names are in
  // capitals, the form in which pack stores names.
  for (const char* stored : {"../EVIL", "/TMP/X", "TOOLONGNAME1"}) tools::AppendEntry(bank, stored, packed, 1);
  Write("b.-0", bank);
  for (const char* name : {"../evil", "/tmp/x", "toolongname1"}) {
    SCOPED_TRACE(name);
    ExpectOneErrorLine(Tool(std::string("extract b.-0 '") + name + "'"), "not a plain DOS 8.3 name");
  }
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "EVIL"));
  // A valid 8.3 name gets past the name check and fails at the lookup instead, which reports it in
  // capitals.
  ExpectOneErrorLine(Tool("extract b.-0 other.bin"), "no entry OTHER.BIN");
}

TEST_F(BanktoolTest, PackErrorsLeaveNoBank) {
  Write("a.bin", {1});
  Write("toolongname.bin", {1});
  // A one-byte file stands where the bank would go; finding 42 still there after each failure
  // shows that pack did not touch its target.
  Write("zunko.-0", {42});
  const struct {
    const char* args;
    const char* what;
  } cases[] = {
      {"pack zunko.-0 a.bin missing.bin", "missing.bin"},
      {"pack zunko.-0 a.bin toolongname.bin", "not a plain DOS 8.3 name"},
      {"pack zunko.-0 a.bin sub/../a.bin", "a second entry named A.BIN"},
      {"pack zunko.-0 --window 512 a.bin", "window"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = Tool(c.args);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
    EXPECT_EQ(Read("zunko.-0"), (std::vector<uint8_t>{42}));
  }
  // No temporary file is left behind either.
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
  // The three files written above: a.bin, toolongname.bin and zunko.-0.
  EXPECT_EQ(files, 3u);
}

TEST_F(BanktoolTest, PackTakesOnlyRegularFiles) {
  // Each is refused before it is opened: a FIFO without a writer would
  // block the open, a device never ends.
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  Write("huge.bin", {});
  fs::resize_file(dir_ / "huge.bin", uint64_t{1} << 31);  // sparse: one byte past the 32-bit sizes
  Write("zunko.-0", {42});
  const struct {
    const char* args;
    const char* what;
  } cases[] = {
      {"pack zunko.-0 fifo", "fifo: not a regular file (a FIFO)"},
      {"pack zunko.-0 CONT3.PCX=fifo", "fifo: not a regular file (a FIFO)"},
      {"pack zunko.-0 A.BIN=/dev/zero", "/dev/zero: not a regular file (a device)"},
      {"pack zunko.-0 folder", "folder: not a regular file (a folder)"},
      {"pack zunko.-0 A.BIN=folder", "folder: a folder; only .ICO and .JFT entries take a folder of PNGs"},
      {"pack zunko.-0 huge.bin", "huge.bin: too large for the bank's 32-bit sizes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = Tool(c.args);
    EXPECT_EQ(r.code, 1);
    ExpectOneErrorLine(r, c.what);
    EXPECT_EQ(Read("zunko.-0"), (std::vector<uint8_t>{42}));
  }
}

TEST_F(BanktoolTest, VerifyReportsEachDamagedEntry) {
  Write("a.bin", Noise(3000));
  Write("b.txt", Text(3000));
  Write("c.bin", Noise(100));
  ASSERT_EQ(Tool("pack bank a.bin b.txt c.bin").code, 0);
  Result r = Tool("verify bank");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");

  std::vector<uint8_t> bank = Read("bank");
  // Offsets are taken while the bank is still intact; after the damage below the directory might
  // no longer read the same.
  const tools::BankDirectory dir = tools::ReadDirectory(bank);
  bank[dir.entries[1].header_offset + 22] ^= 0x40;  // B.TXT claims another size
  bank.resize(bank.size() - 5);                     // C.BIN loses its tail
  Write("bank", bank);
  r = Tool("verify bank");
  EXPECT_EQ(r.code, 1);
  // A.BIN lies before both damaged places, so naming it would be a false report. Naming both
  // others shows that verify carries on after the first damaged entry.
  EXPECT_EQ(r.err.find("A.BIN"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("B.TXT"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("C.BIN"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("2 damaged"), std::string::npos) << r.out;
}

TEST_F(BanktoolTest, ListAndVerifyOfBrokenBanksFailCleanly) {
  std::vector<uint8_t> good = tools::BuildBank({{"A.BIN", Text(50)}});
  std::vector<uint8_t> cut_header = good;
  // Ten bytes after the last entry are too few for another entry header.
  cut_header.insert(cut_header.end(), 10, 0);
  std::vector<uint8_t> long_name = good;
  // Byte 5 of the first header holds its name length; 200 is far beyond the five characters of
  // A.BIN.
  long_name[5] = 200;
  Write("cut", cut_header);
  Write("long", long_name);
  ExpectOneErrorLine(Tool("list cut"), "cut short");
  ExpectOneErrorLine(Tool("list long"), "name length 200");
  ExpectOneErrorLine(Tool("verify long"), "name length 200");
  ExpectOneErrorLine(Tool("list missing"), "missing");
  ExpectOneErrorLine(Tool("verify missing"), "missing");

  // Whatever the bytes, the tool ends with a status, not a signal.
  uint32_t s = 99;
  for (int i = 0; i < 40; ++i) {
    // Odd rounds put the junk behind a valid bank, so the reader gets through a real entry first;
    // even rounds are junk from the first byte. The added junk grows from 40 to 157 bytes.
    std::vector<uint8_t> junk = i % 2 ? good : std::vector<uint8_t>{};
    for (int k = 0; k < 40 + i * 3; ++k) junk.push_back(static_cast<uint8_t>((s = s * 1664525u + 1013904223u) >> 24));
    // Each byte of s picks one position to invert, which in odd rounds may fall inside the valid
    // entry. The junk is never empty here, so the modulo is defined.
    for (int k = 0; k < 4; ++k) junk[(s >> (k * 8)) % junk.size()] ^= 0xFF;
    Write("junk", junk);
    for (const char* command : {"list junk", "verify junk", "extract junk a.bin out"}) {
      const Result r = Tool(command);
      // Junk may happen to parse, so any status passes except the -1 of a signal.
      EXPECT_GE(r.code, 0) << command << " on junk " << i;
    }
  }
}

TEST_F(BanktoolTest, UsageErrors) {
  for (const char* args : {"", "list", "frobnicate x", "pack onlybank", "list a b", "--bogus list x", "export bank",
                           "check", "check a b"}) {
    SCOPED_TRACE(args);
    const Result r = Tool(args);
    // Status 2 sets a wrong command line apart from the 1 of a command that was understood but
    // failed.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("usage: banktool"), std::string::npos);
  }
}

}  // namespace
