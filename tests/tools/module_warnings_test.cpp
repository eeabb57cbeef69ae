// Modules the program plays otherwise than a tracker does, or not at all:
// pack and check name each, whether the tune comes as a standard module or
// as a packed entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/kit_support.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPatterns = 1084;  // in a 31-instrument module
constexpr std::size_t kInstrument1 = 20;

// An XM file's opening as far as the program's loader reads it: no tag at
// 1080, so the 15-instrument layout, whose song length at 470 and order
// table at 472 fall on bytes that name patterns up to 131.
std::vector<uint8_t> XmFile() {
  std::vector<uint8_t> xm(4000, 0x83);
  const char* id = "Extended Module: ";
  std::copy(id, id + std::strlen(id), xm.begin());
  xm[470] = 64;
  return xm;
}

TEST(ModuleWarningsTest, PackAndCheckNameEach) {
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;  // of the demo's standard module
    const char* line;
  } cases[] = {
      {"a tempo command",
       [](auto& m) {
         m[kPatterns + 2] = static_cast<uint8_t>((m[kPatterns + 2] & 0xF0) | 0x0F);
         m[kPatterns + 3] = 0x7D;
       },
       "pattern 0, row 0, channel 1 has F7D, a tempo in newer trackers: the program takes every F command as the "
       "speed, so a row there lasts 125 ticks (2.50 s) instead"},
      {"a short loop",
       [](auto& m) {
         m[kInstrument1 + 26] = m[kInstrument1 + 27] = 0;
         m[kInstrument1 + 28] = 0;
         m[kInstrument1 + 29] = 4;
       },
       "instrument 1: its loop of 8 samples is dropped (the program loops 20 or more): the sample plays once and stops"},
      {"a loop whose part inside the sample is short",
       [](auto& m) {
         const unsigned start = (m[kInstrument1 + 22] << 8 | m[kInstrument1 + 23]) - 3;  // 3 words before the end
         m[kInstrument1 + 26] = static_cast<uint8_t>(start >> 8);
         m[kInstrument1 + 27] = static_cast<uint8_t>(start);
         m[kInstrument1 + 28] = 0;
         m[kInstrument1 + 29] = 40;
       },
       "instrument 1: its loop runs past the sample's end, and the 6 samples of it inside are dropped (the program "
       "loops 20 or more): the sample plays once and stops"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir work;
    kit::MakeDemo(work / "game");
    ASSERT_EQ(kit::Banktool(work.path(), {"export", "game/zunko.-0", "out"}).exit_code, 0);
    std::vector<uint8_t> mod = test::ReadBytes(work / "out/continue.mod");
    c.change(mod);
    test::WriteBytes(work / "out/continue.mod", mod);
    const test::ReplayResult packed = kit::Banktool(
        work.path(), {"pack", "game/zunko.-0", "CONT3.PCX=out/cont3.png", "ZUNKO1.JFT=out/zunko1",
                      "CONTDIG.ICO=out/contdig", "CONTINUE.4MD=out/continue.mod"});
    EXPECT_EQ(packed.exit_code, 0);
    EXPECT_EQ(packed.err, std::string("banktool: warning: CONTINUE.4MD: ") + c.line + "\n");
    const test::ReplayResult checked = kit::Banktool(work.path(), {"check", "game"});
    EXPECT_EQ(checked.exit_code, 1);
    EXPECT_EQ(checked.out, std::string("CONTINUE.4MD: ") + c.line + "\n");
  }
}

TEST(ModuleWarningsTest, AnXmFileIsNamedAsOne) {
  test::TempDir work;
  kit::MakeDemo(work / "game");
  ASSERT_EQ(kit::Banktool(work.path(), {"export", "game/zunko.-0", "out"}).exit_code, 0);
  test::WriteBytes(work / "tune.mod", XmFile());
  test::WriteBytes(work / "tune.xm", XmFile());
  const std::vector<std::string> others{"CONT3.PCX=out/cont3.png", "ZUNKO1.JFT=out/zunko1", "CONTDIG.ICO=out/contdig"};
  auto pack = [&](const std::string& tune) {
    std::vector<std::string> words{"pack", "game/zunko.-0"};
    words.insert(words.end(), others.begin(), others.end());
    words.push_back("CONTINUE.4MD=" + tune);
    return kit::Banktool(work.path(), words);
  };
  const test::ReplayResult refused = pack("tune.mod");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "banktool: CONTINUE.4MD=tune.mod: an XM module: the program plays 4-channel modules tagged "
                         "M.K. or FLT4, or 15-instrument ones without a tag\n");
  // Packed as it is, it is named all the same, and the run shows the
  // loader's refusal.
  const std::string read_as = "an XM module, not a 4-channel one: the loader reads it as a 15-instrument module and "
                              "finds 132 patterns played (the loader holds at most 63)";
  const test::ReplayResult native = pack("tune.xm");
  EXPECT_EQ(native.exit_code, 0);
  EXPECT_EQ(native.err, "banktool: warning: CONTINUE.4MD: " + read_as + ": the program's loader refuses it\n");
  const test::ReplayResult checked = kit::Banktool(work.path(), {"check", "game"});
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_EQ(checked.out, "CONTINUE.4MD: " + read_as +
                             ": the program ends with \"Aborted: (255) Damaged entry in bank: CONTINUE.4MD\"\n");
}

}  // namespace
