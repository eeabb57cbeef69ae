// Heap blocks addressed by their segment alone, data at offset 0.
#pragma once

#include <cstdint>

uint16_t AllocSegmentBlock(uint16_t Paras);
bool TryAllocSegmentBlock(uint16_t& Seg, uint16_t Size);
void FreeSegmentBlock(uint16_t Seg);
