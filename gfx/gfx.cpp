// The picture layer's reset: each file clears its own globals.
#include "gfx/gfx.h"

#include "gfx/gfx_internal.h"

void ResetGfxGlobals() {
  ResetVideoGlobals();
  ResetVideoPageGlobals();
  ResetFrameGlobals();
  ResetIconGlobals();
  ResetMouseGlobals();
  ResetPaletteGlobals();
}
