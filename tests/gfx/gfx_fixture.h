// A fresh machine in a temporary game folder for each test, with the
// graphics layer's globals back at zero as they were at program start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/services.h"
#include "bank/bank.h"
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"
#include "music/music.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/vga.h"
#include "tests/support/machine_test.h"
#include "tools/lib/bank_file.h"


// The graphics layer and the layers below it that hold globals.
inline void ResetGfxLayer() {
  ResetServicesGlobals();
  ResetBankGlobals();
  ResetMusicGlobals();
  ResetGfxGlobals();
}
class GfxTest : public test::MachineTest {
 protected:
  // The machine runs with `-RUN` unless the test sets other arguments or a
  // smaller heap first.
  GfxTest() {
    ResetGfxLayer();
    config_.args = {"-RUN"};
  }
  pc::Vga& vga() { return machine().vga(); }

  void WriteBank(const std::vector<tools::BankEntry>& entries) {
    tools::PackBank(dir_ / "zunko.-0", entries);
  }

  // Byte `offset` of page `page` in video memory.
  uint8_t PagePixel(int page, uint32_t offset) { return vga().memory()[page * 65536 + offset]; }
};

// From inside a program: the start-up steps the graphics layer needs, then
// the continue screen's first steps, up to a page 0 in mode 13h.
inline void StartGraphics() {
  InitBankNames();
  VideoStart();
  pc::Release(HeapMark);
  StartVideo();
}

// An ImageRecord's bytes: width, height, pixels.
inline std::vector<uint8_t> ImageBytes(uint16_t width, uint16_t height,
                                       const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                              static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// An image whose every pixel differs from its neighbours: 1 + (i + 3j) mod 250.
inline std::vector<uint8_t> PatternImage(uint16_t width, uint16_t height) {
  std::vector<uint8_t> pixels(size_t{width} * height);
  for (size_t j = 0; j < height; ++j) {
    for (size_t i = 0; i < width; ++i) pixels[j * width + i] = static_cast<uint8_t>(1 + (i + 3 * j) % 250);
  }
  return ImageBytes(width, height, pixels);
}
