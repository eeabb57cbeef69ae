// Implode and explode on whole host buffers, for the tools and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tools {

enum class LiteralCoding : uint8_t { kBinary = 0, kAscii = 1 };

// The three sliding windows the packed format knows, largest first.
inline constexpr uint16_t kWindows[] = {4096, 2048, 1024};
bool IsWindow(unsigned window);

// Packs `data`; window is 1024, 2048 or 4096 (std::invalid_argument otherwise).
std::vector<uint8_t> Implode(std::span<const uint8_t> data, LiteralCoding coding, uint16_t window);

struct ExplodeResult {
  std::vector<uint8_t> data;  // the unpacked bytes, at most keep_limit of them
  uint64_t total = 0;         // all bytes the decoder produced
  unsigned status = 0;        // the library's result: 0 once the end-of-stream code came
};
// Unpacks `packed`, reading nothing beyond it. Keeps at most `keep_limit`
// bytes of output so a hostile stream cannot exhaust memory.
ExplodeResult Explode(std::span<const uint8_t> packed, std::size_t keep_limit = SIZE_MAX);

}  // namespace tools
