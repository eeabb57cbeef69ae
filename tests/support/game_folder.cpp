/*
 * Builds a small made-up game folder for tests: a bank with a picture, a font, digit images and
 * optionally a tune, plus the config and score files beside it. The contents come from simple
 * formulas, and those for pixels, colours and digit sizes are shared functions, so a test can work
 * out what should appear on screen. The picture uses colours 1 to 100, the digits 200 and up and
 * the font 253 and 254, which tells apart what drew a pixel.
 */
#include "tests/support/game_folder.h"

#include "tests/support/files.h"
#include "tools/lib/bank_file.h"
#include "tools/lib/frame_set_writer.h"
#include "tools/lib/icon_set_writer.h"
#include "tools/lib/module_writer.h"
#include "tools/lib/pcx_writer.h"

namespace test {

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

tools::Bitmap Solid(uint16_t width, uint16_t height, uint8_t colour) {
  return {width, height, std::vector<uint8_t>(size_t{width} * height, colour)};
}

std::vector<uint8_t> Picture() {
  tools::Bitmap image{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight)};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) image.pixels[y * kWidth + x] = BackgroundPixel(x, y);
  tools::DacPalette palette{};
  for (int i = 0; i < 256; ++i) PictureColour(static_cast<uint8_t>(i), &palette[i * 3]);
  return tools::WritePcx(image, palette);
}

// A font whose every character is a 6x8 block of colour 254 with a hole,
// and colour 253 in its bottom right corner: the two colours the program
// sets to greys itself.
std::vector<uint8_t> Font() {
  std::vector<tools::Bitmap> frames;
  for (int c = 0; c < kFontGlyphs; ++c) {
    tools::Bitmap glyph = Solid(6, 8, 254);
    // The hole is at column 2 of row 3, the corner at column 5 of row 7.
    glyph.pixels[3 * 6 + 2] = 0;
    glyph.pixels[7 * 6 + 5] = 253;
    frames.push_back(glyph);
  }
  return tools::WriteFrameSet(frames);
}

std::vector<uint8_t> Digits(int count, int height) {
  std::vector<tools::Bitmap> images;
  for (int k = 0; k < count; ++k)
    images.push_back(Solid(static_cast<uint16_t>(DigitWidth(k)), static_cast<uint16_t>(height), DigitColour(k)));
  return tools::WriteIconSet(images);
}

// One instrument, a looped square wave, and a pattern of notes.
std::vector<uint8_t> Tune() {
  tools::Module module;
  module.title = "test tune";
  tools::ModuleInstrument square;
  square.name = "square";
  // One full wave is 32 samples high and 32 low, so looping all 64 repeats it without a break.
  for (int i = 0; i < 64; ++i) square.samples.push_back(static_cast<int8_t>(i < 32 ? 96 : -96));
  square.loop_start = 0;
  square.loop_length = 64;
  module.instruments.push_back(square);
  tools::ModulePattern pattern;
  for (int row = 0; row < tools::kModuleRows; row += 4)
    pattern.rows[row][row / 4 % tools::kModuleChannels] = tools::NoteCell(row / 4 % 12, 1);
  module.patterns.push_back(pattern);
  module.order = {0};
  return tools::WriteModule(module);
}

}  // namespace

// The remainder keeps the result in 1 to 100, never 0: (0, 0) gives 1, (0, 1) gives 4 and (100, 0)
// is back at 1.
uint8_t BackgroundPixel(int x, int y) { return static_cast<uint8_t>(1 + (x + 3 * y) % 100); }
uint8_t DigitColour(int k) { return static_cast<uint8_t>(200 + k); }
// Each digit is 4 pixels narrower than the one before, 60 for the first and 24 for k = 9, so a
// mixed-up digit shows in its width too.
int DigitWidth(int k) { return 60 - 4 * k; }

void PictureColour(uint8_t i, uint8_t rgb[3]) {
  // Parts stay within the DAC's 0 to 63, and no two indexes share a colour; index 100 gives 36,
  // 25, 27.
  rgb[0] = static_cast<uint8_t>(i % 64);
  rgb[1] = static_cast<uint8_t>((i / 4) % 64);
  rgb[2] = static_cast<uint8_t>(63 - i % 64);
}

std::vector<uint8_t> ConfigBytes(const GameFolder& game) {
  std::vector<uint8_t> cfg(53);
  // Bytes not set below keep distinct non-zero values, so one that is lost or moved can be
  // noticed.
  for (size_t i = 0; i < cfg.size(); ++i) cfg[i] = static_cast<uint8_t>(0x60 + i);
  cfg[0] = game.sound_device;
  cfg[1] = game.joystick_present;
  cfg[2] = 0;  // colour pictures
  cfg[3] = 0;  // music on
  // The port is stored low byte first: 0x240 becomes 0x40, 0x02.
  cfg[6] = static_cast<uint8_t>(game.sb_port);
  cfg[7] = static_cast<uint8_t>(game.sb_port >> 8);
  cfg[8] = game.sb_irq;
  cfg[9] = game.video_card;
  cfg[29] = game.credits;
  const uint8_t keys[6] = {0x4B, 0x4D, 0x48, 0x50, 0x1D, 0x38};  // arrows, Ctrl, Alt
  for (int i = 0; i < 6; ++i) cfg[42 + i] = keys[i];
  cfg[49] = 0;  // fast DAC
  return cfg;
}

std::vector<uint8_t> ScoreBytes() {
  std::vector<uint8_t> top(100);
  // With i below 100 no byte comes out 0, so these scores differ from a cleared table everywhere.
  for (size_t i = 0; i < top.size(); ++i) top[i] = static_cast<uint8_t>(0xA0 ^ i);
  return top;
}

void WriteGameFolder(const std::filesystem::path& dir, const GameFolder& game) {
  std::vector<tools::BankEntry> entries = {{"cont3.pcx", Picture()},
                                            {"zunko1.jft", Font()},
                                            {"contdig.ico", Digits(game.digits, game.digit_height)}};
  if (game.with_tune) entries.push_back({"continue.4md", Tune()});
  tools::PackBank(dir / "zunko.-0", entries);
  WriteBytes(dir / "ZUNKO.CFG", ConfigBytes(game));
  // Without with_top nothing is written or removed, so a score file already in the folder stays.
  if (game.with_top) WriteBytes(dir / "ZUNKO.TOP", ScoreBytes());
}

}  // namespace test
