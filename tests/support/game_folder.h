// A complete small game folder for runs of the whole program: the bank
// with the picture, font, digits and tune the continue screen loads, and
// the two settings files. Every image is drawn so that a test can tell
// from a picture what is on the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test {

struct GameFolder {
  uint8_t credits = 3;
  uint8_t sound_device = 0;  // 2 or 3: music through the card
  uint8_t video_card = 0;
  uint16_t sb_port = 0x220;
  uint8_t sb_irq = 7;
  uint8_t joystick_present = 1;  // as the file says; the run detects its own
  bool with_top = true;
  int digits = 10;  // images in the digit set
  int digit_height = 45;
  bool with_tune = true;
};

// Background pixel (x, y) of the picture: never 0, never a digit colour.
uint8_t BackgroundPixel(int x, int y);
// Digit k is a solid block of colour DigitColour(k), DigitWidth(k) pixels
// wide (narrower for later digits) and digit_height rows high.
uint8_t DigitColour(int k);
int DigitWidth(int k);
// The font has this many frames, each a 6x8 block.
inline constexpr int kFontGlyphs = 128;
// The palette of the picture: 6-bit red, green, blue of colour i.
void PictureColour(uint8_t i, uint8_t rgb[3]);

// Writes zunko.-0, ZUNKO.CFG (53 bytes; bytes not set above are a pattern)
// and, unless told not to, ZUNKO.TOP (100 bytes of a pattern).
void WriteGameFolder(const std::filesystem::path& dir, const GameFolder& game = {});

// The settings file WriteGameFolder writes for `game`.
std::vector<uint8_t> ConfigBytes(const GameFolder& game);
std::vector<uint8_t> ScoreBytes();

}  // namespace test
