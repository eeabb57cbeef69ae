// The processor as the program sees it: IN/OUT, the vector table, the
// interrupt flag. Each of these calls is an instruction boundary.
#include "pc/machine.h"
#include "pc/mouse_driver.h"
#include "pc/pc.h"

namespace pc {

uint8_t InPort(uint16_t port) { return Machine::Current().PortIn(port); }

void OutPort(uint16_t port, uint8_t value) { Machine::Current().PortOut(port, value); }

void OutPortW(uint16_t port, uint16_t value) {
  Machine& m = Machine::Current();
  m.PortOut(port, static_cast<uint8_t>(value));
  m.PortOut(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

Handler GetIntVec(uint8_t vector) { return Machine::Current().GetVector(vector); }

void SetIntVec(uint8_t vector, Handler handler) { Machine::Current().SetVector(vector, handler); }

void DisableInterrupts() { Machine::Current().set_interrupt_flag(false); }

void EnableInterrupts() {
  Machine& m = Machine::Current();
  m.set_interrupt_flag(true);
  m.InstructionBoundary();
}

bool InterruptsEnabled() { return Machine::Current().interrupt_flag(); }

void Delay(uint16_t ms) {
  Machine& m = Machine::Current();
  m.AdvanceTo(m.Now() + Time{ms} * kMillisecond);
}

void Int33(Registers& r) {
  Machine& m = Machine::Current();
  m.InstructionBoundary();
  m.mouse().Int33(r);
}

}  // namespace pc
