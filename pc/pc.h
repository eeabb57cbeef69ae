// What the program sees of the PC: memory by segment and offset, the heap,
// the run-time (exit chain, Halt, command line), ports, interrupt vectors,
// the interrupt flag, BIOS/DOS/mouse services and Delay. Every call reaches
// the current Machine (machine.h); a call into here is an instruction
// boundary, at which pending hardware interrupts are delivered.
#pragma once

#include <cstdint>
#include <string>

#include "pc/types.h"

namespace pc {

// ---- Memory -------------------------------------------------------------
// Byte and word access into the 1 MiB + 64 KiB arena. Every segment:offset
// lands inside the arena; offsets wrap at 64 KiB within their segment as on
// the 8086 when a run crosses the end of the segment.
namespace detail {
// The current machine's arena, set by the Machine that is current: the
// peeks below run per sample in the mixer and per record in the loaders.
extern const uint8_t* arena;
}  // namespace detail
inline uint8_t PeekB(uint16_t seg, uint16_t ofs) { return detail::arena[uint32_t{seg} * 16u + ofs]; }
void PokeB(uint16_t seg, uint16_t ofs, uint8_t value);
uint16_t PeekW(uint16_t seg, uint16_t ofs);  // little-endian
void PokeW(uint16_t seg, uint16_t ofs, uint16_t value);
// The 64 KiB that seg:0000 to seg:FFFF reach, for reading in a tight loop:
// the arena runs 64 KiB past 1 MiB, so any 16-bit offset from it stays
// inside.
inline const uint8_t* SegmentBytes(uint16_t seg) { return &detail::arena[uint32_t{seg} * 16u]; }
inline uint8_t PeekB(FarPtr p) { return PeekB(p.seg, p.ofs); }
inline void PokeB(FarPtr p, uint8_t v) { PokeB(p.seg, p.ofs, v); }
// Block moves and fills (Pascal's Move and FillChar), offsets wrapping per
// segment; overlapping moves behave like memmove.
void MoveBytes(FarPtr src, FarPtr dst, uint16_t count);
void FillMem(FarPtr dst, uint16_t count, uint8_t value);
// Host copies into and out of the arena (for the program's own records and
// buffers that it keeps as C++ data).
void CopyFromArena(FarPtr src, void* dst, uint16_t count);
void CopyToArena(const void* src, FarPtr dst, uint16_t count);

// A buffer the program holds as a local of one procedure (DOS reads into
// and writes from it): taken in the stack segment when made and given back
// when it goes out of scope, so it is never a heap block and takes no heap
// memory. Locals beyond the stack's 16 KiB are run-time error 202 (stack
// overflow).
class LocalBuffer {
 public:
  explicit LocalBuffer(uint16_t size);
  ~LocalBuffer();
  LocalBuffer(const LocalBuffer&) = delete;
  LocalBuffer& operator=(const LocalBuffer&) = delete;
  FarPtr ptr() const { return ptr_; }

 private:
  FarPtr ptr_;
  uint16_t taken_;
};

// The 64 KiB window at A000h: the VGA's memory of the current write bank,
// not arena memory. Any 16-bit offset is inside it.
uint8_t* VideoWindow();

// ---- Heap (the Pascal run-time heap) --------------------------------------
// Blocks come in 8-byte granules as normalized pointers (offset 0 or 8).
// A request that cannot be met is run-time error 203; freeing a block the
// heap did not hand out is run-time error 204. GetMem(0) gives a pointer to
// no storage (Pascal's nil is not returned).
FarPtr GetMem(uint16_t size);
void FreeMem(FarPtr block, uint16_t size);
uint32_t MaxAvail();  // largest single free block, in bytes
uint32_t MemAvail();  // all free memory, in bytes
void Mark(FarPtr& position);
void Release(FarPtr position);  // also drops the free list above the mark

// ---- Run-time -------------------------------------------------------------
// The exit chain: one procedure variable. A layer that starts saves it,
// installs its own, and its exit procedure puts the saved one back.
extern Proc ExitProc;
// The pending exit code while the exit chain runs.
extern uint8_t ExitCode;
// Ends the program from anywhere (main flow, interrupt handler, exit
// procedure); runs the exit chain. A Halt inside the chain replaces the code.
[[noreturn]] void Halt(uint8_t code);
// Halt with a run-time error; its report goes to standard error after the
// chain unless a Halt in the chain replaced it (203: out of memory).
[[noreturn]] void RunError(uint8_t code);
// ExitProc, ExitCode and TextAttr as at program start; every new Machine
// calls it.
void ResetRunTimeGlobals();
uint16_t ParamCount();
std::string ParamStr(uint16_t index);  // 0: the program path

// ---- Ports, vectors, interrupt flag ------------------------------------------
uint8_t InPort(uint16_t port);                  // 1 us each
void OutPort(uint16_t port, uint8_t value);     // 1 us each
void OutPortW(uint16_t port, uint16_t value);   // low byte to port, high to port+1
// The interrupt controller's command port and the end-of-interrupt command
// that every hardware interrupt handler sends there.
inline constexpr uint16_t kPicCommandPort = 0x20;
inline constexpr uint8_t kPicEndOfInterrupt = 0x20;
Handler GetIntVec(uint8_t vector);
void SetIntVec(uint8_t vector, Handler handler);
void DisableInterrupts();
void EnableInterrupts();
bool InterruptsEnabled();

// ---- BIOS, mouse driver, console -------------------------------------------
void Int10(Registers& r);  // video services
void Int16(Registers& r);  // keyboard services (00h wait for key, 01h peek)
void Int33(Registers& r);  // mouse driver; function 0 gives AX=0 when absent
// Busy wait of `ms` milliseconds (advances machine time; interrupts run).
void Delay(uint16_t ms);
// The console of the run-time: text at the BIOS cursor in TextAttr, with
// CR/LF handling and scrolling, on the colour text screen at B800:0000.
extern uint8_t TextAttr;
void ConsoleStart();  // opens the console and calibrates the Delay loop
void Write(const std::string& text);
void WriteLn(const std::string& text = "");

// ---- DOS files --------------------------------------------------------------
// DOS names in the current directory, matched without regard to case. Each
// call returns 0 or a DOS error number: 2 not found, 3 path not found (a name
// with a path separator), 4 no handle free, 5 access denied, 6 bad handle.
inline constexpr uint16_t kDosFileNotFound = 2;
inline constexpr uint16_t kDosPathNotFound = 3;
inline constexpr uint16_t kDosNoHandle = 4;
inline constexpr uint16_t kDosAccessDenied = 5;
inline constexpr uint16_t kDosBadHandle = 6;
enum class SeekFrom : uint8_t { kStart = 0, kCurrent = 1, kEnd = 2 };
uint16_t DosOpen(const std::string& name, uint8_t access_mode, uint16_t& handle);
uint16_t DosCreate(const std::string& name, uint16_t& handle);
uint16_t DosRead(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t& done);
uint16_t DosWrite(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t& done);
uint16_t DosSeek(uint16_t handle, SeekFrom from, int32_t offset, uint32_t& position);
// Commits a file (int 21h AH=68h): its data is on the disk when the call
// returns, so a rename after it cannot leave an empty file behind a power
// loss.
uint16_t DosCommit(uint16_t handle);
uint16_t DosClose(uint16_t handle);
uint16_t DosDelete(const std::string& name);
// Sets a file's attributes (int 21h AX=4301h). Only the read-only bit has
// a meaning here: it is the owner's write bit. A name that is not a plain
// file (a folder, a FIFO, a link) is refused with 5, and a link is never
// followed.
inline constexpr uint8_t kDosReadOnly = 0x01;
uint16_t DosSetAttributes(const std::string& name, uint8_t attributes);
// Unlike DOS, a rename onto an existing regular file replaces it in one
// step (the atomic save needs that); DOS's own programs never rely on the
// refusal.
uint16_t DosRename(const std::string& from, const std::string& to);

}  // namespace pc
