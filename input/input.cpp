// The input layer's reset: each file clears its own globals.
#include "input/input.h"

#include "input/input_internal.h"

void ResetInputGlobals() {
  ResetControlsGlobals();
  ResetJoystickGlobals();
  ResetKeyboardGlobals();
  ResetTimerGlobals();
}
