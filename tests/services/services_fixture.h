// A fresh machine in a temporary game folder, with the shared services' globals
// back at zero as they were at program start.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "services/services.h"
#include "services/services_internal.h"
#include "pc/machine.h"
#include "tests/support/machine_test.h"

class ServicesTest : public test::MachineTest {
 protected:
  ServicesTest() { ResetServicesGlobals(); }
};
