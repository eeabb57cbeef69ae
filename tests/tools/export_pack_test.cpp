// The modding kit end to end: export a bank to PNGs and a standard module,
// pack it back from those files, and the program makes the very same run;
// a picture from an outside encoder shows its own colours; a standard
// player plays the exported tune.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/files.h"
#include "tests/support/game_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/kit_support.h"
#include "tests/tools/options_bank.h"
#include "tools/lib/png_file.h"

namespace {

namespace fs = std::filesystem;
using kit::Banktool;

// The words of the pack command that export printed, after the bank.
std::vector<std::string> PackWords(const std::string& printed) {
  std::istringstream words(printed);
  std::vector<std::string> out;
  for (std::string w; words >> w;) out.push_back(w);
  EXPECT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], (fs::path(CONT_BINARY_DIR) / "tools" / "banktool").string());
  EXPECT_EQ(out[1], "pack");
  return std::vector<std::string>(out.begin() + 3, out.end());
}

// Exports the bank of `game` into work/out and packs the printed sources
// into a copy of the folder, work/copy, which it returns.
fs::path ExportAndPack(const fs::path& game, const fs::path& work) {
  const test::ReplayResult exported = Banktool(work, {"export", (game / "zunko.-0").string(), "out"});
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  std::vector<std::string> words = PackWords(exported.out);
  for (const std::string& w : words) {
    const std::string source = w.substr(w.find('=') + 1);
    // Every entry of the program's four kinds comes back from its modern form.
    EXPECT_EQ(source.rfind("out/", 0), 0u) << w;
    if (w.rfind("README.TXT=", 0) != 0) {
      EXPECT_EQ(source.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << w;
    }
  }
  const fs::path copy = work / "copy";
  fs::create_directories(copy);
  for (const char* file : {"ZUNKO.CFG", "ZUNKO.TOP"}) fs::copy_file(game / file, copy / file);
  words.insert(words.begin(), {"pack", "copy/zunko.-0"});
  const test::ReplayResult packed = Banktool(work, words);
  EXPECT_EQ(packed.exit_code, 0) << packed.err;
  return copy;
}

void ExpectSameRun(const fs::path& original, const fs::path& repacked) {
  const kit::Run a = kit::ReplayRun(original);
  const kit::Run b = kit::ReplayRun(repacked);
  EXPECT_EQ(a.exit_code, 100);
  EXPECT_EQ(b.exit_code, a.exit_code);
  EXPECT_GT(a.frames.size(), 10u);
  EXPECT_GT(a.wav.size(), 100000u);
  EXPECT_TRUE(a.frames == b.frames) << a.frames.size() << " frames against " << b.frames.size();
  EXPECT_TRUE(a.wav == b.wav);
}

TEST(ExportPackTest, DemoFolderRunsTheSameFromItsModernFiles) {
  test::TempDir work;
  kit::MakeDemo(work / "demo");
  ExpectSameRun(work / "demo", ExportAndPack(work / "demo", work.path()));
}

TEST(ExportPackTest, EveryOptionOfTheFormatsRunsTheSame) {
  const kit::OptionsBank cases[] = {
      {kit::PictureShape::kFullScreen, tools::ModuleLayout::kInstruments31, "M.K."},
      {kit::PictureShape::kSmallWithSpill, tools::ModuleLayout::kInstruments31, "FLT4"},
      {kit::PictureShape::kTallerThanScreen, tools::ModuleLayout::kInstruments15, ""},
  };
  for (const kit::OptionsBank& options : cases) {
    SCOPED_TRACE(options.tag);
    test::TempDir work;
    const fs::path game = work / "game";
    fs::create_directories(game);
    tools::PackBank(game / "zunko.-0", kit::OptionsBankEntries(options));
    test::WriteBytes(game / "ZUNKO.CFG", test::ConfigBytes({.credits = 7, .sound_device = 2}));
    test::WriteBytes(game / "ZUNKO.TOP", test::ScoreBytes());
    const fs::path copy = ExportAndPack(game, work.path());
    ExpectSameRun(game, copy);
    // The module keeps its headers, order table and played patterns, so
    // one already tagged M.K. comes back byte for byte.
    if (options.tag == std::string("M.K.")) {
      std::vector<tools::BankEntry> before = kit::BankEntries(game / "zunko.-0");
      std::vector<tools::BankEntry> after = kit::BankEntries(copy / "zunko.-0");
      EXPECT_EQ(kit::EntryData(before, "CONTINUE.4MD"), kit::EntryData(after, "CONTINUE.4MD"));
    }
  }
}

// A font frame of 5x0 (no pixels, yet it moves the pen 6 columns) and a
// tune cut short have no exact modern form: export says so, the pack
// command takes their native files, and the run stays the same.
TEST(ExportPackTest, WhatNoModernFormHoldsComesBackNative) {
  test::TempDir work;
  const fs::path game = work / "game";
  fs::create_directories(game);
  std::vector<tools::BankEntry> entries = kit::OptionsBankEntries({});
  std::vector<uint8_t>& font = kit::EntryData(entries, "ZUNKO1.JFT");
  std::size_t at = 0;  // the record of code 'C'
  for (int c = 0; c < 'C'; ++c) at += 4 + std::size_t{font[at]} * font[at + 2];
  const std::size_t area = std::size_t{font[at]} * font[at + 2];
  font.erase(font.begin() + static_cast<std::ptrdiff_t>(at), font.begin() + static_cast<std::ptrdiff_t>(at + 4 + area));
  font.insert(font.begin() + static_cast<std::ptrdiff_t>(at), {5, 0, 0, 0});
  kit::EntryData(entries, "CONTINUE.4MD").resize(5300);  // inside the samples
  tools::PackBank(game / "zunko.-0", entries);
  test::WriteBytes(game / "ZUNKO.CFG", test::ConfigBytes({.sound_device = 2}));
  test::WriteBytes(game / "ZUNKO.TOP", test::ScoreBytes());
  const test::ReplayResult exported = Banktool(work.path(), {"export", "game/zunko.-0", "out"});
  EXPECT_NE(exported.err.find("ZUNKO1.JFT: image 67 is 5x0, which no PNG can be"), std::string::npos) << exported.err;
  EXPECT_NE(exported.err.find("CONTINUE.4MD: the module cannot stand for it; the pack command uses the native file"),
            std::string::npos) << exported.err;
  EXPECT_NE(exported.out.find(" ZUNKO1.JFT=out/ZUNKO1.JFT "), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find(" CONTINUE.4MD=out/CONTINUE.4MD "), std::string::npos) << exported.out;
  std::vector<std::string> words = PackWords(exported.out);
  words.insert(words.begin(), {"pack", "copy/zunko.-0"});
  fs::create_directories(work / "copy");
  for (const char* file : {"ZUNKO.CFG", "ZUNKO.TOP"}) fs::copy_file(game / file, work / "copy" / file);
  ASSERT_EQ(Banktool(work.path(), words).exit_code, 0);
  ExpectSameRun(game, work / "copy");
}

int Shell(const fs::path& dir, const std::string& command) {
  return std::system(("cd '" + dir.string() + "' && " + command + " >/dev/null 2>&1").c_str());
}

// The command export prints starts with the name banktool was run by, so
// pasted into the same shell it runs (here by a path of a link to it).
TEST(ExportPackTest, PrintedCommandWorksWhenPasted) {
  test::TempDir work;
  kit::MakeDemo(work / "game");
  fs::create_directories(work / "kit");
  fs::create_symlink(fs::path(CONT_BINARY_DIR) / "tools" / "banktool", work / "kit" / "banktool");
  ASSERT_EQ(Shell(work.path(), "kit/banktool export game/zunko.-0 out >printed.sh 2>/dev/null; test $? = 0"), 0);
  EXPECT_EQ(test::ReadText(work / "printed.sh").rfind("kit/banktool pack game/zunko.-0 ", 0), 0u);
  fs::remove(work / "game" / "zunko.-0");
  ASSERT_EQ(Shell(work.path(), "sh printed.sh"), 0);
  EXPECT_EQ(kit::BankEntries(work / "game" / "zunko.-0").size(), 4u);
}

// What a screenshot shows of an 8-bit level of the file: the DAC keeps its
// top six bits, and the six bits are spread back over 0-255, rounded.
uint8_t ShownLevel(uint8_t file_level) {
  const int dac = file_level >> 2;
  return static_cast<uint8_t>((dac * 255 + 31) / 63);
}

// Pictures from ImageMagick, a palette PNG and an RGB one, each packed as
// the picture with the demo's other entries exported: every pixel on the
// screen is the file's colour div 4 in the DAC, and the digit keeps the
// colours its PNG shows, which neither picture has at those indices.
TEST(ExportPackTest, PictureFromAnOutsideEncoderShowsItsOwnColours) {
  test::TempDir work;
  const fs::path game = work / "game";
  kit::MakeDemo(game);
  ASSERT_EQ(Banktool(work.path(), {"export", "game/zunko.-0", "out"}).exit_code, 0);
  const tools::PngPicture digit = tools::ReadPng(work / "out/contdig/02.png");  // on the screen at 5 s
  const char* const encoders[] = {
      "convert -size 320x200 gradient:red-blue -swirl 120 -colors 120 PNG8:pic.png",
      "convert -seed 1 -size 320x200 plasma:fractal -colors 100 -type TrueColor PNG24:pic.png",
  };
  for (const char* encoder : encoders) {
    SCOPED_TRACE(encoder);
    ASSERT_EQ(Shell(work.path(), encoder), 0);
    const test::ReplayResult packed = Banktool(work.path(), {"pack", "game/zunko.-0", "CONT3.PCX=pic.png", "ZUNKO1.JFT=out/zunko1",
                                                             "CONTDIG.ICO=out/contdig", "CONTINUE.4MD=out/continue.mod"});
    ASSERT_EQ(packed.exit_code, 0) << packed.err;
    const test::ReplayResult run = test::RunReplay(game, {"--shot", "5:" + (work / "shot.png").string(), "--", "-RUN"});
    ASSERT_EQ(run.exit_code, 100) << run.err;
    const tools::PngPicture source = tools::ReadPng(work / "pic.png");
    const tools::PngPicture shot = tools::ReadPng(work / "shot.png");
    ASSERT_EQ(shot.width, 320u);
    ASSERT_EQ(source.width, 320u);
    std::size_t compared = 0, wrong = 0, digit_pixels = 0;
    for (uint32_t y = 0; y < 200; ++y)
      for (uint32_t x = 0; x < 320; ++x) {
        if (x >= 240 && y >= 185) continue;  // the credits line
        const bool on_digit = x >= 140 && x < 140 + digit.width && y >= 50 && y < 50 + digit.height;
        const uint8_t digit_index = on_digit ? digit.pixels[(y - 50) * digit.width + (x - 140)] : 0;
        digit_pixels += digit_index != 0;
        const std::size_t i = std::size_t{y} * 320 + x;
        for (int c = 0; c < 3; ++c) {
          const uint8_t file = digit_index != 0 ? digit.palette[digit_index][c]
                               : source.indexed ? source.palette[source.pixels[i]][c]
                                                : source.rgba[4 * i + c];
          wrong += shot.rgba[4 * i + c] != ShownLevel(file);
        }
        ++compared;
      }
    EXPECT_GT(compared, 60000u);
    EXPECT_GT(digit_pixels, 300u);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(packed.err, "");
  }
  // ImageMagick's own PCX has 0 in the resolution fields: packing it warns.
  ASSERT_EQ(Shell(work.path(), "convert pic.png PCX:pic.pcx"), 0);
  const test::ReplayResult native = Banktool(work.path(), {"pack", "b.-0", "CONT3.PCX=pic.pcx"});
  EXPECT_EQ(native.exit_code, 0);
  EXPECT_NE(native.err.find("resolution fields 0x0 differ from its window 320x200: "), std::string::npos) << native.err;
  EXPECT_NE(native.err.find("the screen stays colour 0"), std::string::npos) << native.err;
}

// A 256-colour palette picture holds colours of its own at the indices the
// digits draw, and its pixels use them: pack and check say so, and with
// --lend-digit-colours the digit on the screen is the colours its PNG
// shows, pixel for pixel, while the picture's other pixels keep theirs.
TEST(ExportPackTest, PictureLendsTheDigitsTheirIndices) {
  test::TempDir work;
  const fs::path game = work / "game";
  kit::MakeDemo(game);
  ASSERT_EQ(Banktool(work.path(), {"export", "game/zunko.-0", "out"}).exit_code, 0);
  ASSERT_EQ(Shell(work.path(), "convert -seed 3 -size 320x200 plasma:fractal -colors 256 PNG8:pic.png"), 0);
  const std::vector<std::string> words{"game/zunko.-0", "CONT3.PCX=pic.png", "ZUNKO1.JFT=out/zunko1",
                                       "CONTDIG.ICO=out/contdig", "CONTINUE.4MD=out/continue.mod"};
  std::vector<std::string> pack{"pack"};
  pack.insert(pack.end(), words.begin(), words.end());
  const test::ReplayResult plain = Banktool(work.path(), pack);
  EXPECT_EQ(plain.exit_code, 0);
  EXPECT_NE(plain.err.find("CONT3.PCX: pic.png has colours of its own at 224-"), std::string::npos) << plain.err;
  EXPECT_NE(plain.err.find(", which CONTDIG.ICO draws: 8574 of its 8574 pixels show those, not the colours its PNGs show ("),
            std::string::npos) << plain.err;
  const test::ReplayResult checked = Banktool(work.path(), {"check", "game"});
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_NE(checked.out.find("CONTDIG.ICO draws only with indices the picture's own pixels use too (224-"), std::string::npos)
      << checked.out;

  pack.insert(pack.begin() + 1, "--lend-digit-colours");
  const test::ReplayResult lent = Banktool(work.path(), pack);
  EXPECT_EQ(lent.exit_code, 0);
  EXPECT_EQ(lent.err.find("has colours of its own"), std::string::npos) << lent.err;
  EXPECT_NE(lent.err.find("CONT3.PCX: the picture's pixels left indices 224-"), std::string::npos) << lent.err;
  const test::ReplayResult clean = Banktool(work.path(), {"check", "game"});
  EXPECT_EQ(clean.exit_code, 0) << clean.out;

  const test::ReplayResult run = test::RunReplay(game, {"--shot", "5:" + (work / "shot.png").string(), "--", "-RUN"});
  ASSERT_EQ(run.exit_code, 100) << run.err;
  const tools::PngPicture digit = tools::ReadPng(work / "out/contdig/02.png");  // on the screen at 5 s
  const tools::PngPicture source = tools::ReadPng(work / "pic.png");
  const tools::PngPicture shot = tools::ReadPng(work / "shot.png");
  ASSERT_TRUE(source.indexed);
  ASSERT_EQ(shot.width, 320u);
  std::size_t digit_pixels = 0, digit_wrong = 0, kept = 0, kept_wrong = 0;
  for (uint32_t y = 0; y < 200; ++y)
    for (uint32_t x = 0; x < 320; ++x) {
      if (x >= 240 && y >= 185) continue;  // the credits line
      const std::size_t i = std::size_t{y} * 320 + x;
      const bool on_digit = x >= 140 && x < 140 + digit.width && y >= 50 && y < 50 + digit.height;
      const uint8_t digit_index = on_digit ? digit.pixels[(y - 50) * digit.width + (x - 140)] : 0;
      const uint8_t index = source.pixels[i];
      if (digit_index != 0) {
        ++digit_pixels;
        for (int c = 0; c < 3; ++c) digit_wrong += shot.rgba[4 * i + c] != ShownLevel(digit.palette[digit_index][c]);
      } else if (index < 224 && index != 0) {  // an index nobody draws: the picture's colour stays
        ++kept;
        for (int c = 0; c < 3; ++c) kept_wrong += shot.rgba[4 * i + c] != ShownLevel(source.palette[index][c]);
      }
    }
  EXPECT_GT(digit_pixels, 300u);
  EXPECT_EQ(digit_wrong, 0u);
  EXPECT_GT(kept, 40000u);
  EXPECT_EQ(kept_wrong, 0u);
}

// The samples of a 16-bit mono WAV file.
std::vector<int16_t> WavSamples(const std::vector<uint8_t>& wav) {
  for (std::size_t at = 12; at + 8 <= wav.size();) {
    const uint32_t size = wav[at + 4] | wav[at + 5] << 8 | wav[at + 6] << 16 | uint32_t{wav[at + 7]} << 24;
    if (std::string(wav.begin() + static_cast<std::ptrdiff_t>(at), wav.begin() + static_cast<std::ptrdiff_t>(at + 4)) == "data") {
      std::vector<int16_t> samples;
      for (std::size_t i = at + 8; i + 1 < std::min<std::size_t>(wav.size(), at + 8 + size); i += 2)
        samples.push_back(static_cast<int16_t>(wav[i] | wav[i + 1] << 8));
      return samples;
    }
    at += 8 + size;
  }
  return {};
}

TEST(ExportPackTest, StandardPlayerPlaysTheExportedTune) {
  for (const tools::ModuleLayout layout : {tools::ModuleLayout::kInstruments31, tools::ModuleLayout::kInstruments15}) {
    test::TempDir work;
    const kit::OptionsBank options{.layout = layout, .tag = layout == tools::ModuleLayout::kInstruments31 ? "FLT4" : ""};
    tools::PackBank(work / "bank", {{"CONTINUE.4MD", kit::OptionsTune(options)}});
    ASSERT_EQ(Banktool(work.path(), {"export", "bank", "out"}).exit_code, 0);
    ASSERT_EQ(Shell(work.path(), "openmpt123 --batch --quiet --no-float --channels 1 --samplerate 8000 -o tune.wav out/continue.mod"), 0)
        << "openmpt123 (scripts/install-deps) refused the module";
    const std::vector<int16_t> samples = WavSamples(test::ReadBytes(work / "tune.wav"));
    EXPECT_NEAR(static_cast<double>(samples.size()) / 8000.0, kit::kOptionsTuneSeconds, 0.5);
    int loudest = 0;
    for (const int16_t s : samples) loudest = std::max(loudest, std::abs(int{s}));
    EXPECT_GT(loudest, 2000);
  }
}

}  // namespace
