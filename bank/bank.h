// The resource bank: find an entry by name, unpack it into the staging file,
// read it as a stream.
#pragma once

#include <cstdint>
#include <string>

#include "pc/types.h"

void InitBankNames();
void BankOpen(const std::string& Name);
uint16_t BankRead(pc::FarPtr Buf, uint16_t Count);  // bytes actually read
void BankSeek(int32_t Pos);
void BankSkip(int16_t Delta);
void BankClose();

extern int32_t EntrySize;
extern bool EndOfEntry;
extern std::string ProgramName;
extern std::string BankFileName;

// ProgramName + ".$$$": every entry is unpacked into this one file in the
// current directory.
std::string StagingFileName();
