// What the icon-set and frame-set loaders share: reading one ImageRecord
// from the open bank entry into a heap block of its own.
#pragma once

#include <cstdint>
#include <string>

#include "pc/types.h"

inline constexpr uint16_t kImageHeaderSize = 4;  // Width, Height

// The address of a linear arena position with the smallest offset, so that
// up to 65,520 bytes from it lie inside one segment. Every position passed
// lies inside a heap block, and the heap ends at FFFF:0000 at the highest,
// so the segment always fits.
pc::FarPtr NormalizedPtr(uint32_t Linear);

// Reads the next record's Width and Height and steps back to its start.
// False when the entry ends inside (or right at) the header: no image can
// come of that. The four bytes pass through a granule of heap that is given
// back at once, so the record's own block lands where it would anyway; the
// caller makes sure the heap is not empty.
bool PeekImageHeader(uint16_t& Width, uint16_t& Height);

// The record's size, Width x Height + 4, computed wide; sizes past 16 bits
// cannot be stored or drawn and end the program with an abort line naming
// the entry.
uint16_t ImageRecordSize(uint16_t Width, uint16_t Height, uint32_t Limit,
                         const std::string& Name);

// Reads Size bytes of the entry into the block at Block; whatever a record
// cut short by the end of the entry leaves unread is made 0 (transparent).
void ReadImageRecord(pc::FarPtr Block, uint16_t Size);
