// Counts are numbers of port reads, so only their relation to the
// calibration (and to the detection limit of the timer layer) means anything.
#include "input/input.h"
#include "input/input_internal.h"

#include <cstring>

#include "pc/pc.h"

uint8_t JoyState[8];
uint16_t JoyX, JoyY;
uint16_t JoyCentreX, JoyCentreY;
uint16_t JoyLowX, JoyHighX, JoyLowY, JoyHighY;

void ResetJoystickGlobals() {
  std::memset(JoyState, 0, sizeof JoyState);
  JoyX = JoyY = JoyCentreX = JoyCentreY = 0;
  JoyLowX = JoyHighX = JoyLowY = JoyHighY = 0;
}

namespace {

constexpr uint16_t kGamePort = 0x201;

void ClearDirectionsAndStickA() {
  for (int i = JoyLeft; i <= JoyButton2; ++i) JoyState[i] = 0;
}

}  // namespace

void JoystickStart() { ClearDirectionsAndStickA(); }

void JoystickSample() {
  // Nothing may lengthen a count, so the whole measurement runs with
  // interrupts off; the pass counter bounds it when an axis bit never drops
  // (no stick: both counts come out at 15,536).
  pc::DisableInterrupts();
  uint16_t x = 0;
  uint16_t y = 0;
  uint16_t passes = 50000;
  pc::OutPort(kGamePort, 0);
  for (int i = JoyButton1; i <= JoyButton4; ++i) JoyState[i] = 0;
  const uint8_t buttons = pc::InPort(kGamePort);
  for (int b = 0; b < 4; ++b) {
    if ((buttons & (0x10 << b)) == 0) JoyState[JoyButton1 + b] = 1;
  }
  for (;;) {
    const uint8_t bits = pc::InPort(kGamePort);
    if ((bits & 0x03) == 0) break;
    x = static_cast<uint16_t>(x + (bits & 1));
    y = static_cast<uint16_t>(y + ((bits >> 1) & 1));
    ++passes;
    if (passes == 0) break;
  }
  JoyX = x;
  JoyY = y;
  pc::EnableInterrupts();
}

void JoystickRead() {
  ClearDirectionsAndStickA();
  JoystickSample();
  if (JoyX <= JoyLowX) {
    JoyState[JoyLeft] = 1;
  } else if (JoyX >= JoyHighX) {
    JoyState[JoyRight] = 1;
  }
  if (JoyY <= JoyLowY) {
    JoyState[JoyUp] = 1;
  } else if (JoyY >= JoyHighY) {
    JoyState[JoyDown] = 1;
  }
}

void JoystickCalibrate() {
  // The stick must rest at its centre while the program starts; the dead
  // zone is half the centre count either side.
  JoystickSample();
  JoyCentreX = JoyX;
  JoyCentreY = JoyY;
  JoyLowX = static_cast<uint16_t>(JoyCentreX - JoyCentreX / 2);
  JoyHighX = static_cast<uint16_t>(JoyCentreX + JoyCentreX / 2);
  JoyLowY = static_cast<uint16_t>(JoyCentreY - JoyCentreY / 2);
  JoyHighY = static_cast<uint16_t>(JoyCentreY + JoyCentreY / 2);
}
