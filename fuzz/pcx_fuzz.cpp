// The PCX loader on arbitrary entry bytes, on a two-page card in grey mode
// so that the bank hooks and the palette read-back run too. The input's
// first four bytes are the entry size its header claims (the loader seeks
// the palette from it), little-endian; the rest is the entry.
#include "fuzz/fuzz_bank.h"
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"
#include "pc/pc.h"
#include "pc/vga.h"

namespace {
// A whole millisecond before the first retrace: far more than the few port
// accesses the load makes before its palette upload.
const uint16_t kMsBeforeFirstRetrace =
    static_cast<uint16_t>(pc::Vga::RetraceStart(1) / pc::kMillisecond - 1);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t claimed = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                           uint32_t{data[3]} << 24;
  fuzz::RunOnEntry("CONT3.PCX", data + 4, size - 4, [] {
    ConfigRecord.VideoCard = 1;
    ConfigRecord.GreyPalette = 1;
    InitBankNames();
    VideoStart();
    pc::Release(HeapMark);
    StartVideo();
    // The palette upload starts at a retrace, and a fresh machine's first
    // is 14 ms away: the wait would poll the status port 14,000 times per
    // input. The load starts shortly before it instead; what the loader
    // does is the same at any moment.
    pc::Delay(kMsBeforeFirstRetrace);
    LoadPcx("cont3.pcx");
  }, claimed);
  return 0;
}
