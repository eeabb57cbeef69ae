// A fresh machine in a temporary game folder, with the app layer's globals
// back at zero as they were at program start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/config.h"
#include "pc/machine.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    std::memset(&ConfigRecord, 0, sizeof ConfigRecord);
    std::memset(ScoreTable, 0, sizeof ScoreTable);
  }

  pc::Machine& machine() {
    if (!machine_) {
      config_.directory = dir_.path();
      machine_ = std::make_unique<pc::Machine>(config_);
    }
    return *machine_;
  }
  int Run(std::function<void()> body) { return test::RunProgram(machine(), std::move(body)); }

  test::TempDir dir_;
  pc::MachineConfig config_;

 private:
  std::unique_ptr<pc::Machine> machine_;
};
