// What an entry holds, by its extension, and the names the program asks
// the bank for.
#pragma once

#include <string>

namespace banktool {

inline constexpr const char* kBankFile = "zunko.-0";
inline constexpr const char* kPictureEntry = "CONT3.PCX";
inline constexpr const char* kFontEntry = "ZUNKO1.JFT";
inline constexpr const char* kDigitsEntry = "CONTDIG.ICO";
inline constexpr const char* kTuneEntry = "CONTINUE.4MD";

enum class EntryKind { kPicture, kIcons, kFrames, kModule, kOther };

// By the extension of an upper-case entry name: .PCX, .ICO, .JFT, .4MD.
EntryKind KindOf(const std::string& entry);

// The modern form's name: the entry's name in lower case without its
// extension ("CONT3.PCX" -> "cont3").
std::string ModernBase(const std::string& entry);

// A name from a bank with every byte outside printable ASCII as '?'.
std::string Printable(const std::string& name);

}  // namespace banktool
