// Mouse driver set-up.
#pragma once

#include <cstdint>

#include "pc/types.h"

void MouseStart();  // the layer's start-up step
void MouseExitProc();

void MouseReset();
void SetMouseHandler(pc::MouseHandler Handler);
void SetMouseRange(uint16_t MinX, uint16_t MinY, uint16_t MaxX, uint16_t MaxY);
void SetMickeyRatio(uint16_t H, uint16_t V);
void SetMousePos(uint16_t X, uint16_t Y);
// The driver's event handler: keeps the pointer position in screen pixels.
void MouseEvent(const pc::Registers& r);

extern bool MousePresent;
extern uint16_t MouseX;
extern uint16_t MouseY;
// Its globals back at zero: a part of ResetGfxGlobals.
void ResetMouseGlobals();
