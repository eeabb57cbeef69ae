// The services' reset: the settings and the score table are their only
// globals.
#include "services/services.h"

#include "services/services_internal.h"

void ResetServicesGlobals() { ResetConfigGlobals(); }
