// PCX background pictures: palette first, then the run-length rows decoded
// straight into page 0.
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"

#include <algorithm>
#include <cstring>

#include "bank/bank.h"
#include "formats/pcx.h"
#include "pc/pc.h"

static constexpr uint16_t kPcxBufferSize = 2048;

// The read buffer of one LoadPcx call. BankRead fills arena memory, so the
// buffer's arena side is a local of the load on the program's stack (Block),
// and the bytes are copied into Bytes to be decoded; the heap is not
// touched.
struct PcxReader {
  pc::FarPtr Block;
  uint8_t Bytes[kPcxBufferSize];
  uint16_t Used;
  uint16_t Filled;
};

// The next byte of pixel data, refilling the buffer 2,048 bytes at a time.
// False once the entry has no more bytes: a picture cut short stops there
// and its missing pixels stay 0, rather than repeating stale buffer bytes.
static bool PcxNextByte(PcxReader& Reader, uint8_t& Byte) {
  if (Reader.Used >= Reader.Filled) {
    Reader.Filled = BankRead(Reader.Block, kPcxBufferSize);
    pc::CopyFromArena(Reader.Block, Reader.Bytes, Reader.Filled);
    Reader.Used = 0;
    if (Reader.Filled == 0) return false;
  }
  Byte = Reader.Bytes[Reader.Used++];
  return true;
}

// Offsets into the window are 16-bit: a run that passes its end goes on at
// the window's start, as the 16-bit address did.
static void PcxFill(uint16_t Offset, uint8_t Count, uint8_t Value) {
  const uint16_t first = static_cast<uint16_t>(std::min<uint32_t>(Count, 0x10000u - Offset));
  FillBytes(pc::VideoWindow() + Offset, first, Value);
  FillBytes(pc::VideoWindow(), static_cast<uint16_t>(Count - first), Value);
}

static uint16_t PcxReadWord(PcxReader& Reader, uint16_t Index) {
  return static_cast<uint16_t>(Reader.Bytes[Index] | (Reader.Bytes[Index + 1] << 8));
}

// Reads up to Count bytes of the entry into the start of the buffer; bytes
// the entry does not have read as 0.
static void PcxReadDirect(PcxReader& Reader, uint16_t Count) {
  const uint16_t got = BankRead(Reader.Block, Count);
  std::memset(Reader.Bytes, 0, Count);
  pc::CopyFromArena(Reader.Block, Reader.Bytes, got);
}

void LoadPcx(const std::string& Name) {
  SelectVideoBank(0);
  FillBytes(pc::VideoWindow(), kScreenBytes, 0);
  ShowVideoPage(0);
  BankOpen(Name);
  // The read buffer is a local of the load, never a heap block.
  const pc::LocalBuffer block(kPcxBufferSize);
  PcxReader reader;
  reader.Block = block.ptr();

  // 32-bit arithmetic that wraps, whatever size the entry's header claims.
  BankSeek(static_cast<int32_t>(static_cast<uint32_t>(EntrySize) - format::kPcxPaletteBytes));
  PcxReadDirect(reader, format::kPcxPaletteBytes);
  for (int i = 0; i < format::kPcxPaletteBytes; ++i) {
    PicturePalette[i] = static_cast<uint8_t>(reader.Bytes[i] >> 2);
  }
  WorkPalette = PicturePalette;
  FadePalette = PicturePalette;
  ApplyPalette();

  // The size from the resolution fields, as the original took it (see
  // formats/pcx.h); the window is never read.
  BankSeek(format::kPcxWidthAt);
  PcxReadDirect(reader, 4);
  const uint16_t width = PcxReadWord(reader, 0);
  const uint16_t height = PcxReadWord(reader, format::kPcxHeightAt - format::kPcxWidthAt);
  BankSeek(format::kPcxHeaderSize);
  reader.Used = 0;
  reader.Filled = 0;

  bool more = true;
  for (uint16_t y = 0; more && y < height; ++y) {
    uint16_t x = 0;
    while (x < width) {
      uint8_t b;
      if (!(more = PcxNextByte(reader, b))) break;
      const uint16_t offset = static_cast<uint16_t>(y * 320 + x);
      if ((b & format::kPcxRunMark) == format::kPcxRunMark) {
        const uint8_t n = b & format::kPcxRunCount;
        uint8_t v;
        if (!(more = PcxNextByte(reader, v))) break;
        PcxFill(offset, n, v);
        x = static_cast<uint16_t>(x + n);
      } else {
        pc::VideoWindow()[offset] = b;
        x = static_cast<uint16_t>(x + 1);
      }
    }
  }

  BankClose();
}
