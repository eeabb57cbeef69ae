// The mouse driver's reset, its event handler and the pointer's range,
// speed and starting place for the 320 x 200 screen.
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"

#include "pc/pc.h"

bool MousePresent = false;
uint16_t MouseX = 0;
uint16_t MouseY = 0;

static pc::Proc MouseExitSave = nullptr;

void ResetMouseGlobals() {
  MousePresent = false;
  MouseX = 0;
  MouseY = 0;
  MouseExitSave = nullptr;
}

static void MouseCall(uint16_t Function, uint16_t Cx, uint16_t Dx) {
  pc::Registers r;
  r.ax = Function;
  r.cx = Cx;
  r.dx = Dx;
  pc::Int33(r);
}

void MouseReset() {
  pc::Registers r;
  r.ax = 0x0000;
  pc::Int33(r);
  MousePresent = r.ax != 0;
}

void SetMouseHandler(pc::MouseHandler Handler) {
  pc::Registers r;
  r.ax = 0x000C;
  r.cx = 0xFFFF;  // every event
  r.far_proc = Handler;
  pc::Int33(r);
}

void SetMouseRange(uint16_t MinX, uint16_t MinY, uint16_t MaxX, uint16_t MaxY) {
  MouseCall(0x0007, MinX, MaxX);
  MouseCall(0x0008, MinY, MaxY);
}

void SetMickeyRatio(uint16_t H, uint16_t V) { MouseCall(0x000F, H, V); }

// The driver counts x in half pixels of the 320-wide screen.
void SetMousePos(uint16_t X, uint16_t Y) {
  MouseCall(0x0004, static_cast<uint16_t>(X * 2), Y);
}

void MouseEvent(const pc::Registers& r) {
  MouseX = static_cast<uint16_t>(r.cx >> 1);
  MouseY = r.dx;
}

void MouseStart() {
  MouseReset();
  if (!MousePresent) return;
  SetMouseHandler(MouseEvent);
  SetMouseRange(0, 0, 320, 199);
  SetMickeyRatio(4, 8);
  SetMousePos(160, 100);
  MouseExitSave = pc::ExitProc;
  pc::ExitProc = MouseExitProc;
}

void MouseExitProc() {
  pc::Registers r;
  r.ax = 0x000C;
  r.cx = 0;  // no events
  r.es = 0;
  r.dx = 0;
  r.far_proc = nullptr;
  pc::Int33(r);
  pc::ExitProc = MouseExitSave;
}
