/*
 * Sets the card's port and IRQ to the defaults, then replaces each with the value in the settings
 * file if that is in range.
 */
#include "host/card_placement.h"

#include <cctype>
#include <fstream>

namespace host {

namespace {

constexpr uint16_t kDefaultPort = 0x220;
constexpr uint8_t kDefaultIrq = 7;

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

void PlaceCardFromConfig(const std::filesystem::path& directory, pc::MachineConfig& config) {
  config.sb_port = kDefaultPort;
  config.sb_irq = kDefaultIrq;
  std::error_code ec;
  // DOS matches names without regard to case; so does the search here.
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    if (!SameNameIgnoringCase(entry.path().filename().string(), "ZUNKO.CFG")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    char bytes[9] = {};
    if (!in.read(bytes, sizeof bytes)) return;
    // Low byte first: bytes 20h, 02h give 220h.
    const auto port = static_cast<uint16_t>(static_cast<uint8_t>(bytes[6]) |
                                            static_cast<uint8_t>(bytes[7]) << 8);
    const auto irq = static_cast<uint8_t>(bytes[8]);
    // Port and IRQ are judged separately: a file with port 300h and IRQ 5 gives 220h and 5. A file
    // shorter than nine bytes has returned above with both defaults.
    if (port >= 0x210 && port <= 0x280) config.sb_port = port;
    if (irq >= 2 && irq <= 7) config.sb_irq = irq;
    return;
  }
}

}  // namespace host
