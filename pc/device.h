// The shape every device model has: a chip-level interface of register reads
// and writes at offsets from its base port, its own notion of time, and the
// machine's clock to read it from.
#pragma once

#include <cstdint>

#include "pc/types.h"

namespace pc {

// The machine's clock as the parts wired to it see it: the time (during a
// register access, that of its bus cycle), and the moment the machine next
// looks at its parts (runs the device events that fell due, delivers the
// interrupts waiting). The common bus cycle, nothing due, costs a compare
// against `next_look`, so whatever brings that moment forward says so.
struct Clock {
  Time now = 0;
  Time next_look = 0;
};

// A part of the machine on its clock (a device, the mouse driver).
class Clocked {
 public:
  Clocked() = default;
  // A copy would read the original's own clock.
  Clocked(const Clocked&) = delete;
  Clocked& operator=(const Clocked&) = delete;
  // The machine connects each part it wires to its clock. A part on its own
  // (in a test) has a clock of its own, which its Advance sets.
  void Connect(Clock& clock) { clock_ = &clock; }

 protected:
  Time Now() const { return clock_->now; }
  // A new event time, a raised line or a waiting mouse event, set outside
  // the machine's own look at the part: the machine looks at the next bus
  // cycle.
  void Reschedule() const { clock_->next_look = 0; }
  void SetOwnTime(Time now) { own_clock_.now = now; }

 private:
  Clock own_clock_;
  Clock* clock_ = &own_clock_;
};

class Device : public Clocked {
 public:
  virtual ~Device() = default;
  // Register access at time Now(); `offset` is the port minus the device's
  // base port.
  virtual uint8_t Read(uint16_t offset) = 0;
  virtual void Write(uint16_t offset, uint8_t value) = 0;
  // Brings the device's state up to machine time `now` (never earlier than
  // the last call): the machine calls it when the device's next event comes.
  // Output lines change from inside Advance and Write.
  void Advance(Time now) {
    SetOwnTime(now);
    RunUntil(now);
  }

 private:
  // What falls due by `now`: ticks, retraces, arrivals, fetches.
  virtual void RunUntil(Time now) { (void)now; }
};

// A device with events of its own (a tick, a retrace, a fetch). The machine
// runs the timed devices it wires: deriving from this is all a new one needs.
class TimedDevice : public Device {
 public:
  // Absolute time of the next internal event (a line change, a fetch), or
  // kNever. The machine advances the device to that time when it comes.
  // Wherever it sets an event time, the device calls Reschedule.
  virtual Time NextEvent() const = 0;
};

}  // namespace pc
