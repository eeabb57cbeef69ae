// The fixture most layer tests share: a fresh machine in a temporary game
// folder, built on first use from config_ (which a test may change before),
// with a way to run program code on it and to read the text screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "pc/machine.h"
#include "pc/bios_data.h"
#include "pc/memory.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace test {

class MachineTest : public ::testing::Test {
 protected:
  pc::Machine& machine() {
    if (!machine_) {
      config_.directory = dir_;
      machine_ = std::make_unique<pc::Machine>(config_);
    }
    return *machine_;
  }
  // The next machine() is a fresh one.
  void NewMachine() { machine_.reset(); }
  // Runs program code on machine() and fails the test unless the run ends
  // as `ending` says (run_program.h).
  bool Run(const Ending& ending, std::function<void()> body) {
    return RunProgram(machine(), ending, std::move(body));
  }

  // Row `row` of the colour text screen, characters only, trailing blanks cut.
  std::string TextRow(int row) {
    std::string text;
    for (int col = 0; col < 80; ++col)
      text += static_cast<char>(machine().memory().At(pc::kTextSeg, static_cast<uint16_t>(row * 160 + col * 2)));
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  TempDir temp_;
  const std::filesystem::path dir_ = temp_.path();
  pc::MachineConfig config_;

 private:
  std::unique_ptr<pc::Machine> machine_;  // goes before the folder does
};

}  // namespace test
