// The machine's face toward the front ends: input reaches the devices here.
// A device whose schedule the input changes tells the machine itself
// (device.h), so no front end needs to know which device is timed.
#include "pc/front_end.h"

#include "pc/game_port.h"
#include "pc/keyboard_controller.h"
#include "pc/machine.h"
#include "pc/bios_data.h"
#include "pc/memory.h"
#include "pc/mouse_driver.h"
#include "pc/pc.h"
#include "pc/pit.h"

namespace pc {

void PushKeyByte(Machine& machine, uint8_t byte) { machine.keyboard().PushByte(byte); }
void AttachStick(Machine& machine) { machine.game_port().Attach(); }
void SetStick(Machine& machine, uint8_t x, uint8_t y, uint8_t buttons) {
  machine.game_port().SetStick(x, y, buttons);
}
void MoveMouse(Machine& machine, int16_t x, int16_t y) { machine.mouse().Move(x, y); }
void RequestClose(Machine& machine) { machine.RequestClose(); }
DisplayFrame CurrentFrame(Machine& machine) { return machine.CurrentFrame(); }
const uint8_t* TextScreen(Machine& machine) { return &machine.memory().At(kTextSeg, 0); }
Time TimerPeriod(Machine& machine) {
  return static_cast<Time>(uint64_t{machine.pit().divisor()} * kSecond / Pit::kInputHz);
}

}  // namespace pc
