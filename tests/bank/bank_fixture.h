// A fresh machine in a temporary game folder for each test, with the bank
// layer's globals back at zero as they were at program start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/services.h"
#include "bank/bank.h"
#include "bank/bank_internal.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "tests/support/machine_test.h"
#include "tools/lib/bank_file.h"
#include "tools/lib/whole_file.h"


// Bytes that pack poorly and show any misplaced byte: a small LCG.
inline std::vector<uint8_t> NoiseBytes(std::size_t size, uint32_t seed) {
  std::vector<uint8_t> out(size);
  for (uint8_t& b : out) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return out;
}

// Text-like bytes that pack well, with repeats longer than the windows.
inline std::vector<uint8_t> TextBytes(std::size_t size) {
  const std::string words = "the quick brown fox jumps over the lazy dog 0123456789\r\n";
  std::vector<uint8_t> out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(words[(i * 7 + i / 97) % words.size()]);
  return out;
}

class BankTest : public test::MachineTest {
 protected:
  BankTest() {
    ResetServicesGlobals();
    ResetBankGlobals();
    config_.program_path = "C:\\GAME\\CONT.EXE";
  }

  void WriteBank(const std::vector<tools::BankEntry>& entries, const tools::PackOptions& options = {}) {
    tools::PackBank(dir_ / "zunko.-0", entries, options);
  }
  void WriteRawBank(const std::vector<uint8_t>& bytes) {
    tools::WriteFileAtomic(dir_ / "zunko.-0", bytes);
  }

  // Runs InitBankNames and BankOpen(name) and expects the bank's abort
  // with `message`.
  void ExpectAbort(const std::string& name, const std::string& message) {
    Run(test::Aborts(255, message), [&] {
      InitBankNames();
      BankOpen(name);
    });
  }

  // On a new machine: BankOpen(name) finds the entry and it reads back as
  // `bytes`. Beside a not-found case it shows the walk went on past what
  // it turned down.
  void ExpectFound(const std::string& name, const std::vector<uint8_t>& bytes);
};

// From inside a program: reads the open entry in chunks of `chunk` bytes
// through a heap buffer until a read sets EndOfEntry.
inline std::vector<uint8_t> ReadWholeEntry(uint16_t chunk = 1000) {
  const pc::FarPtr buf = pc::GetMem(chunk);
  std::vector<uint8_t> out;
  do {
    const uint16_t n = BankRead(buf, chunk);
    const std::size_t at = out.size();
    out.resize(at + n);
    pc::CopyFromArena(buf, out.data() + at, n);
    if (n == 0 && !EndOfEntry) {
      ADD_FAILURE() << "a read of nothing left EndOfEntry clear";
      break;
    }
  } while (!EndOfEntry);
  pc::FreeMem(buf, chunk);
  return out;
}

inline void BankTest::ExpectFound(const std::string& name, const std::vector<uint8_t>& bytes) {
  NewMachine();
  std::vector<uint8_t> got;
  Run(test::Returns(), [&] {
    InitBankNames();
    BankOpen(name);
    got = ReadWholeEntry();
  });
  EXPECT_EQ(got, bytes) << name;
}
