// Whole runs at the exact edges of the heap. The buffers the program keeps
// as procedure locals take no heap, so the heap holds only the blocks the
// program's steps take: a continue with next to nothing free is saved and
// charged, and a missing entry is the not-found abort however full the
// heap is. One KiB less, the digits no longer fit, which shows that the
// edge is where the sums below put it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/game_folder.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint32_t Granules(uint32_t bytes) { return (bytes + 7) & ~7u; }

// What stays taken once the digits are loaded, with no music: the strip
// behind the digits, a segment block (16 bytes more) per font frame and a
// block per digit image. Every staging's decoder block and the video
// layer's start-up blocks have been given back by then.
uint32_t TakenAfterDigits(int digit_height) {
  uint32_t taken = Granules(45 * 320 + 1);
  taken += test::kFontGlyphs * Granules(6 * 8 + 4 + 16);
  for (int k = 0; k < 10; ++k)
    taken += Granules(static_cast<uint32_t>(test::DigitWidth(k) * digit_height) + 4);
  return taken;
}

struct Edge {
  int digit_height = 0;
  uint16_t heap_kib = 0;
  uint32_t free = 0;  // bytes left once the digits are in
};

// Digits tall enough that the heap the video layer's start insists on
// (two 64 KiB blocks and 20,000 bytes) is nearly all taken by them, and the
// heap size in KiB that leaves at most `most` bytes free.
Edge FindEdge(uint32_t most) {
  for (int height = 300; height < 400; ++height) {
    const uint32_t taken = TakenAfterDigits(height);
    const uint32_t kib = (taken + 1023) / 1024;
    if (kib * 1024 - taken <= most) return {height, static_cast<uint16_t>(kib), kib * 1024 - taken};
  }
  ADD_FAILURE() << "no digit height puts the edge within " << most << " bytes";
  return {};
}

struct Outcome {
  int code = -1;
  std::string screen;  // the text screen at the end
};

Outcome RunWithHeap(const test::TempDir& dir, uint16_t kib, const std::string& script) {
  const std::filesystem::path screen = dir / "screen.txt";
  const test::ReplayResult result = test::RunReplay(
      dir.path(), {"--heap", std::to_string(kib), "--text", screen.string(), "--", "-RUN"}, script);
  const test::Bytes text = test::ReadBytes(screen);
  std::filesystem::remove(screen);
  return {result.exit_code, std::string(text.begin(), text.end()) + result.err};
}

void ExpectDigitsDoNotFit(const test::GameFolder& game, uint16_t kib) {
  test::TempDir dir;
  test::WriteGameFolder(dir.path(), game);
  const Outcome run = RunWithHeap(dir, kib, "3 key down 1c\n");
  EXPECT_EQ(run.code, 255);
  EXPECT_NE(run.screen.find("error allocating memory:contdig.ico"), std::string::npos) << run.screen;
}

TEST(HeapEdgeTest, ContinueWithUnder100BytesFreeIsSavedAndCharged) {
  const Edge edge = FindEdge(96);
  test::GameFolder game;
  game.digit_height = edge.digit_height;
  test::TempDir dir;
  test::WriteGameFolder(dir.path(), game);
  const Outcome run = RunWithHeap(dir, edge.heap_kib, "3 key down 1c\n");
  EXPECT_EQ(run.code, 10) << edge.free << " bytes free\n" << run.screen;
  test::Bytes cfg = test::ConfigBytes(game);
  cfg[1] = 0;  // no stick in this run
  cfg[29] = static_cast<uint8_t>(game.credits - 1);
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.CFG"), cfg);
  EXPECT_EQ(test::ReadBytes(dir / "ZUNKO.TOP"), test::ScoreBytes());

  ExpectDigitsDoNotFit(game, static_cast<uint16_t>(edge.heap_kib - 1));
}

TEST(HeapEdgeTest, MissingEntryWithUnder32BytesFreeIsNotFound) {
  const Edge edge = FindEdge(24);
  test::GameFolder game;
  game.digit_height = edge.digit_height;
  game.sound_device = 2;  // the tune is looked for after the digits
  game.with_tune = false;
  test::TempDir dir;
  test::WriteGameFolder(dir.path(), game);
  const Outcome run = RunWithHeap(dir, edge.heap_kib, "");
  EXPECT_EQ(run.code, 255) << edge.free << " bytes free\n" << run.screen;
  EXPECT_NE(run.screen.find("Aborted: (255) File not found in bank: CONTINUE.4MD"), std::string::npos)
      << run.screen;

  ExpectDigitsDoNotFit(game, static_cast<uint16_t>(edge.heap_kib - 1));
}

}  // namespace
