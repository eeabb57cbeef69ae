// The timer interrupt raised to 54 Hz: each tick reads the joystick and
// rebuilds the controls; every third tick still goes to the BIOS handler so
// that the clock at 0040:006C keeps close to its usual rate.
#include "input/input.h"
#include "input/input_internal.h"

#include "services/services.h"
#include "pc/pc.h"

uint8_t TickCount;
uint8_t JoystickActive;
pc::Handler OldTimerVector;

namespace {

constexpr uint16_t kPitChannel0 = 0x40;
constexpr uint16_t kPitControl = 0x43;
// The figure the program computes its divisor from: the chip's clock as it
// was commonly written down, a little below the machine's 1,193,182 Hz (see
// pc/pit.h). For the 54 Hz the program asks for both give divisor 22,095,
// so the rate the chip really runs at, about 54.002 Hz, is the same.
constexpr uint32_t kPitClock = 1193180;
// With no stick the axis bits never drop and the counts run to 15,536.
constexpr uint16_t kJoystickLimit = 2500;

pc::Proc TimerNextExit;

}  // namespace

void ResetTimerGlobals() {
  TickCount = 0;
  JoystickActive = 0;
  OldTimerVector = nullptr;
  TimerNextExit = nullptr;
}

void SetTimerRate(uint16_t Hz) {
  const uint16_t divisor = static_cast<uint16_t>(kPitClock / Hz);
  pc::OutPort(kPitControl, 0x36);  // channel 0, low then high byte, mode 3, binary
  pc::OutPort(kPitChannel0, static_cast<uint8_t>(divisor & 0xFF));
  pc::OutPort(kPitChannel0, static_cast<uint8_t>(divisor >> 8));
}

void RestoreTimerRate() {
  // Mode 2 with divisor 65,535 is what the program leaves behind, not the
  // BIOS's 65,536 in mode 3.
  pc::OutPort(kPitControl, 0x34);
  pc::OutPort(kPitChannel0, 0xFF);
  pc::OutPort(kPitChannel0, 0xFF);
}

void TimerHandler() {
  ++TickCount;
  if (JoystickActive) JoystickRead();
  ControlsUpdate();
  // 256 is not a multiple of 3, so the BIOS gets 86 of every 256 ticks
  // (3, 6, ..., 255 and 0): about 18.14 a second.
  if (TickCount % 3 == 0) {
    OldTimerVector();  // sends its own end of interrupt
  } else {
    pc::OutPort(pc::kPicCommandPort, pc::kPicEndOfInterrupt);
  }
}

void TimerStart() {
  TimerNextExit = pc::ExitProc;
  pc::ExitProc = TimerExitProc;
  OldTimerVector = pc::GetIntVec(8);
  pc::SetIntVec(8, TimerHandler);
  SetTimerRate(54);
  // The handler already runs during the detection's pause and reads the
  // stick with thresholds still 0; the calibration right after sets them.
  JoystickSample();
  if (JoyX <= kJoystickLimit && JoyY <= kJoystickLimit) {
    JoystickActive = 1;
    ConfigRecord.JoystickPresent = 1;
    pc::Delay(100);
    JoystickCalibrate();
  } else {
    JoystickActive = 0;
    ConfigRecord.JoystickPresent = 0;
  }
}

void TimerExitProc() {
  pc::SetIntVec(8, OldTimerVector);
  RestoreTimerRate();
  pc::ExitProc = TimerNextExit;
}
