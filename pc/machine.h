// The emulated PC as one object: it owns the arena, the heap, the run-time
// state, the devices and the clock, wires the devices to the port bus and
// the interrupt controller, and is what every call of pc.h reaches (the
// current machine). Front ends and tests build one, attach a FrontEnd and
// Run the program; front ends feed input through front_end.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pc/front_end.h"
#include "pc/types.h"

namespace pc {

class Memory;
class Heap;
class Pic;
class Pit;
class Vga;
class KeyboardController;
class GamePort;
class Dma;
class SoundBlaster;
class MouseDriver;
class Bios;
class Dos;

struct MachineConfig {
  std::filesystem::path directory = ".";  // the current directory of DOS
  std::string program_path = "cont";      // ParamStr(0)
  std::vector<std::string> args;          // joined by blanks into the command line
  uint16_t heap_start = 0x1000;           // heap from heap_start:0000 ...
  uint16_t heap_end = 0xA000;             // ... to heap_end:0000
  bool sound_card = true;
  uint16_t sb_port = 0x220;
  uint8_t sb_irq = 7;                     // DMA channel 1
  bool mouse = true;
};

class Machine {
 public:
  // Builds the machine at time 0 and makes it the current one.
  explicit Machine(MachineConfig config = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  static Machine& Current();

  // The run-time's top: runs `program`, then the exit chain, and returns the
  // exit code (Halt and RunError unwind to here).
  int Run(Proc program);

  Time Now() const;
  // Advances machine time to `t`, running device events and delivering the
  // interrupts they raise on the way (an instruction boundary).
  void AdvanceTo(Time t);
  void SetFrontEnd(FrontEnd* front_end);

  // The parts, for the BIOS and for tests. Reaching one changes nothing; a
  // change made through one that moves the schedule reaches the machine
  // from the part itself (device.h).
  const MachineConfig& config() const;
  Memory& memory();
  Heap& heap();
  Pic& pic();
  Pit& pit();
  Vga& vga();
  KeyboardController& keyboard();
  GamePort& game_port();
  Dma& dma();
  SoundBlaster* sound_blaster();  // null when the machine has no card
  MouseDriver& mouse();
  Bios& bios();
  Dos& dos();

  // What the pc.h calls reach. Each port access costs 1 us of machine time
  // and is an instruction boundary.
  uint8_t PortIn(uint16_t port);
  void PortOut(uint16_t port, uint8_t value);
  // Delivers what is due: the close request, then the hardware interrupts
  // and mouse events the interrupt flag lets through.
  void InstructionBoundary();
  // Advances to the next device event or the next whole millisecond,
  // whichever comes first (for the BIOS's waits).
  void WaitForEvent();
  Handler GetVector(uint8_t vector) const;
  void SetVector(uint8_t vector, Handler handler);
  bool interrupt_flag() const;
  void set_interrupt_flag(bool enabled);
  // Arena writes that reach the text screen or the BIOS cursor change the
  // text frame's generation.
  void NoteArenaWrite(uint32_t linear, uint32_t count);

  struct State;  // defined in machine.cpp

 private:
  friend void RequestClose(Machine& machine);
  friend DisplayFrame CurrentFrame(Machine& machine);
  // At the next instruction boundary the program ends with exit code 255
  // through the exit chain.
  void RequestClose();
  // The displayed picture right now (as the front end gets it at retrace).
  DisplayFrame CurrentFrame();
  void BusCycle();  // the 1 us every port access costs
  uint8_t PortInAfterLook(uint16_t port);  // PortIn when something falls due

  std::unique_ptr<State> state_;
};

namespace detail {
// The machine every pc.h call reaches; inline because each port access
// and memory peek asks for it.
extern Machine* current_machine;
}  // namespace detail

inline Machine& Machine::Current() { return *detail::current_machine; }

}  // namespace pc
