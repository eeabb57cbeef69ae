// What every layer of the program uses: the game's settings record and
// score table (read at start, written back whole on a continue), the abort
// line and DecimalStr, and the segment blocks.
#pragma once

#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct ConfigRecordType {
  uint8_t SoundDevice;      // 0: 2 = SB high rate, 3 = SB low rate, else none
  uint8_t JoystickPresent;  // 1: detected at start (overwritten every start)
  uint8_t GreyPalette;      // 2
  uint8_t MusicOff;         // 3
  uint8_t Unused4[2];
  uint16_t SbPort;          // 6..7, little-endian
  uint8_t SbIrq;            // 8
  uint8_t VideoCard;        // 9
  uint8_t Unused10[19];
  uint8_t Credits;          // 29
  uint8_t Unused30[12];
  uint8_t KeyCodes[6];      // 42..47: Left, Right, Up, Down, Fire1, Fire2
  uint8_t Unused48;
  uint8_t SlowDac;          // 49
  uint8_t Unused50[3];
};
#pragma pack(pop)
static_assert(sizeof(ConfigRecordType) == 53);

inline constexpr int kConfigSize = 53;
inline constexpr int kScoreSize = 100;

extern ConfigRecordType ConfigRecord;
extern uint8_t ScoreTable[kScoreSize];

// Every global of this folder back at zero, as at program start. The
// program starts once per process; tests and fuzz targets run many in one,
// and each layer offers the same for its own globals.
void ResetServicesGlobals();

void LoadConfig();
void SaveConfig();

// The one-line abort on the colour text screen: mode 3, the line "Aborted:
// (Code) Message" on row 2, then Halt(Code).
[[noreturn]] void FatalAbort(uint8_t Code, const std::string& Message);
std::string DecimalStr(int32_t Value);

// Heap blocks addressed by their segment alone, data at offset 0.
uint16_t AllocSegmentBlock(uint16_t Paras);
bool TryAllocSegmentBlock(uint16_t& Seg, uint16_t Size);
void FreeSegmentBlock(uint16_t Seg);
