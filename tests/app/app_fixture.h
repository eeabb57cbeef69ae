// A fresh machine in a temporary game folder, with the app layer's globals
// back at zero as they were at program start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/config.h"
#include "pc/machine.h"
#include "tests/support/machine_test.h"

class AppTest : public test::MachineTest {
 protected:
  AppTest() {
    std::memset(&ConfigRecord, 0, sizeof ConfigRecord);
    std::memset(ScoreTable, 0, sizeof ScoreTable);
  }
};
