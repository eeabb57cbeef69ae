// The frame-set loader on arbitrary entry bytes, then every code drawn at
// positions around and across the screen edges on both pages.
#include "fuzz/fuzz_bank.h"
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"
#include "pc/pc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::RunOnEntry("ZUNKO1.JFT", data, size, [] {
    InitBankNames();
    VideoStart();
    pc::Release(HeapMark);
    StartVideo();
    LoadFrameSet("zunko1.jft");
    std::string all(256, ' ');
    for (int c = 0; c < 256; ++c) all[c] = static_cast<char>(c);
    constexpr int16_t kPlaces[][2] = {{0, 0}, {-7, -3}, {310, 195}, {-32000, 100}, {32000, 30000}};
    for (const auto& place : kPlaces) DrawText(place[0], place[1], all);
  });
  return 0;
}
