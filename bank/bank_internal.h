// What the bank's lookup, staging and stream share: the program's names,
// the one file variable (the bank while searching, then the open entry's
// staging file) and the header of the entry being looked at.
#pragma once

#include <cstdint>
#include <string>

#include "formats/bank_entry.h"
#include "pc/types.h"

// Set by InitBankNames: the name part of the program path (at most 8
// characters) and the bank's file name.
extern std::string ProgramName;
extern std::string BankFileName;

extern uint8_t EntryHeader[format::kEntryHeaderSize];
extern int32_t PackedSize;    // of the header last read
extern int32_t UnpackedSize;  // of the header last read

// The file variable. BankStreamOpen tells whether BankStreamHandle holds an
// open file; BankStreamSize is the staging file's size once it is the stream.
extern uint16_t BankStreamHandle;
extern bool BankStreamOpen;
extern uint32_t BankStreamSize;
// Set by the first staging and never cleared: only then has BankClose a
// file to delete.
extern bool Staged;
// Whether the last staging could create its file.
extern bool StagingCreated;

// The heap block the decoder works in while one entry is unpacked, and the
// number of packed bytes handed to it so far.
extern pc::FarPtr DecoderWorkArea;
extern int32_t PackedRead;

// The parts of ResetBankGlobals, each beside the globals it clears.
void ResetBankNamesGlobals();
void ResetBankStreamGlobals();
void ResetStagingGlobals();

// Unpacks the entry whose header was just read, from the bank file's
// current position, into the staging file. False when the file could not
// be created or not all of the entry written to it (a full disk, a
// file-size limit); a part written is deleted.
bool StageEntry();

// ProgramName + ".$$$": every entry is unpacked into this one file in the
// current directory.
std::string StagingFileName();
