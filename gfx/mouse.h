// Mouse driver set-up.
#pragma once

void MouseStart();  // the layer's start-up step
void MouseExitProc();
