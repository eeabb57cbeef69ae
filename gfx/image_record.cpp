#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"

#include <algorithm>

#include "services/services.h"
#include "bank/bank.h"
#include "pc/pc.h"

pc::FarPtr NormalizedPtr(uint32_t Linear) {
  return {static_cast<uint16_t>(Linear >> 4), static_cast<uint16_t>(Linear & 15)};
}

bool PeekImageHeader(uint16_t& Width, uint16_t& Height) {
  // Width and Height are locals of the loader, not a heap block: the heap
  // holds only the images.
  const pc::LocalBuffer header_buffer(format::kImageHeaderSize);
  const pc::FarPtr header = header_buffer.ptr();
  const uint16_t got = BankRead(header, format::kImageHeaderSize);
  Width = pc::PeekW(header.seg, header.ofs);
  Height = pc::PeekW(header.seg, static_cast<uint16_t>(header.ofs + format::kImageHeightAt));
  if (got < format::kImageHeaderSize) return false;
  BankSkip(-static_cast<int16_t>(format::kImageHeaderSize));
  return true;
}

uint16_t ImageRecordSize(uint16_t Width, uint16_t Height, uint32_t Limit,
                         const std::string& Name) {
  const uint32_t size = uint32_t{Width} * Height + format::kImageHeaderSize;
  if (size > Limit) BankEntryDamaged(Name);
  return static_cast<uint16_t>(size);
}

void ReadImageRecord(pc::FarPtr Block, uint16_t Size) {
  // In two halves, each from a normalized address, so that a record of
  // nearly 64 KiB behind an offset of 8 does not wrap inside its segment.
  const uint32_t base = Block.Linear();
  uint16_t done = 0;
  while (done < Size) {
    const uint16_t part = static_cast<uint16_t>(std::min<uint32_t>(Size - done, 0x8000));
    const uint16_t got = BankRead(NormalizedPtr(base + done), part);
    done = static_cast<uint16_t>(done + got);
    if (got < part) break;
  }
  while (done < Size) {
    const uint16_t part = static_cast<uint16_t>(std::min<uint32_t>(Size - done, 0x8000));
    pc::FillMem(NormalizedPtr(base + done), part, 0);
    done = static_cast<uint16_t>(done + part);
  }
}
