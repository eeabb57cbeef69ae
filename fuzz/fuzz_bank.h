// For the fuzz targets: one game folder for the whole process, emptied
// before each input, and the input bytes as one imploded entry of a bank
// there, so that every input takes the whole road from the bank file
// through the staging file to the loader, on a fresh machine.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bank/bank.h"
#include "formats/pklib.h"
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"
#include "music/music.h"
#include "music/music_internal.h"
#include "pc/machine.h"
#include "services/services.h"
#include "services/services_internal.h"

namespace fuzz {

// Made on first use under $TMPDIR (else /tmp) and removed at exit. The
// name lives in a plain array so that it outlives every destructor run at
// exit.
inline char FolderName[4096];

inline void EmptyFolder() {
  DIR* dir = opendir(FolderName);
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    const std::string path = std::string(FolderName) + "/" + entry->d_name;
    unlink(path.c_str());
  }
  closedir(dir);
}

// The game folder, empty.
inline const char* EmptyGameFolder() {
  static const bool made = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(FolderName, sizeof FolderName, "%s/cont_fuzz_XXXXXX", tmp && *tmp ? tmp : "/tmp");
    if (mkdtemp(FolderName) == nullptr) abort();
    std::atexit([] {
      EmptyFolder();
      rmdir(FolderName);
    });
    return true;
  }();
  (void)made;
  EmptyFolder();
  return FolderName;
}

inline void WriteBank(const uint8_t* data, size_t size) {
  const std::string path = std::string(EmptyGameFolder()) + "/zunko.-0";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);
}

struct PackState {
  const uint8_t* in;
  size_t in_left;
  std::vector<uint8_t>* out;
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
  s->out->insert(s->out->end(), buf, buf + *size);
}

// A bank holding `data` imploded under `name` (upper case, at most 12),
// its header claiming `unpacked_size`. The work area and the bank's buffer
// are kept for the process: implode needs no cleared work area.
inline const std::vector<uint8_t>& OneEntryBank(const std::string& name, const uint8_t* data,
                                                size_t size, uint32_t unpacked_size) {
  static std::vector<char> work(kImplodeWorkSize);
  static std::vector<uint8_t> bank;
  bank.assign(26, 0);
  bank[5] = static_cast<uint8_t>(name.size());
  std::memcpy(&bank[6], name.data(), name.size());
  PackState state{data, size, &bank};
  // The smallest window: the loaders see the same bytes whatever the
  // window, and the packer's match search costs least with it.
  unsigned int type = kPkBinary, dsize = 1024;
  implode(PackRead, PackWrite, work.data(), &state, &type, &dsize);
  const auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bank[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(18, static_cast<uint32_t>(bank.size() - 26));
  put32(22, unpacked_size);
  return bank;
}

// Writes the bank into the emptied game folder and runs `program` there on
// a fresh machine started with -RUN, every layer's globals at zero as at
// program start.
inline void RunOnEntry(const std::string& name, const uint8_t* data, size_t size, pc::Proc program,
                       uint32_t unpacked_size) {
  const std::vector<uint8_t>& bank = OneEntryBank(name, data, size, unpacked_size);
  WriteBank(bank.data(), bank.size());
  pc::MachineConfig config;
  config.directory = FolderName;
  config.args = {"-RUN"};
  pc::Machine machine(config);
  ResetServicesGlobals();
  ResetBankGlobals();
  ResetMusicGlobals();
  ResetGfxGlobals();
  machine.Run(program);
}

inline void RunOnEntry(const std::string& name, const uint8_t* data, size_t size, pc::Proc program) {
  RunOnEntry(name, data, size, program, static_cast<uint32_t>(size));
}

}  // namespace fuzz
