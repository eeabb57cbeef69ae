// For the graphics loaders' fuzz targets: the input bytes become one
// imploded entry of a bank in a fresh temporary game folder, and the loader
// runs on a fresh machine there, so the whole road from the bank to the
// screen is exercised on every input.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/config.h"
#include "bank/bank.h"
#include "bank/pklib.h"
#include "gfx/video.h"
#include "music/player_state.h"
#include "pc/machine.h"

namespace fuzz {

struct PackState {
  const uint8_t* in;
  size_t in_left;
  std::vector<uint8_t> out;
};

inline unsigned int PackRead(char* buf, unsigned int* size, void* param) {
  auto* s = static_cast<PackState*>(param);
  const size_t n = std::min<size_t>(*size, s->in_left);
  std::memcpy(buf, s->in, n);
  s->in += n;
  s->in_left -= n;
  return static_cast<unsigned int>(n);
}

inline void PackWrite(char* buf, unsigned int* size, void* param) {
  auto* s = static_cast<PackState*>(param);
  s->out.insert(s->out.end(), buf, buf + *size);
}

// A bank holding `data` imploded under `name` (upper case, at most 12),
// its header claiming `unpacked_size`.
inline std::vector<uint8_t> OneEntryBank(const std::string& name, const uint8_t* data, size_t size,
                                         uint32_t unpacked_size) {
  PackState state{data, size, {}};
  std::vector<char> work(kImplodeWorkSize);
  unsigned int type = kPkBinary, dsize = 4096;
  implode(PackRead, PackWrite, work.data(), &state, &type, &dsize);
  std::vector<uint8_t> bank(26, 0);
  bank[5] = static_cast<uint8_t>(name.size());
  std::memcpy(&bank[6], name.data(), name.size());
  const auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bank[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(18, static_cast<uint32_t>(state.out.size()));
  put32(22, unpacked_size);
  bank.insert(bank.end(), state.out.begin(), state.out.end());
  return bank;
}

// Writes the bank into a new temporary folder, runs `program` there on a
// fresh machine started with -RUN with every layer's globals at zero, and
// removes the folder.
inline void RunOnEntry(const std::string& name, const uint8_t* data, size_t size, pc::Proc program,
                       uint32_t unpacked_size) {
  char folder[] = "/tmp/gfx_fuzz_XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  const std::filesystem::path dir = folder;
  {
    const std::vector<uint8_t> bank = OneEntryBank(name, data, size, unpacked_size);
    std::ofstream out(dir / "zunko.-0", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bank.data()), static_cast<std::streamsize>(bank.size()));
  }
  {
    pc::MachineConfig config;
    config.directory = dir;
    config.args = {"-RUN"};
    pc::Machine machine(config);
    ResetServicesGlobals();
    ResetBankGlobals();
    ResetMusicGlobals();
    ResetGfxGlobals();
    machine.Run(program);
  }
  std::filesystem::remove_all(dir);
}

inline void RunOnEntry(const std::string& name, const uint8_t* data, size_t size, pc::Proc program) {
  RunOnEntry(name, data, size, program, static_cast<uint32_t>(size));
}

}  // namespace fuzz
