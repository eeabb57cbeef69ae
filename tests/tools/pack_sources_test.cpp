// banktool pack from modern forms: what it cannot take exactly it refuses
// with one line naming the reason, and leaves the old bank alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/kit_support.h"
#include "tests/tools/options_bank.h"
#include "tools/lib/image_set_png.h"
#include "tools/lib/image_set_reader.h"
#include "tools/lib/png_file.h"

namespace {

namespace fs = std::filesystem;

// gtest builds a new fixture for each test, so no test meets another's files in work_. The helpers
// take paths relative to work_, the same names the tests later pass to banktool.
class PackSourcesTest : public ::testing::Test {
 protected:
  // The arguments go to the shell as they stand, so a name with a space would fall apart. A failed
  // ASSERT returns from this helper only; the test itself runs on.
  void Convert(const std::string& args) {
    ASSERT_EQ(std::system(("cd '" + work_.path().string() + "' && convert " + args).c_str()), 0) << args;
  }
  // The picture is filled with index 7, not 0: see-through.png is written with the same last
  // argument but index 0, and is expected to be refused because palette entry 0 is transparent.
  void Palette(const std::string& path, uint16_t w, uint16_t h) {
    fs::create_directories((work_ / path).parent_path());
    tools::Bitmap image{w, h, std::vector<uint8_t>(std::size_t{w} * h, 7)};
    tools::WriteIndexedPng(work_ / path, image, tools::GreyRamp(), true);
  }
  // Makes a module by packing the options tune, exporting it again with banktool and letting
  // `change` edit the bytes. A refused module thus differs from an exported one only in the bytes
  // its case names. Later calls find the tune folder of the first, hence --force.
  void Module(const std::string& path, const std::function<void(std::vector<uint8_t>&)>& change) {
    const std::vector<tools::BankEntry> bank{{"T.4MD", kit::OptionsTune({})}};
    tools::PackBank(work_ / "tune.-0", bank);
    ASSERT_EQ(kit::Banktool(work_.path(), {"export", "--force", "tune.-0", "tune"}).exit_code, 0);
    std::vector<uint8_t> mod = test::ReadBytes(work_ / "tune/t.mod");
    change(mod);
    test::WriteBytes(work_ / path, mod);
  }
  test::TempDir work_;
};

TEST_F(PackSourcesTest, RefusesWhatItCannotTakeExactly) {
  // The fixed seed keeps the random plasma the same from run to run; its 4096 pixels leave room
  // for far more than 256 colours.
  Convert("-seed 2 -size 64x64 plasma:fractal PNG24:many.png");
  Convert("-size 8x8 xc:red -alpha set -channel A -evaluate set 50% PNG32:clear.png");
  Convert("-size 8x8 gradient:black-white -depth 16 PNG48:deep.png");
  Palette("gap/00.png", 4, 4);
  Palette("gap/02.png", 4, 4);
  Palette("stray/00.png", 4, 4);
  Palette("stray/digit.png", 4, 4);
  // Codes run from 0 to 255, so 256 is the first one past the slots.
  Palette("font/256.png", 4, 4);
  Palette("one.png", 4, 4);
  tools::WriteIndexedPng(work_ / "see-through.png", {4, 4, std::vector<uint8_t>(16, 0)}, tools::GreyRamp(), true);
  fs::create_directories(work_ / "rgb");
  Convert("-size 4x4 xc:red PNG24:rgb/00.png");
  // A 31-instrument module has a 20-byte title, 31 headers of 30 bytes, the song length at 950, a
  // byte at 951 and 128 order entries from 952, which puts the tag at 1080.
  Module("8chn.mod", [](auto& m) { std::copy_n("8CHN", 4, m.begin() + 1080); });
  Module("empty.mod", [](auto& m) { m[950] = 0; });
  // Patterns count from 0, so a first order entry of 63 asks for 64 of them, one above the limit.
  Module("wide.mod", [](auto& m) { m[952] = 63; });
  // The first header starts at 20 and its name takes 22 bytes, so its length in words, high byte
  // first, is at 42: 0x8000 is 32768.
  Module("long.mod", [](auto& m) { m[42] = 0x80; m[43] = 0x00; });  // instrument 1: 32768 words
  const struct {
    const char* word;
    const char* reason;
  } cases[] = {
      {"CONT3.PCX=many.png", "many.png: more than 256 colours; reduce it to 256 first (banktool does not quantise)"},
      {"CONT3.PCX=clear.png", "clear.png: has transparent pixels; a picture has none"},
      {"CONT3.PCX=see-through.png", "see-through.png: has transparent pixels (palette entry 0 is transparent); a picture has none"},
      {"CONT3.PCX=deep.png", "deep.png: 16 bits a channel"},
      {"CONTDIG.ICO=rgb", "rgb/00.png: not a palette PNG; the program draws palette indices"},
      {"CONTDIG.ICO=gap", "gap: no 01.png (icons are numbered from 00 without a gap)"},
      {"CONTDIG.ICO=stray", "stray/digit.png: not named by its number"},
      {"ZUNKO1.JFT=font", "font/256.png: the program has only 256 slots"},
      {"CONTDIG.ICO=one.png", "one.png: a PNG is the modern form of a .PCX entry only"},
      {"CONTINUE.4MD=8chn.mod", "an 8-channel module (tag 8CHN): the program plays 4-channel modules tagged M.K. or FLT4"},
      {"CONTINUE.4MD=empty.mod", "song length 0: the program's loader refuses it"},
      {"CONTINUE.4MD=wide.mod", "64 patterns played: the program's loader holds at most 63"},
      {"CONTINUE.4MD=long.mod", "instrument 1: a sample of 32768 words: the program's loader keeps at most 32751"},
  };
  test::WriteBytes(work_ / "bank", {42});
  // The bank is compared after each refusal, so the trace names the case that touched it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const test::ReplayResult r = kit::Banktool(work_.path(), {"pack", "bank", c.word});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadBytes(work_ / "bank"), (std::vector<uint8_t>{42}));
  }
}

TEST_F(PackSourcesTest, FontCodesWithoutAPngGetEmptyFrames) {
  Palette("font/065.png", 3, 5);
  Palette("font/067.png", 2, 2);
  ASSERT_EQ(kit::Banktool(work_.path(), {"pack", "bank", "ZUNKO1.JFT=font"}).exit_code, 0);
  std::vector<tools::BankEntry> entries = kit::BankEntries(work_ / "bank");
  const tools::ImageSet font = tools::ReadImageSet(kit::EntryData(entries, "ZUNKO1.JFT"), 256, tools::kMaxFrameRecord);
  // The set ends at the highest code given, 67, which makes 68 frames; the codes without a PNG are
  // there with width 0.
  ASSERT_EQ(font.images.size(), 68u);
  for (std::size_t c = 0; c < 68; ++c) {
    const tools::Bitmap& frame = font.images[c];
    const unsigned want = c == 65 ? 3 : c == 67 ? 2 : 0;
    EXPECT_EQ(frame.width, want) << c;
  }
  EXPECT_EQ(font.images[65].pixels, std::vector<uint8_t>(15, 7));
}

}  // namespace
