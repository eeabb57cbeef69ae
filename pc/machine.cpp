// The machine: devices on the port bus, the clock that runs their events,
// interrupt delivery at instruction boundaries, and the run-time's top.
#include "pc/machine.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "pc/bios.h"
#include "pc/dma.h"
#include "pc/dos.h"
#include "pc/game_port.h"
#include "pc/heap.h"
#include "pc/keyboard_controller.h"
#include "pc/bios_data.h"
#include "pc/memory.h"
#include "pc/mouse_driver.h"
#include "pc/pc.h"
#include "pc/pic.h"
#include "pc/pit.h"
#include "pc/runtime.h"
#include "pc/sound_blaster.h"
#include "pc/vga.h"

namespace pc {

namespace {

constexpr uint32_t kFrameBytes = 320 * 200;
constexpr uint32_t kTextLinear = uint32_t{kTextSeg} * 16;
constexpr uint32_t kCursorLinear = uint32_t{kBiosDataSeg} * 16 + kBdaCursor;

}  // namespace

struct Machine::State {
  State(Machine& machine, MachineConfig cfg)
      : config(std::move(cfg)),
        heap(config.heap_start, config.heap_end),
        pit([this] { pic.Raise(0); }),
        keyboard([this] { pic.Raise(1); }),
        dma(memory),
        mouse(config.mouse),
        bios(machine),
        dos(config.directory, memory) {
    if (config.sound_card) {
      sound_blaster = std::make_unique<SoundBlaster>(dma, 1, [this] { pic.Raise(config.sb_irq & 7); });
    }
    // Where a card is configured over another device's ports, the device
    // wired first answers: the motherboard's, then the sound card, then the
    // VGA.
    Wire(pit, 0x40, 0x43, 0x40);
    Wire(keyboard, 0x60, 0x64, 0x60);
    Wire(game_port, 0x201, 0x201, 0x201);
    Wire(pic, 0x20, 0x21, 0x20);
    Wire(dma, 0x00, 0x0F, 0);
    Wire(dma, 0x80, 0x8F, 0);
    if (sound_blaster && config.sb_port + 0x0F < 0x400) {
      Wire(*sound_blaster, config.sb_port, static_cast<uint16_t>(config.sb_port + 0x0F),
           config.sb_port);
    }
    Wire(vga, 0x3C0, 0x3DF, 0x3C0);
    mouse.Connect(clock);
    samples.reserve(1 << 16);
  }

  // Puts `device` on ports first..last (offset = port - base; the DMA
  // controller takes its port numbers as offsets, base 0) where no device
  // answers yet, and on the machine's clock.
  void Wire(Device& device, uint16_t first, uint16_t last, uint16_t base) {
    for (uint32_t port = first; port <= last; ++port) {
      if (port_device[port]) continue;
      port_device[port] = &device;
      port_offset[port] = static_cast<uint16_t>(port - base);
    }
    device.Connect(clock);
  }
  // A timed device's events run on the machine's clock, in wiring order.
  void Wire(TimedDevice& device, uint16_t first, uint16_t last, uint16_t base) {
    Wire(static_cast<Device&>(device), first, last, base);
    timed.push_back(&device);
  }

  Time NextDeviceEvent() const {
    Time next = kNever;
    for (const TimedDevice* device : timed) next = std::min(next, device->NextEvent());
    return next;
  }

  // The next time anything is due (a device event or a sync), kept so that
  // the common port access - nothing due yet - costs a compare, not a walk
  // over the devices. Every look refreshes it; whatever brings it forward
  // between looks (device.h) sets it to 0.
  void Reschedule() { clock.next_look = std::min(NextDeviceEvent(), next_sync); }

  MachineConfig config;
  Memory memory;
  Heap heap;
  Pic pic;
  Pit pit;
  Vga vga;
  KeyboardController keyboard;
  GamePort game_port;
  Dma dma;
  std::unique_ptr<SoundBlaster> sound_blaster;
  MouseDriver mouse;
  Bios bios;
  Dos dos;

  // ISA decodes ten address bits: the device and register offset of each
  // port below 400h, built once; ports above it drive nothing.
  std::array<Device*, 0x400> port_device{};
  std::array<uint16_t, 0x400> port_offset{};
  std::vector<TimedDevice*> timed;
  Clock clock;  // the machine time and its next look at the devices
  std::array<Handler, 256> vectors{};
  bool interrupt_flag = true;
  Time next_sync = kMillisecond;
  FrontEnd* front_end = nullptr;
  bool close_requested = false;
  bool in_program = false;  // the close request ends only the program, not its exit chain
  uint64_t text_generation = 0;
  std::vector<uint8_t> samples;
  uint32_t sample_rate = 0;
};

Machine::Machine(MachineConfig config) : state_(std::make_unique<State>(*this, std::move(config))) {
  detail::current_machine = this;
  detail::arena = state_->memory.data();
  ResetRunTimeGlobals();
  State& s = *state_;
  s.vga.on_retrace = [this] {
    if (state_->front_end) state_->front_end->OnFrame(CurrentFrame(), state_->clock.now);
  };
  if (s.sound_blaster) {
    s.sound_blaster->on_samples = [this](const uint8_t* samples, size_t count, uint32_t rate) {
      State& st = *state_;
      if (rate != st.sample_rate && !st.samples.empty() && st.front_end) {
        st.front_end->OnSamples(st.samples.data(), st.samples.size(), st.sample_rate, st.clock.now);
        st.samples.clear();
      }
      st.sample_rate = rate;
      st.samples.insert(st.samples.end(), samples, samples + count);
    };
  }
  s.bios.Boot();
}

Machine::~Machine() {
  if (detail::current_machine == this) {
    detail::current_machine = nullptr;
    detail::arena = nullptr;
  }
}

namespace detail {
Machine* current_machine = nullptr;
}  // namespace detail

namespace {

void FlushSamples(Machine::State& s) {
  if (s.samples.empty()) return;
  if (s.front_end) s.front_end->OnSamples(s.samples.data(), s.samples.size(), s.sample_rate, s.clock.now);
  s.samples.clear();
}

}  // namespace

int Machine::Run(Proc program) {
  State& s = *state_;
  bool report = false;
  s.in_program = true;
  try {
    program();
    ExitCode = 0;
  } catch (const HaltSignal& halt) {
    ExitCode = halt.code;
    report = halt.run_error;
  }
  s.in_program = false;
  while (ExitProc) {
    const Proc p = ExitProc;
    ExitProc = nullptr;
    try {
      p();
    } catch (const HaltSignal& halt) {
      ExitCode = halt.code;
      report = halt.run_error;
    }
  }
  if (s.sound_blaster) s.sound_blaster->Advance(s.clock.now);
  FlushSamples(s);
  if (report) std::fprintf(stderr, "%s\n", RunErrorText(ExitCode).c_str());
  return ExitCode;
}

Time Machine::Now() const { return state_->clock.now; }

void Machine::AdvanceTo(Time t) {
  State& s = *state_;
  if (t < s.clock.next_look) {
    s.clock.now = std::max(s.clock.now, t);
    InstructionBoundary();
    return;
  }
  for (;;) {
    s.Reschedule();
    const Time event = s.clock.next_look;
    if (event > t) break;
    s.clock.now = std::max(s.clock.now, event);
    if (s.clock.now >= s.next_sync) {
      s.next_sync = (s.clock.now / kMillisecond + 1) * kMillisecond;
      // The card's samples so far go out with every sync, not per block.
      if (s.sound_blaster) s.sound_blaster->Advance(s.clock.now);
      FlushSamples(s);
      if (s.front_end) s.front_end->OnSync(s.clock.now);
    }
    for (TimedDevice* device : s.timed) {
      if (device->NextEvent() <= s.clock.now) device->Advance(s.clock.now);
    }
    InstructionBoundary();
  }
  s.clock.now = std::max(s.clock.now, t);
  InstructionBoundary();
  s.Reschedule();
}

void Machine::WaitForEvent() {
  State& s = *state_;
  AdvanceTo(std::max(s.clock.now, std::min(s.NextDeviceEvent(), s.next_sync)));
}

void Machine::InstructionBoundary() {
  State& s = *state_;
  if (s.close_requested && s.in_program) {
    s.close_requested = false;
    Halt(255);
  }
  // Nearly every boundary has nothing to deliver.
  if (!s.interrupt_flag || (s.pic.irr() == 0 && !s.mouse.event_waiting())) return;
  while (s.interrupt_flag) {
    if (s.pic.Pending() >= 0) {
      const Handler handler = s.vectors[s.pic.Acknowledge()];
      s.interrupt_flag = false;
      if (handler) handler();
      s.interrupt_flag = true;  // IRET restores the flags of the interrupted code
      continue;
    }
    Registers r;
    MouseHandler handler = nullptr;
    if (s.mouse.TakeEvent(r, handler)) {
      s.interrupt_flag = false;
      if (handler) handler(r);
      s.interrupt_flag = true;
      continue;
    }
    break;
  }
}

namespace {

// The device behind a port and the register offset within it.
Device* Route(const Machine::State& s, uint16_t port, uint16_t& offset) {
  if (port >= s.port_device.size()) return nullptr;
  offset = s.port_offset[port];
  return s.port_device[port];
}

// The read itself, once the bus cycle's time is on the clock and every
// event due has run. A device that sets a new event time says so itself
// (device.h), and no read raises a line: the next call into the machine is
// the boundary.
uint8_t ReadPort(const Machine::State& s, uint16_t port) {
  uint16_t offset = 0;
  Device* device = Route(s, port, offset);
  if (!device) return 0xFF;  // nothing drives the bus
  return device->Read(offset);
}

}  // namespace

// One ISA bus cycle. The common case, a poll while nothing falls due: no
// device event can have raised a line since the last boundary, so there is
// nothing new to deliver either.
void Machine::BusCycle() {
  State& s = *state_;
  const Time t = s.clock.now + kMicrosecond;
  if (t < s.clock.next_look) {
    s.clock.now = t;
  } else {
    AdvanceTo(t);
  }
}

// The retrace waits poll a port hundreds of thousands of times a run: the
// common case is BusCycle's first branch written out, so that it needs no
// stack frame.
uint8_t Machine::PortIn(uint16_t port) {
  State& s = *state_;
  const Time t = s.clock.now + kMicrosecond;
  if (t >= s.clock.next_look) return PortInAfterLook(port);
  s.clock.now = t;
  return ReadPort(s, port);
}

[[gnu::noinline]] uint8_t Machine::PortInAfterLook(uint16_t port) {
  BusCycle();
  return ReadPort(*state_, port);
}

void Machine::PortOut(uint16_t port, uint8_t value) {
  State& s = *state_;
  BusCycle();
  uint16_t offset = 0;
  Device* device = Route(s, port, offset);
  if (!device) return;
  device->Write(offset, value);
  InstructionBoundary();
}

Handler Machine::GetVector(uint8_t vector) const { return state_->vectors[vector]; }
void Machine::SetVector(uint8_t vector, Handler handler) { state_->vectors[vector] = handler; }
bool Machine::interrupt_flag() const { return state_->interrupt_flag; }
void Machine::set_interrupt_flag(bool enabled) { state_->interrupt_flag = enabled; }

void Machine::NoteArenaWrite(uint32_t linear, uint32_t count) {
  const uint32_t end = linear + count;
  if ((linear < kTextLinear + kTextBytes && end > kTextLinear) ||
      (linear < kCursorLinear + 2 && end > kCursorLinear)) {
    ++state_->text_generation;
  }
}

void Machine::SetFrontEnd(FrontEnd* front_end) { state_->front_end = front_end; }
void Machine::RequestClose() {
  state_->close_requested = true;
  state_->clock.next_look = 0;  // seen at the very next boundary
}

DisplayFrame Machine::CurrentFrame() {
  State& s = *state_;
  DisplayFrame frame;
  frame.dac = s.vga.dac();
  // Either generation changing changes the frame's; both stay far below
  // 2^32 in any run.
  frame.generation = (s.vga.generation() << 32) ^ s.text_generation;
  if (!s.vga.display_enabled()) return frame;
  if (s.vga.mode() == 0x13) {
    frame.kind = DisplayFrame::Kind::kGraphics;
    // A 16-bit start address in 4-byte units reaches 256 KiB at most, so
    // the picture always lies inside the 1 MiB of video memory.
    static_assert(0xFFFFu * 4 + kFrameBytes <= Vga::kMemorySize);
    frame.pixels = s.vga.memory() + s.vga.StartByte();
  } else if (s.vga.mode() == 0x03) {
    frame.kind = DisplayFrame::Kind::kText;
    frame.text = s.memory.data() + kTextLinear;
    frame.cursor_column = s.memory.At(kBiosDataSeg, kBdaCursor);
    frame.cursor_row = s.memory.At(kBiosDataSeg, kBdaCursor + 1);
  }
  return frame;
}

const MachineConfig& Machine::config() const { return state_->config; }
Memory& Machine::memory() { return state_->memory; }
Heap& Machine::heap() { return state_->heap; }
Pic& Machine::pic() { return state_->pic; }
Pit& Machine::pit() { return state_->pit; }
Vga& Machine::vga() { return state_->vga; }
KeyboardController& Machine::keyboard() { return state_->keyboard; }
GamePort& Machine::game_port() { return state_->game_port; }
Dma& Machine::dma() { return state_->dma; }
SoundBlaster* Machine::sound_blaster() { return state_->sound_blaster.get(); }
MouseDriver& Machine::mouse() { return state_->mouse; }
Bios& Machine::bios() { return state_->bios; }
Dos& Machine::dos() { return state_->dos; }

}  // namespace pc
