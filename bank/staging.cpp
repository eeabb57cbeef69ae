// Unpacking an entry into the staging file. The library's explode pulls the
// packed data through ReadPackedChunk and pushes the unpacked bytes through
// WriteUnpackedChunk; every entry goes through the file, whatever its size.
#include <algorithm>

#include "bank/bank.h"
#include "bank/bank_internal.h"
#include "formats/pklib.h"
#include "pc/pc.h"

namespace {

// The block the original took for the decoder, size and all: a heap that
// cannot supply it ends with run-time error 203 at this step, and the
// blocks taken after a staging land where they did, only if it is exactly
// this big. The library needs far less (its state is in DecoderState).
constexpr uint16_t kDecoderWorkAreaSize = 35256;

// The heap block is taken and given back around every staging, so the
// loaders that read the entry afterwards have that memory again. Its arena
// bytes carry the chunks between DOS and the decoder. The decoder's own
// state lives in host memory: the library keeps host pointers in it, which
// have no place in 16-bit arena memory. It needs 12,648 bytes on amd64, far
// less than the block.
alignas(16) char DecoderState[kExplodeWorkSize];

uint16_t StagingHandle;
// Set by the first write that does not go through whole (a full disk, a
// file-size limit): nothing more is written and the decoder is starved.
bool WriteFailed;

// The decoder's output collects in the work area behind the input chunk and
// goes to the file in few large writes rather than one per 4 KiB chunk; the
// file ends up the same.
constexpr uint16_t kGatherStart = 2048;
constexpr uint16_t kGatherSize = kDecoderWorkAreaSize - kGatherStart;
uint16_t Gathered;

void FlushGathered() {
  if (Gathered == 0) return;
  uint16_t done = 0;
  if (pc::DosWrite(StagingHandle, {DecoderWorkArea.seg, static_cast<uint16_t>(DecoderWorkArea.ofs + kGatherStart)},
                   Gathered, done) != 0 ||
      done != Gathered) {
    WriteFailed = true;
  }
  Gathered = 0;
}

// The library calls these from its C frames, which nothing may unwind
// through. Nothing in them can end the program: a DOS call and an arena
// copy move no machine time and are no instruction boundary, so no
// interrupt handler, close request or run-time error comes in while the
// decoder runs.
unsigned int ReadPackedChunk(char* Buf, unsigned int* Size, void*);
void WriteUnpackedChunk(char* Buf, unsigned int* Size, void*);

}  // namespace

pc::FarPtr DecoderWorkArea;
int32_t PackedRead;
bool StagingCreated;

// DecoderState is no state between calls: explode sets it up every time.
void ResetStagingGlobals() {
  StagingHandle = 0;
  Gathered = 0;
  WriteFailed = false;
  DecoderWorkArea = {};
  PackedRead = 0;
  StagingCreated = false;
}

bool StageEntry() {
  DecoderWorkArea = pc::GetMem(kDecoderWorkAreaSize);
  Staged = true;
  StagingCreated = pc::DosCreate(StagingFileName(), StagingHandle) == 0;
  PackedRead = 0;
  Gathered = 0;
  WriteFailed = !StagingCreated;
  explode(ReadPackedChunk, WriteUnpackedChunk, DecoderState, nullptr);
  if (StagingCreated) {
    if (!WriteFailed) FlushGathered();
    pc::DosClose(StagingHandle);
    // A part of an entry must not stay behind to pass for it.
    if (WriteFailed) pc::DosDelete(StagingFileName());
  }
  pc::FreeMem(DecoderWorkArea, kDecoderWorkAreaSize);
  return !WriteFailed;
}

namespace {

// Always whole chunks from the bank: the last one of an entry takes bytes
// of whatever follows, which the decoder never uses once it has seen the
// end-of-stream code.
unsigned int ReadPackedChunk(char* Buf, unsigned int* Size, void*) {
  if (WriteFailed || PackedRead >= PackedSize) return 0;
  const auto want = static_cast<uint16_t>(std::min<unsigned int>(*Size, kGatherStart));
  uint16_t n = 0;
  if (pc::DosRead(BankStreamHandle, DecoderWorkArea, want, n) != 0) n = 0;
  pc::CopyFromArena(DecoderWorkArea, Buf, n);
  PackedRead += n;
  return n;
}

void WriteUnpackedChunk(char* Buf, unsigned int* Size, void*) {
  if (WriteFailed) return;
  unsigned int left = *Size;
  while (left > 0) {
    if (Gathered == kGatherSize) FlushGathered();
    if (WriteFailed) return;
    const auto piece = static_cast<uint16_t>(std::min<unsigned int>(left, kGatherSize - Gathered));
    pc::CopyToArena(Buf, {DecoderWorkArea.seg, static_cast<uint16_t>(DecoderWorkArea.ofs + kGatherStart + Gathered)},
                    piece);
    Gathered = static_cast<uint16_t>(Gathered + piece);
    Buf += piece;
    left -= piece;
  }
}

}  // namespace
