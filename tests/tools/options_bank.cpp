/*
 * Builds the entries of a test bank in memory, with pixels, samples and notes computed by simple
 * arithmetic, so the same options give the same bytes. OptionsBankEntries puts the parts together;
 * the options choose only the picture's shape and the tune's layout and tag. The picture and the
 * font's empty frames are coded by hand, while the other images and the module go through the
 * tools' writers, with the tune's order table patched afterwards.
 */
#include "tests/tools/options_bank.h"

#include "tools/lib/frame_set_writer.h"
#include "tools/lib/icon_set_writer.h"

namespace kit {
namespace {

using Bytes = std::vector<uint8_t>;

void PutWord(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Rows coded by hand: a run of count 0 first, then runs and single bytes
// of every value (C0h and above only as runs), the last run of each row
// passing its end by up to 40 pixels.
Bytes Pcx(unsigned width, unsigned height) {
  Bytes pcx(128, 0);
  pcx[0] = 0x0A;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 8;
  // These two words hold the last column and row, counted from 0, so a 320-pixel width is stored
  // as 319; the words at 12 and 14 hold the plain sizes.
  PutWord(pcx, 8, width - 1);
  PutWord(pcx, 10, height - 1);
  PutWord(pcx, 12, width);
  PutWord(pcx, 14, height);
  pcx[65] = 1;
  PutWord(pcx, 66, width);
  for (unsigned y = 0; y < height; ++y) {
    pcx.push_back(0xC0);
    pcx.push_back(0x55);
    for (unsigned x = 0; x < width;) {
      const unsigned run = 1 + (x * 7 + y * 3) % 40;
      const auto value = static_cast<uint8_t>(x + 2 * y);
      // A lone value of C0h or more would read as a run marker, so it goes out as a run of one. In
      // row 0, x = 0 gives the single byte 0, then x = 1 gives a run of 8, coded C8h 01h.
      if (run == 1 && value < 0xC0) {
        pcx.push_back(value);
      } else {
        pcx.push_back(static_cast<uint8_t>(0xC0 | run));
        pcx.push_back(value);
      }
      // The run is not clipped to the width, which is what lets a row's last run spill over.
      x += run;
    }
  }
  pcx.push_back(0x0C);
  for (unsigned i = 0; i < 768; ++i) pcx.push_back(static_cast<uint8_t>(i * 7 + 3));
  return pcx;
}

Bytes Picture(PictureShape shape) {
  switch (shape) {
    case PictureShape::kFullScreen: return Pcx(320, 200);
    case PictureShape::kSmallWithSpill: return Pcx(200, 100);
    case PictureShape::kTallerThanScreen: return Pcx(320, 230);
  }
  return {};
}

tools::Bitmap Pattern(uint16_t w, uint16_t h, unsigned seed) {
  tools::Bitmap image{w, h, std::vector<uint8_t>(std::size_t{w} * h)};
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = i % 5 == 2 ? 0 : static_cast<uint8_t>(seed * 31 + i * 3);
  return image;
}

// Codes 1 to 31 are empty frames (0x0); the blank is 3 columns of nothing.
Bytes Font() {
  Bytes entry;
  for (unsigned c = 0; c < 91; ++c) {
    tools::Bitmap frame = c == 32 ? tools::Bitmap{3, 1, {0, 0, 0}}
                                  : Pattern(static_cast<uint16_t>(4 + c % 5), static_cast<uint16_t>(6 + c % 4), c);
    // ImageRecord throws on an image without width or height, so the empty frames are written
    // directly as four zero bytes.
    const Bytes record = c >= 1 && c <= 31 ? Bytes(4, 0) : tools::ImageRecord(frame);
    entry.insert(entry.end(), record.begin(), record.end());
  }
  return entry;
}

Bytes Digits() {
  std::vector<tools::Bitmap> images;
  // Sizes run from 1x1 to 200 wide and 151 high, and there are eleven images, one more than the
  // ten digits need.
  const uint16_t sizes[11][2] = {{50, 45}, {20, 10}, {33, 44}, {30, 60}, {1, 1}, {200, 40},
                                 {45, 45}, {17, 151}, {60, 30}, {9, 45}, {5, 5}};
  for (unsigned k = 0; k < 11; ++k) images.push_back(Pattern(sizes[k][0], sizes[k][1], 100 + k));
  return tools::WriteIconSet(images);
}

tools::ModuleInstrument Instrument(std::string name, unsigned length, uint8_t volume, uint8_t finetune,
                                   uint16_t loop_start, uint16_t loop_length) {
  tools::ModuleInstrument instrument{std::move(name), {}, volume, finetune, loop_start, loop_length};
  for (unsigned i = 0; i < length; ++i) instrument.samples.push_back(static_cast<int8_t>((i * 37) % 256 - 128));
  return instrument;
}

}  // namespace

std::vector<uint8_t> OptionsTune(const OptionsBank& options) {
  using tools::NoteCell;
  tools::Module module;
  module.title = "every option";
  module.layout = options.layout;
  module.tag = options.tag;
  module.restart = 0x7F;
  module.instruments = {Instrument("looped", 256, 64, 0, 32, 64), Instrument("short loop", 200, 40, 5, 0, 18),
                        Instrument("once", 300, 50, 15, 0, 0)};
  module.patterns.resize(4);
  for (unsigned p = 0; p < 4; ++p)
    for (int row = 0; row < tools::kModuleRows; row += 2) {
      const int ch = (row / 2 + static_cast<int>(p)) % tools::kModuleChannels;
      // Only even rows get a note, and the channel moves on by one each time. Pattern 0 has note
      // -12 with instrument 1 in row 0, then note -10 with instrument 3 in row 2. Notes stay
      // within -12 to 23.
      module.patterns[p].rows[row][ch] = NoteCell((row + 5 * static_cast<int>(p)) % 36 - 12, static_cast<uint8_t>(1 + row % 3));
    }
  auto& first = module.patterns[0].rows;
  // Only command and parameter are set here, so the note made above stays; the lines below replace
  // whole cells.
  first[0][0].command = tools::kCmdSetSpeed;
  first[0][0].param = 4;
  first[4][1] = {NoteCell(3, 1).period, 1, tools::kCmdSetVolume, 20};
  first[8][2] = {0, 0, tools::kCmdVolumeSlide, 0x02};
  first[12][3] = {NoteCell(7, 2).period, 2, tools::kCmdTonePortamento, 8};
  first[16][0] = {0, 0, tools::kCmdSlideUp, 3};
  first[20][1] = {0, 0, tools::kCmdSlideDown, 2};
  first[24][2] = {static_cast<uint16_t>(NoteCell(5, 3).period + 1), 3, tools::kCmdNone, 0};  // a fine-tuned period: no note
  // The order plays pattern 2 twice, and each time the break leaves it after row 48.
  module.patterns[2].rows[48][0] = {0, 0, tools::kCmdPatternBreak, 0};
  // Pattern 1 is played by nothing but stays: patterns are not renumbered.
  module.order = {0, 2, 3, 2};
  std::vector<uint8_t> entry = tools::WriteModule(module);
  // Positions past the song's end name patterns the entry does not hold.
  const std::size_t order = tools::LayoutOffsets(module).order;
  entry[order + 4] = 9;
  entry[order + 5] = 6;
  return entry;
}

std::vector<tools::BankEntry> OptionsBankEntries(const OptionsBank& options) {
  return {{"CONT3.PCX", Picture(options.picture)},
          {"ZUNKO1.JFT", Font()},
          {"CONTDIG.ICO", Digits()},
          {"CONTINUE.4MD", OptionsTune(options)},
          {"README.TXT", {'h', 'i', '\n'}}};
}

}  // namespace kit
