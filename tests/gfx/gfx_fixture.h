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

#include "app/config.h"
#include "bank/bank.h"
#include "gfx/frames.h"
#include "gfx/icons.h"
#include "gfx/mouse.h"
#include "gfx/palette.h"
#include "gfx/video.h"
#include "music/player_state.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/pc.h"
#include "pc/vga.h"
#include "tools/lib/bank_file.h"
#include "tests/support/layer_reset.h"

inline std::function<void()>* RunningBody = nullptr;
inline void RunBody() { (*RunningBody)(); }

inline void ResetGfxLayer() {
  test::ResetBankLayer();
  std::memset(&ConfigRecord, 0, sizeof ConfigRecord);
  std::memset(FrameSegments, 0, sizeof FrameSegments);
  for (pc::FarPtr& slot : IconTable) slot = {};
  PicturePalette = {};
  WorkPalette = {};
  FadePalette = {};
  MasterVolume = 0;
  MousePresent = false;
  MouseX = MouseY = 0;
  SelectVideoBank = nullptr;
  ShowVideoPage = nullptr;
  HeapMark = {};
}

class GfxTest : public ::testing::Test {
 protected:
  GfxTest() {
    ResetGfxLayer();
    config_.args = {"-RUN"};
    char name[] = "/tmp/gfx_test_XXXXXX";
    dir_ = mkdtemp(name);
  }
  ~GfxTest() override {
    machine_.reset();
    std::filesystem::remove_all(dir_);
  }

  // The machine, built on first use with `-RUN` unless the test set other
  // arguments or a smaller heap first.
  pc::Machine& machine() {
    if (!machine_) {
      config_.directory = dir_;
      machine_ = std::make_unique<pc::Machine>(config_);
    }
    return *machine_;
  }
  pc::Vga& vga() { return machine().vga(); }

  int Run(std::function<void()> body) {
    pc::Machine& m = machine();
    RunningBody = &body;
    const int code = m.Run(RunBody);
    RunningBody = nullptr;
    return code;
  }

  void WriteBank(const std::vector<tools::BankEntry>& entries) {
    tools::PackBank(dir_ / "zunko.-0", entries);
  }

  // Row `row` of the colour text screen, characters only, blanks trimmed.
  std::string TextRow(int row) {
    std::string text;
    for (int col = 0; col < 80; ++col) {
      text += static_cast<char>(machine().memory().At(pc::kTextSeg, static_cast<uint16_t>(row * 160 + col * 2)));
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  // Byte `offset` of page `page` in video memory.
  uint8_t PagePixel(int page, uint32_t offset) { return vga().memory()[page * 65536 + offset]; }

  pc::MachineConfig config_;
  std::filesystem::path dir_;
  std::unique_ptr<pc::Machine> machine_;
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
