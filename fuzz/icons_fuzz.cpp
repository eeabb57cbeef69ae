// The icon-set loader on arbitrary entry bytes, then every slot drawn at
// positions around and across the screen edges.
#include "fuzz/fuzz_bank.h"
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"
#include "pc/pc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunOnEntry("CONTDIG.ICO", data, size, [] {
    InitBankNames();
    VideoStart();
    pc::Release(HeapMark);
    StartVideo();
    IconStart();
    LoadIconSet("contdig.ico");
    constexpr int16_t kPlaces[][2] = {{140, 50}, {-5, -5}, {319, 199}, {-32768, -32768}, {300, 190}};
    for (const pc::FarPtr image : IconTable) {
      for (const auto& place : kPlaces) DrawImage(image, pc::VideoWindow(), place[0], place[1]);
    }
  });
  return 0;
}
