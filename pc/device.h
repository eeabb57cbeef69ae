// The shape every device model has: a chip-level interface of register reads
// and writes at offsets from its base port, its own notion of time, and a
// link to the machine's schedule.
#pragma once

#include <cstdint>

#include "pc/types.h"

namespace pc {

// What the machine keeps for the parts wired to it: the moment it next
// looks at them (runs the device events that fell due, delivers the
// interrupts waiting). The common bus cycle, nothing due, costs a compare
// against `next_look`, so whatever brings that moment forward says so.
struct Schedule {
  Time next_look = 0;
};

// A part of the machine on its schedule (a device, the mouse driver).
class Scheduled {
 public:
  // The machine connects each part it wires; a part on its own (in a test)
  // keeps a schedule of its own that nobody reads.
  void Connect(Schedule& schedule) { schedule_ = &schedule; }

 protected:
  // A new event time, a raised line or a waiting mouse event, set outside
  // the machine's own look at the part: the machine looks at the next bus
  // cycle.
  void Reschedule() const { schedule_->next_look = 0; }

 private:
  Schedule own_schedule_;
  Schedule* schedule_ = &own_schedule_;
};

class Device : public Scheduled {
 public:
  virtual ~Device() = default;
  // Register access; `offset` is the port minus the device's base port.
  virtual uint8_t Read(uint16_t offset) = 0;
  virtual void Write(uint16_t offset, uint8_t value) = 0;
  // Brings the device's state up to machine time `now` (never earlier than
  // the last call). Output lines change from inside Advance and Write.
  virtual void Advance(Time now) { (void)now; }
};

// A device with events of its own (a tick, a retrace, a fetch). The machine
// runs the timed devices it wires: deriving from this is all a new one needs.
class TimedDevice : public Device {
 public:
  // Absolute time of the next internal event (a line change, a fetch), or
  // kNever. The machine advances the device to that time when it comes.
  // Where an event time is set, the device calls Reschedule.
  virtual Time NextEvent() const = 0;
};

}  // namespace pc
