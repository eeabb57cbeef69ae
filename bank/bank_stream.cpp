// Reading the open entry: the staging file, from its first byte. The file
// variable and the header last read live here, where the lookup and the
// staging both find them.
#include <cstring>

#include "bank/bank.h"
#include "bank/bank_internal.h"
#include "pc/pc.h"

uint8_t EntryHeader[format::kEntryHeaderSize];
int32_t PackedSize;
int32_t UnpackedSize;

int32_t EntrySize;
bool EndOfEntry;

uint16_t BankStreamHandle;
bool BankStreamOpen;
uint32_t BankStreamSize;
bool Staged;

void ResetBankStreamGlobals() {
  std::memset(EntryHeader, 0, sizeof EntryHeader);
  PackedSize = 0;
  UnpackedSize = 0;
  EntrySize = 0;
  EndOfEntry = false;
  BankStreamHandle = 0;
  BankStreamOpen = false;
  BankStreamSize = 0;
  Staged = false;
}

namespace {

uint32_t StreamPosition() {
  uint32_t pos = 0;
  pc::DosSeek(BankStreamHandle, pc::SeekFrom::kCurrent, 0, pos);
  return pos;
}

}  // namespace

// A stream whose staging file could not be opened yields nothing and
// reports its end at once, so loaders that read until EndOfEntry stop.
uint16_t BankRead(pc::FarPtr Buf, uint16_t Count) {
  EndOfEntry = false;
  uint16_t n = 0;
  if (BankStreamOpen && pc::DosRead(BankStreamHandle, Buf, Count, n) != 0) n = 0;
  if (!BankStreamOpen || StreamPosition() >= BankStreamSize) EndOfEntry = true;
  return n;
}

// A position beyond the end is taken and reads as the end.
void BankSeek(int32_t Pos) {
  if (!BankStreamOpen) return;
  uint32_t pos = 0;
  pc::DosSeek(BankStreamHandle, pc::SeekFrom::kStart, Pos, pos);
}

void BankSkip(int16_t Delta) {
  if (!BankStreamOpen) return;
  uint32_t pos = 0;
  pc::DosSeek(BankStreamHandle, pc::SeekFrom::kCurrent, Delta, pos);
}

// The handle stays open: the next BankOpen closes it first.
void BankClose() {
  if (Staged) pc::DosDelete(StagingFileName());
}
