// The PCX loader on arbitrary entry bytes, on a two-page card in grey mode
// so that the bank hooks and the palette read-back run too.
#include "fuzz/gfx_fuzz_bank.h"
#include "gfx/palette.h"
#include "gfx/pcx.h"
#include "gfx/video.h"
#include "pc/pc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunOnEntry("CONT3.PCX", data, size, [] {
    ConfigRecord.VideoCard = 1;
    ConfigRecord.GreyPalette = 1;
    InitBankNames();
    VideoStart();
    pc::Release(HeapMark);
    StartVideo();
    LoadPcx("cont3.pcx");
  });
  return 0;
}
