// Frame sets (bitmap fonts) and text drawing.
#pragma once

#include <cstdint>
#include <string>

void LoadFrameSet(const std::string& Name);
void DrawText(int16_t X, int16_t Y, const std::string& Text);

extern uint16_t FrameSegments[256];  // 0: empty slot
// Its globals back at zero: a part of ResetGfxGlobals.
void ResetFrameGlobals();
