// Icon sets, one heap block per image, and the clipped transparent blit
// that frame sets share.
#include "gfx/gfx.h"
#include "gfx/gfx_internal.h"

#include <algorithm>
#include <iterator>

#include "bank/bank.h"
#include "pc/pc.h"

pc::FarPtr IconTable[kIconSlots];

void ResetIconGlobals() { std::fill(std::begin(IconTable), std::end(IconTable), pc::FarPtr{}); }

[[noreturn]] static void IconMemoryError(const std::string& Name) {
  pc::Registers r;
  r.ax = 0x0003;
  pc::Int10(r);
  pc::WriteLn("error allocating memory:" + Name);
  pc::Halt(255);
}

void IconStart() {
  for (pc::FarPtr& slot : IconTable) slot = {};
}

// A second set overwrites slots from 0 on and leaves the slots above its
// last image as they were; the first set's blocks stay taken.
void LoadIconSet(const std::string& Name) {
  BankOpen(Name);
  int i = 0;
  // Images past the last slot are not loaded.
  while (!EndOfEntry && i < kIconSlots) {
    uint16_t width, height;
    if (!PeekImageHeader(width, height)) break;
    const uint16_t size = ImageRecordSize(width, height, format::kMaxImageRecord, Name);
    if (size > pc::MaxAvail()) IconMemoryError(Name);
    IconTable[i] = pc::GetMem(size);
    ReadImageRecord(IconTable[i], size);
    ++i;
  }
  BankClose();
}

void DrawImage(pc::FarPtr Image, uint8_t* Screen, int16_t X, int16_t Y) {
  if (Image == pc::FarPtr{}) return;  // an empty slot draws nothing
  const uint16_t w = pc::PeekW(Image.seg, Image.ofs);
  const uint16_t h = pc::PeekW(Image.seg, static_cast<uint16_t>(Image.ofs + format::kImageHeightAt));
  // An image without pixels has nothing to draw. Tested here because at
  // -32768 its right or bottom edge would wrap round to 32767 and the rows
  // below would read past the image.
  if (w == 0 || h == 0) return;
  const int16_t right = static_cast<int16_t>(X + w - 1);
  const int16_t bottom = static_cast<int16_t>(Y + h - 1);
  if (right < 0 || X >= kScreenWidth || bottom < 0 || Y >= kScreenHeight) return;
  const int32_t skip_x = X < 0 ? -X : 0;
  const int32_t skip_y = Y < 0 ? -Y : 0;
  const int32_t draw_w = std::min<int32_t>(right, kScreenWidth - 1) - X + 1 - skip_x;
  const int32_t draw_h = std::min<int32_t>(bottom, kScreenHeight - 1) - Y + 1 - skip_y;
  // Sizes that wrapped past 16 bits leave nothing to draw; drawing would
  // read beyond the image.
  if (draw_w <= 0 || draw_h <= 0) return;

  uint32_t source = Image.Linear() + format::kImageHeaderSize + static_cast<uint32_t>(skip_y) * w +
                    static_cast<uint32_t>(skip_x);
  uint32_t dest = static_cast<uint32_t>((Y + skip_y) * kScreenWidth + X + skip_x);
  uint8_t row[kScreenWidth];
  for (int32_t j = 0; j < draw_h; ++j) {
    pc::CopyFromArena(NormalizedPtr(source), row, static_cast<uint16_t>(draw_w));
    for (int32_t i = 0; i < draw_w; ++i) {
      if (row[i] != 0) Screen[dest + i] = row[i];
    }
    source += w;
    dest += kScreenWidth;
  }
}
