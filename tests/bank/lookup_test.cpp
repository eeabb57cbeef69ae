// Finding entries by name, and the two abort lines.
#include <string>
#include <vector>

#include "bank_fixture.h"

namespace {

// The wanted entry sits between two others, so opening it means stepping over the noise entry
// first and stopping at its own end instead of running into the third.
TEST_F(BankTest, EntryComesBackWholeInAnyLetterCase) {
  const std::vector<uint8_t> font = TextBytes(9000);
  const std::vector<uint8_t> noise = NoiseBytes(5000, 7);
  WriteBank({{"cont3.pcx", noise}, {"ZUNKO1.JFT", font}, {"contdig.ico", NoiseBytes(300, 9)}});
  for (const char* name : {"zunko1.jft", "Zunko1.JFT", "ZUNKO1.JFT"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> got;
    Run(test::Returns(), [&] {
      InitBankNames();
      BankOpen(name);
      EXPECT_EQ(EntrySize, 9000);
      EXPECT_FALSE(EndOfEntry);
      // 9000 bytes in chunks of 777 make eleven full reads and a last one of 453, so the end of
      // the entry falls inside a chunk.
      got = ReadWholeEntry(777);
      BankClose();
    });
    EXPECT_EQ(got, font);
    // The next spelling starts on a fresh machine, with nothing left over from this run.
    NewMachine();
  }
}

TEST_F(BankTest, FirstOfTwoEqualNamesIsOpened) {
  // The two entries differ in both length and content, so the result shows which one was opened.
  WriteBank({{"A.BIN", {1, 2, 3}}, {"A.BIN", {4, 5, 6, 7}}});
  std::vector<uint8_t> got;
  Run(test::Returns(), [&] {
    InitBankNames();
    BankOpen("a.bin");
    got = ReadWholeEntry();
  });
  EXPECT_EQ(got, (std::vector<uint8_t>{1, 2, 3}));
}

// Each bank holds an entry stored under the given name (verbatim), then
// NEXT.BIN.
struct NotFoundCase {
  const char* stored;
  std::string asked;
  std::string message;
};

class NotFound : public BankTest, public ::testing::WithParamInterface<NotFoundCase> {};

TEST_P(NotFound, EndsWithTheWholeUpperCasedName) {
  const NotFoundCase& c = GetParam();
  std::vector<uint8_t> bank;
  const std::vector<uint8_t> packed = tools::PackData(std::vector<uint8_t>{1, 2, 3}).bytes;
  // AppendEntry builds the bank by hand so that the stored name keeps its letter case; the last
  // argument is the unpacked size.
  tools::AppendEntry(bank, c.stored, packed, 3);
  tools::AppendEntry(bank, "NEXT.BIN", tools::PackData(std::vector<uint8_t>{4, 5}).bytes, 2);
  WriteRawBank(bank);
  ExpectAbort(c.asked, c.message);
  ExpectFound("next.bin", {4, 5});
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, NotFound,
    ::testing::Values(
        // Stored names are compared as they are: lower case never matches.
        NotFoundCase{"zunko1.jft", "zunko1.jft", "File not found in bank: ZUNKO1.JFT"},
        // A prefix matches in neither direction.
        NotFoundCase{"CONTDIG.ICO", "contdig.ic", "File not found in bank: CONTDIG.IC"},
        NotFoundCase{"CONTDIG.IC", "contdig.ico", "File not found in bank: CONTDIG.ICO"},
        NotFoundCase{"CONTDIG.ICO", "contdig.icox",
                     "File not found in bank: CONTDIG.ICOX"},
        // Only a-z are folded.
        NotFoundCase{"\xE4.BIN", "\xC4.bin", "File not found in bank: \xC4.BIN"}));

TEST_F(BankTest, EmptyBankFindsNothing) {
  // The file exists but has no bytes, so the open succeeds and the lookup fails, which gives a
  // different message from a missing bank.
  WriteRawBank({});
  ExpectAbort("cont3.pcx", "File not found in bank: CONT3.PCX");
}

TEST_F(BankTest, OverLongNameShowsWholeInTheMessage) {
  // The stored name is 12 characters long and fills the name field. The name asked for begins with
  // the same 12, so cutting it to the field's width before comparing would wrongly match.
  WriteBank({{"CONTINUE.4MD", {1}}});
  ExpectAbort("continue.4mdx-and-more", "File not found in bank: CONTINUE.4MDX-AND-MORE");
  ExpectFound("continue.4md", {1});
}

TEST_F(BankTest, MissingBankAbortsWithTheDosError) {
  ExpectAbort("cont3.pcx", "zunko.-0 bank does not exist. (2)");
  // FatalAbort sets the text mode and pokes its line on row 2, so the two rows above it stay
  // blank.
  EXPECT_EQ(TextRow(0), "");
  EXPECT_EQ(TextRow(1), "");
}

TEST_F(BankTest, ProgramNameIsThePathsNamePart) {
  // Both slashes and a drive colon end the folder part, letter case is kept, and a dot in a folder
  // name starts no extension. The name is cut to eight characters: CONTINUE1 becomes CONTINUE.
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\GAME\\CONT.EXE", "CONT"}, {"cont", "cont"},       {"/usr/games/cont.exe", "cont"},
      {"A:CONTINUE1.EXE", "CONTINUE"}, {"", ""},              {"C:\\GAME.D\\CONT", "CONT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    config_.program_path = c.path;
    Run(test::Returns(), [] { InitBankNames(); });
    EXPECT_EQ(ProgramName, c.name);
    EXPECT_EQ(BankFileName, "zunko.-0");
    EXPECT_EQ(StagingFileName(), std::string(c.name) + ".$$$");
    NewMachine();
  }
}

// Banks the lookup must walk without reading outside the file or looping:
// each holds a damaged entry before a sound "GOOD.BIN" or instead of it.
TEST_F(BankTest, DamagedHeadersDoNotStopTheWalkOrHangIt) {
  const std::vector<uint8_t> good = tools::PackData(std::vector<uint8_t>{9, 8, 7}).bytes;
  // Builds a first entry whose packed size field (bytes 18 to 21, low byte first) is overwritten
  // with `packed`, whatever data really follows: -26 is stored as E6 FF FF FF. A positive size
  // gets 40 zero bytes of data, others none.
  auto bank_with = [&](const std::string& name, int32_t packed, int32_t unpacked, bool good_after) {
    std::vector<uint8_t> bank;
    tools::AppendEntry(bank, name, std::vector<uint8_t>(packed > 0 ? 40 : 0, 0), unpacked);
    bank[18] = static_cast<uint8_t>(packed);
    bank[19] = static_cast<uint8_t>(packed >> 8);
    bank[20] = static_cast<uint8_t>(packed >> 16);
    bank[21] = static_cast<uint8_t>(packed >> 24);
    if (good_after) tools::AppendEntry(bank, "GOOD.BIN", good, 3);
    return bank;
  };
  // A header takes 26 bytes and the next one lies 26 plus the packed size further on. Thus -26
  // gives a step of 0, and 7FFFFFFFh plus 26 no longer fits a signed 32-bit number. The name-less
  // entry's 40 is true, so GOOD.BIN is found at 66.
  const struct {
    const char* what;
    std::vector<uint8_t> bank;
    bool found;
  } cases[] = {
      {"packed size -26 would read the same header for ever", bank_with("BAD.BIN", -26, 5, true), false},
      {"packed size -100 would walk backwards", bank_with("BAD.BIN", -100, 5, true), false},
      {"packed size beyond the file", bank_with("BAD.BIN", 0x7FFFFFFF, 5, true), false},
      {"a sound entry after a name-less one", bank_with("", 40, 5, true), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRawBank(c.bank);
    std::vector<uint8_t> got;
    Run(c.found ? test::Returns() : test::Aborts(255, "File not found in bank: GOOD.BIN"), [&] {
      InitBankNames();
      BankOpen("good.bin");
      got = ReadWholeEntry();
    });
    // In the abort cases BankOpen does not return, so `got` stays empty and there is nothing to
    // compare.
    if (c.found) {
      EXPECT_EQ(got, (std::vector<uint8_t>{9, 8, 7}));
    }
    NewMachine();
  }
}

TEST_F(BankTest, NameLengthBeyondTheFieldNeverMatches) {
  // Length byte 13 with "GOOD.BIN" padded: comparing 13 bytes would run
  // into the size fields.
  std::vector<uint8_t> bank;
  tools::AppendEntry(bank, "ABCDEFGHIJKL", tools::PackData(std::vector<uint8_t>{1}).bytes, 1);
  // Byte 5 is the name's length, raised here from 12 to 13.
  bank[5] = 13;
  // Byte 18, the low byte of the packed size, follows the 12-byte name field. Asking for exactly
  // these 13 bytes would match if the length were trusted.
  const std::string as_read = "ABCDEFGHIJKL" + std::string(1, static_cast<char>(bank[18]));
  // The walk goes on past it.
  tools::AppendEntry(bank, "NEXT.BIN", tools::PackData(std::vector<uint8_t>{4, 5}).bytes, 2);
  WriteRawBank(bank);
  ExpectAbort(as_read, "File not found in bank: " + as_read);
  ExpectFound("next.bin", {4, 5});
}

TEST_F(BankTest, HeaderCutShortAtTheEndIsNotFound) {
  std::vector<uint8_t> bank;
  tools::AppendEntry(bank, "A.BIN", tools::PackData(std::vector<uint8_t>{1}).bytes, 1);
  // Three bytes are too few for a 26-byte header. Asking for B.BIN walks past A.BIN onto this
  // stub, while A.BIN itself must still open.
  bank.insert(bank.end(), {0, 0, 0});
  WriteRawBank(bank);
  ExpectAbort("b.bin", "File not found in bank: B.BIN");
  ExpectFound("a.bin", {1});
}

}  // namespace
