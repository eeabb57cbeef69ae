// The palette: upload to the DAC, grey mode, the closing fade.
#pragma once

#include <array>
#include <cstdint>

// 256 entries of red, green, blue, one byte each, DAC values 0..63.
using Palette = std::array<uint8_t, 768>;

// The last picture's colours (read back from the DAC in grey mode), the copy
// the closing fade starts from, and the copy the fade darkens.
extern Palette PicturePalette;
extern Palette WorkPalette;
extern Palette FadePalette;
// Its globals back at zero: a part of ResetGfxGlobals.
void ResetPaletteGlobals();

void UploadPalette(const Palette& P);
void ApplyPalette();
void SumToGrey(uint8_t First, uint8_t Count);
void FadeOut();
