// The palette: upload to the DAC, grey mode, the closing fade.
#pragma once

#include <cstdint>

void FadeOut();
