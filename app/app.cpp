// The top layer's reset: the continue sequence's globals are its only ones.
#include "app/app.h"

#include "app/app_internal.h"

void ResetAppGlobals() { ResetContinueScreenGlobals(); }
