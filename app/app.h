// The program's entry: the start steps of every layer, then the continue
// sequence once. Run it with pc::Machine::Run.
#pragma once

void ContinueScreen();

// Every global of this layer back at zero, as at program start (see
// ResetServicesGlobals).
void ResetAppGlobals();
