/*
 * Sorts bank entries by extension and derives the names they get in files and messages, with plain
 * string work that keeps no state.
 */
#include "tools/banktool/entry_kind.h"

#include <cctype>

namespace banktool {

EntryKind KindOf(const std::string& entry) {
  const std::size_t dot = entry.rfind('.');
  std::string ext = dot == std::string::npos ? "" : entry.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ext == "PCX") return EntryKind::kPicture;
  if (ext == "ICO") return EntryKind::kIcons;
  if (ext == "JFT") return EntryKind::kFrames;
  if (ext == "4MD") return EntryKind::kModule;
  return EntryKind::kOther;
}

std::string ModernBase(const std::string& entry) {
  // Cuts at the first dot, while KindOf reads after the last. CONT3.PCX and CONT3.ICO both give
  // "cont3", so Export has to watch for clashes.
  std::string base = entry.substr(0, entry.find('.'));
  for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return base;
}

std::string Printable(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) c = '?';
  }
  return out;
}

}  // namespace banktool
