// The settings record and score table: read once at start, written back
// whole on a continue.
#include "services/services.h"
#include "services/services_internal.h"

#include <algorithm>
#include <cstring>

#include "pc/pc.h"

ConfigRecordType ConfigRecord;
uint8_t ScoreTable[kScoreSize];

namespace {

// The one handle through which both files are read and written.
uint16_t ConfigFile;

// DOS moves file data through conventional memory: each transfer goes
// through a local buffer of the procedure, never a heap block, so a save
// works however full the heap is.
constexpr uint16_t kTransferSize = kScoreSize;

// Reads up to `count` bytes of `name` into `dest`. A file that cannot be
// opened for reading and writing leaves `dest` alone; a short file fills
// only its head. Returns false when the open failed.
bool ReadWhole(const char* name, void* dest, uint16_t count) {
  if (pc::DosOpen(name, 2, ConfigFile) != 0) return false;
  const pc::LocalBuffer buffer(kTransferSize);
  uint16_t done = 0;
  if (pc::DosRead(ConfigFile, buffer.ptr(), count, done) != 0) done = 0;
  pc::CopyFromArena(buffer.ptr(), dest, std::min(done, count));
  pc::DosClose(ConfigFile);
  return true;
}

// Creates the temporary file for a save. A stale one of that name from an
// interrupted save is replaced whatever its mode: when the create is
// refused, its read-only attribute is cleared and it is deleted (a link,
// a folder or a FIFO is none of DOS's files and refuses both, and is never
// followed). Where nothing can be made of it the next name of the family
// is tried, so no stale file can stop every later save. Returns the name
// created, or nullptr.
const char* CreateTemporary(const char* const* names) {
  for (; *names != nullptr; ++names) {
    if (pc::DosCreate(*names, ConfigFile) == 0) return *names;
    if (pc::DosSetAttributes(*names, 0) == 0 && pc::DosDelete(*names) == 0 &&
        pc::DosCreate(*names, ConfigFile) == 0) {
      return *names;
    }
  }
  return nullptr;
}

// Writes `count` bytes as the whole new contents of `name`. The data goes
// to a temporary file in the same directory first and replaces the old
// file by a rename only when all of it was written, so a failed or
// interrupted save (a crash, a kill, a power loss) leaves the old file or
// the new one, never a torn or empty one. As a create over it would, the
// rename refuses a read-only old file. Failures are not reported: the caller ends with the same exit code
// either way.
void WriteWhole(const char* name, const char* const* temp_names, const void* src, uint16_t count) {
  const char* temp_name = CreateTemporary(temp_names);
  if (temp_name == nullptr) return;
  bool written;
  {
    const pc::LocalBuffer buffer(kTransferSize);
    pc::CopyToArena(src, buffer.ptr(), count);
    uint16_t done = 0;
    written = pc::DosWrite(ConfigFile, buffer.ptr(), count, done) == 0 && done == count;
  }
  // On the disk before the rename makes it the file.
  written = written && pc::DosCommit(ConfigFile) == 0;
  written = pc::DosClose(ConfigFile) == 0 && written;
  if (!written || pc::DosRename(temp_name, name) != 0) pc::DosDelete(temp_name);
}

// The temporary names of each file: the usual one first, then the ones
// that stand in while something that is no file of ours holds it.
constexpr const char* kConfigTemporaries[] = {"ZUNKO.$CF", "ZUNKO.$C1", "ZUNKO.$C2", "ZUNKO.$C3",
                                              nullptr};
constexpr const char* kScoreTemporaries[] = {"ZUNKO.$TP", "ZUNKO.$T1", "ZUNKO.$T2", "ZUNKO.$T3",
                                             nullptr};

}  // namespace

void ResetConfigGlobals() {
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
  WriteWhole("ZUNKO.CFG", kConfigTemporaries, &ConfigRecord, kConfigSize);
  WriteWhole("ZUNKO.TOP", kScoreTemporaries, ScoreTable, kScoreSize);
}
