/*
 * Checks the frame count, then leaves record layout and per-image checks to ImageRecords.
 */
#include "tools/lib/frame_set_writer.h"

namespace tools {

std::vector<uint8_t> WriteFrameSet(const std::vector<Bitmap>& frames) {
  if (frames.empty() || frames.size() > kMaxFrames) throw ImageError("a frame set holds 1 to 256 frames");
  return ImageRecords(frames);
}

}  // namespace tools
