// The resource bank, as the other layers use it: find an entry by name,
// unpack it into the staging file, read it as a stream.
#pragma once

#include <cstdint>
#include <string>

#include "pc/types.h"

void InitBankNames();  // the layer's start-up step
void BankOpen(const std::string& Name);
uint16_t BankRead(pc::FarPtr Buf, uint16_t Count);  // bytes actually read
void BankSeek(int32_t Pos);
void BankSkip(int16_t Delta);
void BankClose();

extern int32_t EntrySize;
extern bool EndOfEntry;

// Ends the program for an entry whose data no loader can use without
// reading or writing outside its own blocks: the stream is closed and the
// abort line names the entry, as for a missing one.
[[noreturn]] void BankEntryDamaged(const std::string& Name);

// Every global of this layer back at zero, as at program start (see
// ResetServicesGlobals).
void ResetBankGlobals();
