// The bank layer on arbitrary bank files: lookup, staging and the stream
// must stay inside the machine whatever the headers and packed data say.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "bank/bank.h"
#include "bank/bank_internal.h"
#include "fuzz/fuzz_bank.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace {

std::string FirstName;


// What the loaders do: read a little, jump to a palette at the end, step
// back over a record, then read to the end.
void OpenAndRead(const std::string& name) {
  BankOpen(name);
  const pc::FarPtr buf = pc::GetMem(1024);
  BankRead(buf, 100);
  // 32-bit arithmetic wraps, as the loaders' does.
  BankSeek(static_cast<int32_t>(static_cast<uint32_t>(EntrySize) - 768u));
  BankRead(buf, 768);
  BankSkip(-4);
  BankRead(buf, 4);
  BankSeek(0);
  for (int i = 0; i < 4096 && !EndOfEntry; ++i) BankRead(buf, 1024);
  BankClose();
  BankClose();
}

// The name in the first header, so that inputs reach the staging; then one
// the bank is unlikely to hold, so that the walk runs to the end. A name
// not found ends the run.
void Program() {
  InitBankNames();
  OpenAndRead(FirstName);
  OpenAndRead("CONTDIG.ICO");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteBank(data, size);
  FirstName.clear();
  if (size > 6) {
    const std::size_t length = std::min<std::size_t>({std::size_t{data[5]}, 12, size - 6});
    FirstName.assign(reinterpret_cast<const char*>(data + 6), length);
  }
  ResetBankGlobals();
  pc::MachineConfig config;
  config.directory = fuzz::FolderName;
  config.program_path = "C:\\GAME\\CONT.EXE";
  config.sound_card = false;
  config.mouse = false;
  pc::Machine machine(config);
  machine.Run(Program);
  return 0;
}
