// Finding an entry: the bank has no index, so each open walks the headers
// from the start of the file and jumps over the packed data of every entry
// that does not match.
#include <cstring>

#include "services/services.h"
#include "bank/bank.h"
#include "bank/bank_internal.h"
#include "pc/pc.h"

namespace {

std::string UpperCase(const std::string& s) {
  std::string upper = s;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// A name length beyond the 12-byte field matches nothing: comparing it
// would run into the size fields.
bool HeaderNameIs(const std::string& name) {
  const uint8_t length = EntryHeader[format::kEntryNameLengthAt];
  return length <= format::kEntryNameSize && length == name.size() &&
         std::memcmp(EntryHeader + format::kEntryNameAt, name.data(), length) == 0;
}

// Reads the next header through the search's local buffer (DOS moves file
// data through conventional memory). A read cut short by the end of the
// file leaves the rest of the previous header in place, as it always did.
uint16_t ReadEntryHeader(pc::FarPtr transfer) {
  uint16_t done = 0;
  if (pc::DosRead(BankStreamHandle, transfer, format::kEntryHeaderSize, done) != 0) done = 0;
  pc::CopyFromArena(transfer, EntryHeader, done);
  PackedSize = format::EntryLong(EntryHeader, format::kEntryPackedSizeAt);
  UnpackedSize = format::EntryLong(EntryHeader, format::kEntryUnpackedSizeAt);
  return done;
}

}  // namespace

void BankOpen(const std::string& Name) {
  const std::string upper = UpperCase(Name);
  if (BankStreamOpen) pc::DosClose(BankStreamHandle);
  BankStreamOpen = false;

  const uint16_t error = pc::DosOpen(BankFileName, 0, BankStreamHandle);
  if (error != 0) FatalAbort(255, BankFileName + " bank does not exist. (" + DecimalStr(error) + ")");
  BankStreamOpen = true;

  uint32_t size = 0;
  pc::DosSeek(BankStreamHandle, pc::SeekFrom::kEnd, 0, size);
  uint32_t pos = 0;
  pc::DosSeek(BankStreamHandle, pc::SeekFrom::kStart, 0, pos);

  // A local of the search, not a heap block: the search takes no heap
  // memory before it finds its entry.
  const pc::LocalBuffer transfer(format::kEntryHeaderSize);
  while (pos < size) {
    const uint32_t header_at = pos;
    const uint16_t done = ReadEntryHeader(transfer.ptr());
    if (done == 0) break;
    pos += done;
    if (HeaderNameIs(upper)) {
      const bool staged = StageEntry();
      EndOfEntry = false;
      EntrySize = UnpackedSize;
      pc::DosClose(BankStreamHandle);
      BankStreamOpen = false;
      // The bank is sound but the entry cannot reach the disk: the line
      // says so rather than letting a loader meet an empty stream.
      if (!staged) FatalAbort(255, "Cannot unpack to disk: " + upper);
      BankStreamOpen = pc::DosOpen(StagingFileName(), 0, BankStreamHandle) == 0;
      BankStreamSize = 0;
      if (BankStreamOpen) {
        pc::DosSeek(BankStreamHandle, pc::SeekFrom::kEnd, 0, BankStreamSize);
        uint32_t start = 0;
        pc::DosSeek(BankStreamHandle, pc::SeekFrom::kStart, 0, start);
      }
      return;
    }
    // A packed size that does not carry the walk past this header would
    // send it back over entries already seen, for ever: no entry can be
    // found beyond it.
    const int64_t next = int64_t{pos} + PackedSize;
    if (next <= int64_t{header_at} || next >= int64_t{size}) break;
    pos = static_cast<uint32_t>(next);
    pc::DosSeek(BankStreamHandle, pc::SeekFrom::kStart, static_cast<int32_t>(pos), pos);
  }
  FatalAbort(255, "File not found in bank: " + upper);
}

void BankEntryDamaged(const std::string& Name) {
  BankClose();
  FatalAbort(255, "Damaged entry in bank: " + UpperCase(Name));
}
