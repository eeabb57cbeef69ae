// banktool check: the demo folder passes, and a folder with any one fault
// gets a line that names it.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/kit_support.h"
#include "tools/lib/frame_set_writer.h"
#include "tools/lib/image_set_reader.h"
#include "tools/lib/module_writer.h"
#include "tools/lib/pcx_writer.h"

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<tools::BankEntry>;

// Rewrites the demo bank in `dir` after `change` has had its entries.
void ChangeBank(const fs::path& dir, const std::function<void(Entries&)>& change) {
  Entries entries = kit::BankEntries(dir / "zunko.-0");
  change(entries);
  // Packs the whole entry list back over the same file, so a change may alter, erase or replace
  // entries freely.
  tools::PackBank(dir / "zunko.-0", entries);
}

// The images of an icon or frame entry, changed and written back.
void ChangeImages(const fs::path& dir, const std::string& entry, const std::function<void(std::vector<tools::Bitmap>&)>& change) {
  ChangeBank(dir, [&](Entries& entries) {
    // A reference into the entry list: assigning to it below is what puts the new records into the
    // bank that ChangeBank then packs.
    std::vector<uint8_t>& data = kit::EntryData(entries, entry);
    // The images are decoded into a list of their own, so a change may resize the list or swap an
    // image for one of another size before the records are built anew.
    std::vector<tools::Bitmap> images = tools::ReadImageSet(data, tools::kMaxFrames, tools::kMaxFrameRecord).images;
    change(images);
    data = tools::ImageRecords(images);
  });
}

void ChangeConfig(const fs::path& dir, const std::function<void(std::vector<uint8_t>&)>& change) {
  // The whole file is read and rewritten, so a change may shorten it as well as set single bytes.
  std::vector<uint8_t> cfg = test::ReadBytes(dir / "ZUNKO.CFG");
  change(cfg);
  test::WriteBytes(dir / "ZUNKO.CFG", cfg);
}

// A solid image, every pixel index 230. Widening w to size_t before multiplying keeps the pixel
// count from being computed in int.
tools::Bitmap Block(uint16_t w, uint16_t h) { return {w, h, std::vector<uint8_t>(std::size_t{w} * h, 230)}; }

TEST(CheckTest, DemoFolderHasNothingToReport) {
  test::TempDir work;
  kit::MakeDemo(work / "demo");
  // Taken before check runs, to be compared with the file afterwards: the run with a continue
  // spends a credit, and that must not reach this folder.
  const std::vector<uint8_t> cfg = test::ReadBytes(work / "demo/ZUNKO.CFG");
  const test::ReplayResult r = kit::Banktool(work.path(), {"check", "demo"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // Both runs are the program's own: the countdown runs out, and the
  // continue is taken and charged (in the copy: the folder keeps its credits).
  EXPECT_EQ(r.out.rfind("demo: nothing to report (played without input: exit code 100 at 21.", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("; with Enter at 3 s: exit code 10 at 3."), std::string::npos) << r.out;
  EXPECT_EQ(test::ReadBytes(work / "demo/ZUNKO.CFG"), cfg);
  // The demo folder holds three files; a fourth would mean that check left something of its own
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(work / "demo"), fs::directory_iterator()), 3);
}

// A banktool without its cont-replay says so and fails; what the rules
// found is still printed.
TEST(CheckTest, WithoutContReplayItSaysSoAndFails) {
  test::TempDir work;
  kit::MakeDemo(work / "game");
  // Credits 0 is a fault the rules find by reading the file, without playing, so there is
  // something to print even though no run can take place.
  ChangeConfig(work / "game", [](auto& cfg) { cfg[29] = 0; });
  fs::create_directories(work / "alone");
  // Only banktool is copied into this folder, so its search for a cont-replay beside itself finds
  // none.
  fs::copy_file(fs::path(CONT_BINARY_DIR) / "tools" / "banktool", work / "alone" / "banktool");
  const test::ReplayResult r = test::RunBinary(work / "alone" / "banktool", work.path(), {"check", "game"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.rfind("credits 0 (ZUNKO.CFG byte 29)", 0), 0u) << r.out;
  // The message gives the resolved path of the binary, hence canonical here: the temporary folder
  // may itself be reached through a link.
  EXPECT_EQ(r.err, "banktool: cannot play the folder: no cont-replay beside " + fs::canonical(work / "alone" / "banktool").string() +
                       " (banktool plays it with the cont-replay installed with it)\n");
}

// A tune with `instruments` samples of 60,000 bytes each: eight of them
// more than the heap holds once the pictures are in.
std::vector<uint8_t> HeavyTune(std::size_t instruments) {
  tools::Module module;
  // Each sample is filled with one level, 16 * (i % 7), which runs from 0 to 96. Without the
  // modulo the ninth instrument would need 16 * 8 = 128, one more than int8_t holds.
  for (std::size_t i = 0; i < instruments; ++i)
    module.instruments.push_back({"heavy", std::vector<int8_t>(60000, static_cast<int8_t>(16 * (i % 7))), 64, 0, 0, 0});
  module.patterns.resize(1);
  module.patterns[0].rows[0][0] = tools::NoteCell(0, 1);
  module.order = {0};
  return tools::WriteModule(module);
}

// What the rules cannot foresee the run shows: the program's own run-time
// error, then nothing once the tune fits.
TEST(CheckTest, RunShowsWhatEndsTheProgram) {
  test::TempDir work;
  kit::MakeDemo(work / "game");
  // Nine samples of 60,000 bytes make 540,000 bytes, past the limit described at HeavyTune. The
  // module itself is well formed, so the rules have nothing to say about it.
  ChangeBank(work / "game", [](Entries& e) { kit::EntryData(e, "CONTINUE.4MD") = HeavyTune(9); });
  test::ReplayResult r = kit::Banktool(work.path(), {"check", "game"});
  EXPECT_EQ(r.exit_code, 1);
  // Both runs end the same way, so check folds them into one line. Comparing the whole output also
  // shows that no rule reported anything.
  EXPECT_EQ(r.out, "played without input and with Enter at 3 s, the program ends with \"Runtime error 203: out of memory\" "
                   "(exit code 203 at 0.129 s)\n");
  // Same folder, with the tune cut to two samples or 120,000 bytes, so the change of verdict comes
  // from the tune's size alone.
  ChangeBank(work / "game", [](Entries& e) { kit::EntryData(e, "CONTINUE.4MD") = HeavyTune(2); });
  r = kit::Banktool(work.path(), {"check", "game"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.rfind("game: nothing to report (", 0), 0u) << r.out;
}

// Ends the real program does not reach on any folder the kit can make, from
// a stand-in cont-replay beside a copy of banktool: `plain` and `continued`
// are the shell lines each run runs (the run with a continue is the one
// given a script).
test::ReplayResult CheckWithRunner(const fs::path& work, const std::string& plain, const std::string& continued) {
  fs::create_directories(work / "kit");
  // Copied into the same folder as the script written next, because banktool plays with the
  // cont-replay that lies beside it.
  fs::copy_file(fs::path(CONT_BINARY_DIR) / "tools" / "banktool", work / "kit" / "banktool");
  // The blanks around $* let the pattern match --script as a whole word wherever it stands, even
  // first or last. A run given a script takes the `continued` line, any other the `plain` one.
  test::WriteText(work / "kit" / "cont-replay",
                  "#!/bin/sh\ncase \" $* \" in *\" --script \"*) " + continued + ";; *) " + plain + ";; esac\n");
  // A newly written text file is not executable; without this the script could not be started.
  fs::permissions(work / "kit" / "cont-replay", fs::perms::owner_all);
  return test::RunBinary(work / "kit" / "banktool", work, {"check", "game"});
}

TEST(CheckTest, RunsThatEndOtherwiseAreFaults) {
  const struct {
    const char* what;
    const char* plain;
    const char* continued;
    // The complete standard output, compared for equality. It is empty when the runner fails,
    // since the demo folder breaks no rule.
    const char* out;
    // The complete standard error. A run that ends wrongly is a finding and goes to standard
    // output; only a runner that fails itself is reported here.
    const char* err;
  } cases[] = {
      {"neither run ends", "echo 'exit code 124 at 30.000 s'", "echo 'exit code 124 at 30.000 s'",
       "played without input, the program is still running after 30.000 s, where the countdown and the fade take about 21 s\n"
       "played with Enter at 3 s, the program is still running after 30.000 s, where the countdown and the fade take about 21 s\n",
       ""},
      {"the continue is not taken", "echo 'exit code 100 at 21.032 s'", "echo 'exit code 100 at 21.032 s'",
       "played with Enter at 3 s, the program ends with exit code 100 at 21.032 s where 10 was due\n", ""},
      {"the runner itself fails", "echo 'exit code 100 at 21.032 s'", "echo 'cannot open the game folder' >&2; exit 1", "",
       "banktool: cannot play the folder: cont-replay failed: cannot open the game folder\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir work;
    kit::MakeDemo(work / "game");
    // The game folder is a fresh, faultless demo in each case, so whatever is reported comes from
    // the scripted runs.
    const test::ReplayResult r = CheckWithRunner(work.path(), c.plain, c.continued);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(CheckTest, EachFaultIsNamed) {
  const struct {
    const char* fault;
    // Puts the one fault into a fresh demo folder, whose path it is given.
    std::function<void(const fs::path&)> make;
    // Text that has to appear somewhere in check's standard output.
    const char* line;
  } cases[] = {
      {"no bank", [](const fs::path& d) { fs::remove(d / "zunko.-0"); },
       "zunko.-0 is missing: the program ends with \"Aborted: (255) zunko.-0 bank does not exist. (2)\""},
      {"no digits", [](const fs::path& d) { ChangeBank(d, [](Entries& e) { e.erase(e.begin() + 2); }); },
       "no entry CONTDIG.ICO in zunko.-0: the program ends with \"Aborted: (255) File not found in bank: CONTDIG.ICO\""},
      {"resolution fields", [](const fs::path& d) {
         // The width is little-endian: 320 is 0x0140, stored as 40 01. Changing the low byte to 2C
         // leaves 0x012C, which is 300.
         ChangeBank(d, [](Entries& e) { kit::EntryData(e, "CONT3.PCX")[12] = 0x2C; });  // 300 wide
       }, "CONT3.PCX: resolution fields 300x200 (offsets 12 and 14), not 320x200: the loader decodes 300x200 pixels of a 320x200 picture"},
      {"larger than the screen", [](const fs::path& d) {
         ChangeBank(d, [](Entries& e) {
           std::vector<uint8_t>& pcx = kit::EntryData(e, "CONT3.PCX");
           // Byte 10 belongs to the window's last row and byte 14 to the vertical resolution. Both
           // 200 and 250 fit in one byte, so the high bytes can stay as they are.
           pcx[10] = pcx[14] = 250;
         });
       }, "CONT3.PCX: resolution fields 320x250 (offsets 12 and 14), not 320x200: rows past 200 go off the screen and wrap"},
      {"wider than the screen", [](const fs::path& d) {
         ChangeBank(d, [](Entries& e) {
           tools::Bitmap wide{400, 100, std::vector<uint8_t>(400 * 100, 0)};
           // % and / bind equally and from the left, so this is (i % 400) / 80: five upright bands
           // of 80 columns with indices 1 to 5. Column 399 gives 1 + 4 = 5, and the next row
           // starts at 1 again.
           for (std::size_t i = 0; i < wide.pixels.size(); ++i) wide.pixels[i] = static_cast<uint8_t>(1 + i % 400 / 80);
           kit::EntryData(e, "CONT3.PCX") = tools::WritePcxFile(wide, {});
         });
       }, "CONT3.PCX: resolution fields 400x100 (offsets 12 and 14), not 320x200: rows of 400 pixels run past the "
          "screen's right edge and wrap onto the next screen row, where the next row draws over them: the screen shows "
          "the left 320 pixels of each row, and the last row's rest below the picture"},
      {"seven digits", [](const fs::path& d) { ChangeImages(d, "CONTDIG.ICO", [](auto& images) { images.resize(7); }); },
       "CONTDIG.ICO has 7 images, not 10: the countdown shows no digit for steps 7 to 9"},
      {"a tall digit", [](const fs::path& d) { ChangeImages(d, "CONTDIG.ICO", [](auto& images) { images[4] = Block(40, 46); }); },
       "CONTDIG.ICO image 4 (40x46) is taller than 45 rows: its rows below row 94 stay on the screen as a trail"},
      {"a digit past the edge", [](const fs::path& d) { ChangeImages(d, "CONTDIG.ICO", [](auto& images) { images[9] = Block(181, 20); }); },
       "CONTDIG.ICO image 9 (181x20) drawn at (140, 50) passes the screen's edge and is cut"},
      {"a font without S", [](const fs::path& d) { ChangeImages(d, "ZUNKO1.JFT", [](auto& images) { images.resize('S'); }); },
       "ZUNKO1.JFT has no frame for 'T' 'S': the credits line leaves them out"},
      {"a font frame no segment block holds", [](const fs::path& d) {
         // 16 * 4095 is 65,520 pixels, and the record adds a 4-byte header. The size still fits in
         // 16 bits, yet it is more than the loader can allocate.
         ChangeImages(d, "ZUNKO1.JFT", [](auto& images) { images[0] = Block(16, 4095); });  // a 65,524-byte record
       }, "ZUNKO1.JFT: image 0 (16x4095) is larger than the loader can hold: the program ends with \"error allocating memory for frames\" (exit code 255)"},
      {"a refused module", [](const fs::path& d) {
         // In a 31-instrument module the title (20 bytes) and the instrument headers (31 * 30)
         // take 950 bytes, so byte 950 is the song length.
         ChangeBank(d, [](Entries& e) { kit::EntryData(e, "CONTINUE.4MD")[950] = 0; });
       }, "CONTINUE.4MD: song length 0 (the loader plays 1 to 128 positions): the program ends with \"Aborted: (255) Damaged entry in bank: CONTINUE.4MD\""},
      {"64 patterns", [](const fs::path& d) {
         // Byte 952 is the first position of the order table. Patterns count from 0, so playing
         // number 63 means 64 patterns, one above the limit.
         ChangeBank(d, [](Entries& e) { kit::EntryData(e, "CONTINUE.4MD")[952] = 63; });
       }, "CONTINUE.4MD: 64 patterns played (the loader holds at most 63)"},
      {"a short settings file", [](const fs::path& d) { ChangeConfig(d, [](auto& cfg) { cfg.resize(40); }); },
       "ZUNKO.CFG has 40 bytes, not 53: bytes 40 to 52 read as 0"},
      {"credits 0", [](const fs::path& d) { ChangeConfig(d, [](auto& cfg) { cfg[29] = 0; }); },
       "credits 0 (ZUNKO.CFG byte 29): a continue is refused and the countdown runs out (exit code 100)"},
      {"no music", [](const fs::path& d) { ChangeConfig(d, [](auto& cfg) { cfg[0] = 1; }); },
       "sound device 1 (ZUNKO.CFG byte 0) means no music; 2 or 3 plays the tune"},
      {"a read-only settings file", [](const fs::path& d) { fs::permissions(d / "ZUNKO.CFG", fs::perms::owner_read); },
       "ZUNKO.CFG cannot be opened for reading and writing (read-only or not a plain file): the program takes it as missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    test::TempDir work;
    // Every case starts from a new demo folder, so faults cannot add up from one case to the next.
    kit::MakeDemo(work / "game");
    c.make(work / "game");
    const test::ReplayResult r = kit::Banktool(work.path(), {"check", "game"});
    EXPECT_EQ(r.exit_code, 1);
    // A search, not an equality: one fault may bring further lines, such as what the runs then
    // show.
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  }
}

}  // namespace
