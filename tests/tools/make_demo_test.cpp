// make-demo: the demo game folder it writes is complete, always the same,
// and holds data the program can show and play as intended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/bank_file.h"
#include "tools/lib/frame_set_writer.h"
#include "tools/lib/icon_set_writer.h"
#include "tools/lib/pcx_writer.h"

namespace {

using test::Bytes;

std::filesystem::path MakeDemoBinary() { return std::filesystem::path(CONT_BINARY_DIR) / "tools" / "make-demo"; }

// Returns the raw status of std::system, so compare it only with 0, which means the tool ran and
// succeeded. The single quotes keep a path with spaces in one argument.
int MakeDemo(const std::filesystem::path& dir) {
  const std::string command = "'" + MakeDemoBinary().string() + "' '" + dir.string() + "'";
  return std::system(command.c_str());
}

// Sizes in image records and PCX headers have the low byte first: 20h, 02h gives 220h. BigWord is
// for module fields, which have the high byte first. Neither checks that at + 1 is inside the
// entry.
unsigned Word(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
unsigned BigWord(const Bytes& b, std::size_t at) { return b[at] << 8 | b[at + 1]; }

struct Image {
  unsigned width = 0, height = 0;
  Bytes pixels;
  uint8_t At(unsigned x, unsigned y) const { return pixels[y * width + x]; }
};

// The image records of an icon or frame set, back to back.
std::vector<Image> Records(const Bytes& entry) {
  std::vector<Image> images;
  for (std::size_t at = 0; at + 4 <= entry.size();) {
    Image image{Word(entry, at), Word(entry, at + 2), {}};
    const std::size_t area = std::size_t{image.width} * image.height;
    // A record without area, or one running past the end, ends the list instead of failing. The
    // tests therefore notice damage as a count that is too small. A 2x2 image takes 4 + 4 = 8
    // bytes.
    if (area == 0 || at + 4 + area > entry.size()) break;
    image.pixels.assign(entry.begin() + static_cast<std::ptrdiff_t>(at + 4),
                        entry.begin() + static_cast<std::ptrdiff_t>(at + 4 + area));
    at += 4 + area;
    images.push_back(std::move(image));
  }
  return images;
}

// Decodes a PCX entry the way the program's loader does.
Image DecodePcx(const Bytes& pcx) {
  Image image{Word(pcx, 12), Word(pcx, 14), {}};
  std::size_t at = 128;
  // Each row starts counting at x = 0 again, and a run is never cut at the row's end. A writer
  // that let a run cross into the next row would thus yield too many pixels, and the comparison
  // with the source image would fail.
  for (unsigned y = 0; y < image.height; ++y)
    for (unsigned x = 0; x < image.width;) {
      const uint8_t b = pcx.at(at++);
      // Both top bits set mark a run, with the count in the low six bits: C3h 05h gives three
      // pixels of 5. A count of 0 adds nothing and leaves x where it is.
      if ((b & 0xC0) == 0xC0) {
        const uint8_t v = pcx.at(at++);
        for (int n = b & 0x3F; n > 0; --n, ++x) image.pixels.push_back(v);
      } else {
        image.pixels.push_back(b);
        ++x;
      }
    }
  return image;
}

TEST(PcxWriter, CodesRowsSoTheProgramsLoaderGetsThemBack) {
  // Runs longer than 63, single bytes that look like run markers, and a
  // row whose last run must not spill into the next.
  tools::Bitmap image{70, 3, {}};
  // 70 equal pixels need at least two runs, such as 63 + 7, because the count has six bits.
  image.pixels.assign(70, 0xC5);
  // C0h standing alone must still be coded as a run of one (C1h C0h), or the decoder would take it
  // for a run marker.
  for (int x = 0; x < 70; ++x) image.pixels.push_back(x % 2 ? 0x01 : 0xC0);
  for (int x = 0; x < 70; ++x) image.pixels.push_back(static_cast<uint8_t>(x < 60 ? x : 7));
  tools::DacPalette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i % 64);

  const Bytes pcx = tools::WritePcx(image, palette);
  const Image decoded = DecodePcx(pcx);
  EXPECT_EQ(decoded.width, 70u);
  EXPECT_EQ(decoded.height, 3u);
  EXPECT_EQ(decoded.pixels, image.pixels);
  // The file ends with the marker byte and 256 * 3 = 768 palette bytes, so the marker is 769 from
  // the end. The file has 8-bit colour parts; shifting right by 2 gives back the 6-bit DAC values.
  EXPECT_EQ(pcx[pcx.size() - 769], 0x0C);
  for (std::size_t i = 0; i < palette.size(); ++i) ASSERT_EQ(pcx[pcx.size() - 768 + i] >> 2, palette[i]) << i;
}

TEST(ImageWriters, RefuseWhatTheLoadersCannotTake) {
  const tools::Bitmap good{2, 2, {0, 1, 2, 3}};
  // Each case breaks one rule. In the last, 256 * 256 pixels fill 64 KiB exactly, and the 4 bytes
  // of width and height push the record over.
  const struct {
    const char* what;
    tools::Bitmap image;
  } bad[] = {
      {"no width", {0, 2, {}}},
      {"no height", {2, 0, {}}},
      {"too few pixels", {2, 2, {1, 2, 3}}},
      {"record above 64 KiB", {256, 256, Bytes(65536, 1)}},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(tools::ImageRecord(c.image), tools::ImageError);
  }
  EXPECT_EQ(tools::ImageRecord(good), (Bytes{2, 0, 2, 0, 0, 1, 2, 3}));
  // Both sides of each limit are tried: 101 icons pass and 102 do not, 256 frames pass and 257 do
  // not. An empty icon set is refused too.
  EXPECT_NO_THROW(tools::WriteIconSet(std::vector<tools::Bitmap>(101, good)));
  EXPECT_THROW(tools::WriteIconSet(std::vector<tools::Bitmap>(102, good)), tools::ImageError);
  EXPECT_THROW(tools::WriteIconSet({}), tools::ImageError);
  EXPECT_NO_THROW(tools::WriteFrameSet(std::vector<tools::Bitmap>(256, good)));
  EXPECT_THROW(tools::WriteFrameSet(std::vector<tools::Bitmap>(257, good)), tools::ImageError);
}

// Runs make-demo once for the whole suite and shares the folder and the bank's bytes through
// static members. Tests must treat both as read-only, since a change would reach the tests that
// run later; one that needs to write copies the files first.
class DemoFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    ASSERT_EQ(MakeDemo(dir_->path() / "game"), 0);
    bank_ = new Bytes(test::ReadBytes(dir_->path() / "game" / "zunko.-0"));
  }
  static void TearDownTestSuite() {
    // If set-up stopped at its assertion, bank_ is still null, and deleting null does nothing.
    delete bank_;
    delete dir_;
  }
  static std::filesystem::path Game() { return dir_->path() / "game"; }

  static Bytes Entry(const std::string& name) {
    for (const tools::EntryInfo& info : tools::ReadDirectory(*bank_).entries)
      if (info.name == name) return tools::UnpackEntry(*bank_, info).data;
    // A fatal assertion cannot be used in a function that returns a value, so this only records
    // the failure, and the caller carries on with empty bytes.
    ADD_FAILURE() << "no entry " << name;
    return {};
  }

  static test::TempDir* dir_;
  static Bytes* bank_;
};
test::TempDir* DemoFolder::dir_ = nullptr;
Bytes* DemoFolder::bank_ = nullptr;

TEST_F(DemoFolder, IsTheSameOnEveryRun) {
  test::TempDir again;
  ASSERT_EQ(MakeDemo(again.path()), 0);
  for (const char* file : {"zunko.-0", "ZUNKO.CFG", "ZUNKO.TOP"}) {
    SCOPED_TRACE(file);
    const Bytes first = test::ReadBytes(Game() / file);
    // Two empty files would compare equal, so emptiness is ruled out first.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, test::ReadBytes(again.path() / file));
  }
}

TEST_F(DemoFolder, BankHoldsTheFourEntriesTheProgramAsksFor) {
  const tools::BankDirectory directory = tools::ReadDirectory(*bank_);
  EXPECT_EQ(directory.fault, "");
  std::vector<std::string> names;
  for (const tools::EntryInfo& info : directory.entries) {
    names.push_back(info.name);
    EXPECT_EQ(tools::EntryDamage(*bank_, info), "") << info.name;
  }
  // Comparing whole vectors also fixes the order of the entries and rules out a fifth.
  EXPECT_EQ(names, (std::vector<std::string>{"CONT3.PCX", "ZUNKO1.JFT", "CONTDIG.ICO", "CONTINUE.4MD"}));
}

TEST_F(DemoFolder, SettingsAndScoreFiles) {
  const Bytes cfg = test::ReadBytes(Game() / "ZUNKO.CFG");
  ASSERT_EQ(cfg.size(), 53u);
  // Starting from zeros and comparing all 53 bytes means that any byte not set below must be 0 in
  // the file.
  Bytes expected(53, 0);
  expected[0] = 2;  // music at the higher rate
  expected[6] = 0x20;
  expected[7] = 0x02;  // port 220h
  expected[8] = 7;     // IRQ 7
  expected[29] = 3;    // credits
  const uint8_t keys[] = {0x4B, 0x4D, 0x48, 0x50, 0x1D, 0x38};
  std::copy(std::begin(keys), std::end(keys), expected.begin() + 42);
  EXPECT_EQ(cfg, expected);
  EXPECT_EQ(test::ReadBytes(Game() / "ZUNKO.TOP").size(), 100u);
}

TEST_F(DemoFolder, DigitsFitTheStripAndStandInTransparentColour) {
  const std::vector<Image> digits = Records(Entry("CONTDIG.ICO"));
  ASSERT_EQ(digits.size(), 10u);
  std::set<Bytes> distinct;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    SCOPED_TRACE("image " + std::to_string(k));
    const Image& d = digits[k];
    // The program restores only 45 rows behind the digits between steps.
    EXPECT_LE(d.height, 45u);
    // Drawn at x = 140, the digit must stay on the screen.
    EXPECT_LE(140 + d.width, 320u);
    // The OR is 0 only when both edge pixels are 0, so one check covers the top and bottom rows,
    // and the next one the left and right columns. Records drops images without area, so height -
    // 1 and width - 1 cannot wrap.
    for (unsigned x = 0; x < d.width; ++x) EXPECT_EQ(d.At(x, 0) | d.At(x, d.height - 1), 0) << "column " << x;
    for (unsigned y = 0; y < d.height; ++y) EXPECT_EQ(d.At(0, y) | d.At(d.width - 1, y), 0) << "row " << y;
    const auto lit = std::count_if(d.pixels.begin(), d.pixels.end(), [](uint8_t p) { return p != 0; });
    // More than a tenth of the pixels must be lit, which a blank image would fail; the set below
    // catches digits that look the same.
    EXPECT_GT(lit, static_cast<long>(d.pixels.size() / 10));
    distinct.insert(d.pixels);
  }
  EXPECT_EQ(distinct.size(), 10u);
}

TEST_F(DemoFolder, CreditsLineFitsTheCornerItIsDrawnIn) {
  const std::vector<Image> frames = Records(Entry("ZUNKO1.JFT"));
  // Frames are indexed by character code, and Z is 90, so 91 frames are needed before the lookups
  // below are in range.
  ASSERT_GE(frames.size(), 91u);  // codes 0 to Z
  // The widest line the program can draw: CREDITS: and three digits.
  unsigned pen = 240;
  for (const char c : std::string("CREDITS: 255")) {
    const Image& f = frames[static_cast<uint8_t>(c)];
    EXPECT_LE(185 + f.height, 200u) << c;
    pen += f.width + 1;
  }
  EXPECT_LE(pen, 321u);
  // Letters in the two greys the program sets for them.
  for (const char c : std::string("CREDITS0123456789:"))
    for (const uint8_t p : frames[static_cast<uint8_t>(c)].pixels) EXPECT_TRUE(p == 0 || p == 253 || p == 254) << c;
}

TEST_F(DemoFolder, PictureLeavesTheDigitStripAndCreditsCornerPlain) {
  const Bytes pcx = Entry("CONT3.PCX");
  const Image picture = DecodePcx(pcx);
  ASSERT_EQ(picture.width, 320u);
  ASSERT_EQ(picture.height, 200u);
  const Bytes palette(pcx.end() - 768, pcx.end());
  // Gives a colour as three 6-bit parts, from 0 to 63, so the greys below read as 30 and 50.
  const auto colour = [&](int index) {
    return std::vector<int>{palette[index * 3] >> 2, palette[index * 3 + 1] >> 2, palette[index * 3 + 2] >> 2};
  };
  EXPECT_EQ(colour(0), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(colour(253), (std::vector<int>{30, 30, 30}));
  EXPECT_EQ(colour(254), (std::vector<int>{50, 50, 50}));
  // Behind the digits: only the smooth sky, which changes slowly from
  // row to row; no stars, no title.
  std::set<uint8_t> strip;
  // Rows 50 to 94 are 45 rows, the same height the digits are held to. The check compares palette
  // indices, not colours: the highest and lowest may be at most 40 apart.
  for (unsigned y = 50; y < 95; ++y)
    for (unsigned x = 0; x < 320; ++x) strip.insert(picture.At(x, y));
  EXPECT_LE(*strip.rbegin() - *strip.begin(), 40);
  // Around the credits line: one dark, even stretch of ground.
  std::set<uint8_t> corner;
  // The area begins 4 columns left of and 2 rows above the point (240, 185) where the credits line
  // starts.
  for (unsigned y = 183; y < 200; ++y)
    for (unsigned x = 236; x < 320; ++x) corner.insert(picture.At(x, y));
  EXPECT_LE(corner.size(), 16u);
  for (const uint8_t c : corner) {
    const std::vector<int> rgb = colour(c);
    // The sum can reach 189. The darker letter grey sums to 90, so ground below 40 keeps the
    // letters readable.
    EXPECT_LT(rgb[0] + rgb[1] + rgb[2], 40) << int{c};
  }
}

// The time until the tune starts again, from the entry alone: rows,
// speed commands, jumps and breaks, at 50 ticks a second.
double SecondsBeforeRepeat(const Bytes& mod) {
  const unsigned song_length = mod[950];
  const std::size_t patterns = 1084;
  unsigned speed = 6, ticks = 0, position = 0, row = 0;
  std::set<std::pair<unsigned, unsigned>> seen;
  while (seen.insert({position, row}).second) {
    // A cell is 4 bytes, a row is 4 cells or 16 bytes, and a pattern is 64 rows or 1024 bytes. The
    // order table at 952 says which pattern a position plays.
    const std::size_t at = patterns + mod[952 + position] * 1024u + row * 16u;
    bool jump = false, brk = false;
    unsigned target = 0;
    for (int c = 0; c < 4; ++c) {
      const uint8_t command = mod[at + c * 4 + 2] & 0x0F, param = mod[at + c * 4 + 3];
      if (command == 0xF) speed = param == 0 ? 256 : param;
      if (command == 0xB) jump = true, target = param;
      if (command == 0xD) brk = true;
    }
    // The speed is added after all four channels are read, so a speed command already counts for
    // its own row.
    ticks += speed;
    if (jump || brk || ++row == 64) {
      // A jump wins over a break in the same row, and a target past the song's end goes to
      // position 0. Every way out of a pattern enters the next at row 0; a break's parameter is
      // ignored.
      position = jump ? (target < song_length ? target : 0) : (position + 1) % song_length;
      row = 0;
    }
  }
  return ticks * 328.0 / 16393.0;
}

TEST_F(DemoFolder, TuneHasFourChannelsOfAtLeastSixteenSeconds) {
  const Bytes mod = Entry("CONTINUE.4MD");
  ASSERT_GT(mod.size(), 1084u);
  EXPECT_EQ(std::string(mod.begin() + 1080, mod.begin() + 1084), "M.K.");
  EXPECT_GE(SecondsBeforeRepeat(mod), 16.0);
  // Every channel plays something, and with several instruments.
  std::set<unsigned> instruments;
  std::set<int> channels;
  unsigned highest = 0;
  // The order table gives no pattern count, so the highest pattern played bounds the scan.
  for (unsigned i = 0; i < mod[950]; ++i) highest = std::max<unsigned>(highest, mod[952 + i]);
  for (std::size_t cell = 1084; cell < 1084 + (highest + 1) * 1024u; cell += 4) {
    // The instrument number is split: its high four bits are in byte 0 and its low four in the top
    // half of byte 2. 0 means the cell names none.
    const unsigned instrument = (mod[cell] & 0xF0) | mod[cell + 2] >> 4;
    if (instrument == 0) continue;
    instruments.insert(instrument);
    channels.insert(static_cast<int>((cell - 1084) / 4 % 4));
  }
  EXPECT_EQ(channels.size(), 4u);
  EXPECT_GE(instruments.size(), 4u);
  // Instruments count from 1 and their headers are 30 bytes each from offset 20, with the length
  // at + 22; for instrument 2 that is offset 72.
  for (const unsigned i : instruments) EXPECT_GT(BigWord(mod, 20 + 30 * (i - 1) + 22), 0u) << "instrument " << i;
}

TEST_F(DemoFolder, ProgramContinuesWithItAndCountsDownWithoutInput) {
  // The program writes its credits back to ZUNKO.CFG, so it runs on a copy and the shared folder
  // keeps its 3.
  test::TempDir run;
  for (const char* file : {"zunko.-0", "ZUNKO.CFG", "ZUNKO.TOP"})
    std::filesystem::copy_file(Game() / file, run.path() / file);
  const test::ReplayResult idle = test::RunReplay(run.path(), {"--", "-RUN"});
  EXPECT_EQ(idle.exit_code, 100) << idle.err;
  EXPECT_EQ(idle.err, "");

  const test::ReplayResult pressed = test::RunReplay(run.path(), {"--", "-RUN"}, "3 key down 1c\n3.2 key up 1c\n");
  EXPECT_EQ(pressed.exit_code, 10) << pressed.err;
  // Both runs use this folder, so going from 3 to 2 means one credit was spent over the two of
  // them.
  EXPECT_EQ(test::ReadBytes(run.path() / "ZUNKO.CFG")[29], 2);
}

// A folder that already holds a game's files may be a player's own: its
// credits and scores stay as they are unless --force says otherwise. Any
// one of the three files, in any case of its name, makes it a game folder.
TEST(MakeDemoTest, LeavesAGameFolderAloneWithoutForce) {
  for (const char* present : {"ZUNKO.CFG", "zunko.cfg", "ZUNKO.TOP", "Zunko.-0"}) {
    SCOPED_TRACE(present);
    test::TempDir dir;
    const Bytes mine = {1, 2, 3};
    test::WriteBytes(dir / present, mine);
    const test::ReplayResult refused = test::RunBinary(MakeDemoBinary(), dir.path(), {"."});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, std::string("make-demo: . is a game folder already (it holds ") + present +
                               "); --force writes over it\n");
    EXPECT_EQ(test::ReadBytes(dir / present), mine);
    // A single item in the folder shows that the refusal came before anything was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    const test::ReplayResult forced = test::RunBinary(MakeDemoBinary(), dir.path(), {"--force", "."});
    EXPECT_EQ(forced.exit_code, 0) << forced.err;
    // The planted file had 3 bytes, so a size of 53 shows that --force replaced it.
    EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.CFG").size(), 53u);
    EXPECT_TRUE(std::filesystem::exists(dir / "zunko.-0"));
  }
  // A folder that is there but holds no game is written into.
  test::TempDir other;
  test::WriteText(other / "notes.txt", "mine\n");
  EXPECT_EQ(test::RunBinary(MakeDemoBinary(), other.path(), {"."}).exit_code, 0);
  EXPECT_EQ(test::ReadText(other / "notes.txt"), "mine\n");
}

// A folder that cannot be made is said in words, in one line.
TEST(MakeDemoTest, AFolderThatCannotBeMadeIsOneHonestLine) {
  test::TempDir dir;
  // A plain file in the middle of the path makes creating file/game fail with "Not a directory".
  test::WriteText(dir / "file", "x\n");
  const struct {
    std::string folder, line;
  } cases[] = {
      {"", "make-demo: the folder's name is empty\n"},
      {"file/game", "make-demo: cannot make the folder file/game: Not a directory\n"},
  };
  for (const auto& c : cases) {
    const test::ReplayResult result = test::RunBinary(MakeDemoBinary(), dir.path(), {c.folder});
    EXPECT_EQ(result.exit_code, 1) << c.folder;
    EXPECT_EQ(result.err, c.line);
  }
}

}  // namespace
