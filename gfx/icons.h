// Icon sets and the clipped, transparent image blit.
#pragma once

#include <cstdint>
#include <string>

#include "pc/types.h"

void IconStart();  // the layer's start-up step
void LoadIconSet(const std::string& Name);
// Draws an ImageRecord onto a 320-wide screen window (16-bit offsets).
void DrawImage(pc::FarPtr Image, uint8_t* Screen, int16_t X, int16_t Y);

inline constexpr int kIconSlots = 101;
extern pc::FarPtr IconTable[kIconSlots];  // {0,0}: empty slot
// Its globals back at zero: a part of ResetGfxGlobals.
void ResetIconGlobals();
