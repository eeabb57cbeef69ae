// Frame sets (".jft" fonts): one image record per character code, frame 0
// first, with no count or header; a set of n frames covers codes 0..n-1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/lib/icon_set_writer.h"

namespace tools {

// One slot per 8-bit character code.
inline constexpr std::size_t kMaxFrames = format::kFrameSlots;

// The entry for `frames` (1 to kMaxFrames of them; ImageError otherwise,
// or as ImageRecord for a bad frame).
std::vector<uint8_t> WriteFrameSet(const std::vector<Bitmap>& frames);

}  // namespace tools
