// The palette in three copies, its upload at the start of a retrace, grey
// mode through the BIOS, and the closing fade that takes the music down.
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"

#include "services/services.h"
#include "music/music.h"
#include "pc/pc.h"

Palette PicturePalette;
Palette WorkPalette;
Palette FadePalette;

void ResetPaletteGlobals() {
  PicturePalette = {};
  WorkPalette = {};
  FadePalette = {};
}

static constexpr uint16_t kInputStatusPort = 0x3DA;
static constexpr uint8_t kVerticalRetrace = 0x08;
static constexpr uint16_t kDacReadIndexPort = 0x3C7;
static constexpr uint16_t kDacWriteIndexPort = 0x3C8;
static constexpr uint16_t kDacDataPort = 0x3C9;

void UploadPalette(const Palette& P) {
  // Start at the beginning of a retrace, so the change falls between frames.
  while (pc::InPort(kInputStatusPort) & kVerticalRetrace) {
  }
  while (!(pc::InPort(kInputStatusPort) & kVerticalRetrace)) {
  }
  pc::OutPort(kDacWriteIndexPort, 0);
  // SlowDac spaces the bytes by one CPU loop step; this machine does not
  // time CPU instructions, so both settings write the same 768 bytes.
  for (uint8_t value : P) pc::OutPort(kDacDataPort, value);
}

void SumToGrey(uint8_t First, uint8_t Count) {
  pc::Registers r;
  r.ax = 0x101B;
  r.bx = First;
  r.cx = Count;
  pc::Int10(r);
}

void ApplyPalette() {
  UploadPalette(PicturePalette);
  if (ConfigRecord.GreyPalette == 1) {
    // 255 registers from 0: register 255 keeps its colour.
    SumToGrey(0, 255);
    pc::OutPort(kDacReadIndexPort, 0);
    for (uint8_t& value : PicturePalette) value = pc::InPort(kDacDataPort);
    WorkPalette = PicturePalette;
    FadePalette = PicturePalette;
  }
}

void FadeOut() {
  FadePalette = WorkPalette;
  bool final_pass;
  do {
    final_pass = true;
    for (uint8_t& value : FadePalette) {
      if (value != 0) {
        --value;
        final_pass = false;
      }
    }
    if (MasterVolume > 10) MasterVolume = static_cast<uint8_t>(MasterVolume - 10);
    UploadPalette(FadePalette);
  } while (!final_pass);
}
