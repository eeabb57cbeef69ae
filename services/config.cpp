// The settings record and score table: read once at start, written back
// whole on a continue.
#include "services/config.h"

#include <algorithm>
#include <cstring>

#include "pc/pc.h"

ConfigRecordType ConfigRecord;
uint8_t ScoreTable[kScoreSize];

namespace {

// The one handle through which both files are read and written.
uint16_t ConfigFile;

// DOS moves file data through conventional memory, so each transfer goes
// through a short-lived heap block. It is taken and given back at once, so
// the heap looks afterwards as it did before.
constexpr uint16_t kTransferSize = kScoreSize;

// Reads up to `count` bytes of `name` into `dest`. A file that cannot be
// opened for reading and writing leaves `dest` alone; a short file fills
// only its head. Returns false when the open failed.
bool ReadWhole(const char* name, void* dest, uint16_t count) {
  if (pc::DosOpen(name, 2, ConfigFile) != 0) return false;
  const pc::FarPtr buffer = pc::GetMem(kTransferSize);
  uint16_t done = 0;
  if (pc::DosRead(ConfigFile, buffer, count, done) != 0) done = 0;
  pc::CopyFromArena(buffer, dest, std::min(done, count));
  pc::FreeMem(buffer, kTransferSize);
  pc::DosClose(ConfigFile);
  return true;
}

// Writes `count` bytes as the whole new contents of `name`. The data goes
// to `temp_name` in the same directory first and replaces the old file by
// a rename only when all of it was written, so a failed or interrupted save
// leaves the old file or the new one, never a torn or empty one. As a
// create over it would, the rename refuses a read-only old file. Failures
// are not reported: the caller ends with the same exit code either way.
void WriteWhole(const char* name, const char* temp_name, const void* src, uint16_t count) {
  if (pc::MaxAvail() < kTransferSize) return;
  if (pc::DosCreate(temp_name, ConfigFile) != 0) return;
  const pc::FarPtr buffer = pc::GetMem(kTransferSize);
  pc::CopyToArena(src, buffer, count);
  uint16_t done = 0;
  bool written = pc::DosWrite(ConfigFile, buffer, count, done) == 0 && done == count;
  pc::FreeMem(buffer, kTransferSize);
  written = pc::DosClose(ConfigFile) == 0 && written;
  if (!written || pc::DosRename(temp_name, name) != 0) pc::DosDelete(temp_name);
}

}  // namespace

void ResetServicesGlobals() {
  ConfigRecord = {};
  std::memset(ScoreTable, 0, sizeof ScoreTable);
  ConfigFile = 0;
}

void LoadConfig() {
  // No score table is read without a settings file: both stay zero.
  if (!ReadWhole("ZUNKO.CFG", &ConfigRecord, kConfigSize)) return;
  ReadWhole("ZUNKO.TOP", ScoreTable, kScoreSize);
}

void SaveConfig() {
  WriteWhole("ZUNKO.CFG", "ZUNKO.$CF", &ConfigRecord, kConfigSize);
  WriteWhole("ZUNKO.TOP", "ZUNKO.$TP", ScoreTable, kScoreSize);
}
