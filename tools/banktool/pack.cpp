// banktool pack: a new bank from files, each either an entry's native file
// or its modern form (a PNG, a folder of PNGs, a standard module).
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "tools/banktool/commands.h"
#include "tools/banktool/entry_kind.h"
#include "tools/lib/frame_set_writer.h"
#include "tools/lib/image_set_png.h"
#include "tools/lib/image_set_reader.h"
#include "tools/lib/module_convert.h"
#include "tools/lib/picture_png.h"

namespace banktool {
namespace fs = std::filesystem;

namespace {

bool IsPng(const std::vector<uint8_t>& bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
}

bool EndsWithMod(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mod";
}

void WarnAll(const std::string& entry, const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) Warn(entry + ": " + w);
}

// "224-239, 241" for the colours set in `colours`.
std::string ColourList(const std::array<bool, 256>& colours) {
  std::string list;
  for (int i = 0; i < 256; ++i) {
    if (!colours[i]) continue;
    int last = i;
    while (last + 1 < 256 && colours[last + 1]) ++last;
    list += (list.empty() ? "" : ", ") + std::to_string(i) + (last > i ? "-" + std::to_string(last) : "");
    i = last;
  }
  return list;
}

// Icons and fonts draw palette indices of the picture. Where the picture
// PNG has other colours there (banktool numbered them) or none that an
// image set's PNG could lend, they show other colours or black: say so,
// since nothing else would.
void WarnPaletteGaps(const std::vector<tools::BankEntry>& entries, const std::string& entry, const std::string& source,
                     const tools::PictureFromPng& picture) {
  std::array<bool, 256> drawn{};
  std::string drawers;
  for (const tools::BankEntry& e : entries) {
    const EntryKind kind = KindOf(e.name);
    if (kind != EntryKind::kIcons && kind != EntryKind::kFrames) continue;
    const tools::ImageSet set = kind == EntryKind::kIcons
                                    ? tools::ReadImageSet(e.data, tools::kMaxIcons, tools::kMaxImageRecord)
                                    : tools::ReadImageSet(e.data, tools::kMaxFrames, tools::kMaxFrameRecord);
    bool draws = false;
    for (const tools::Bitmap& image : set.images)
      for (const uint8_t p : image.pixels)
        if (p != 0) draws = drawn[p] = true;
    if (draws) drawers += (drawers.empty() ? "" : " and ") + e.name;
  }
  // The program sets these two itself, whatever the picture holds.
  drawn[tools::kCreditsDarkGrey] = drawn[tools::kCreditsLightGrey] = false;
  std::array<bool, 256> renumbered{};
  std::array<bool, 256> black{};
  bool any_renumbered = false;
  bool any_black = false;
  for (int i = 0; i < 256; ++i) {
    if (!drawn[i] || picture.filled[i]) continue;
    if (picture.defined[i]) {
      any_renumbered |= renumbered[i] = picture.numbered;
    } else {
      any_black = black[i] = true;
    }
  }
  if (any_renumbered)
    Warn(entry + ": " + source + " has no palette and too many colours to keep the ones " + drawers +
         " draw: their colours " + ColourList(renumbered) + " show the picture's colours of those numbers");
  if (any_black)
    Warn(entry + ": the palette of " + source + " has no colour " + ColourList(black) + ", which " + drawers +
         " draw: they show black");
}

// What one word of the command packs.
struct Packed {
  std::string word;
  std::string name;
  std::optional<std::string> source;  // for ENTRY=SOURCE
  std::vector<uint8_t> data;
  bool picture_png = false;  // converted once the image sets are read
};

// The entry's bytes from SOURCE, read as the entry's kind asks; a picture
// PNG is only recognised here. Image sets from folders add the colours
// their PNGs show to `wanted`.
void ReadSource(Packed& p, tools::IndexColours& wanted) {
  const EntryKind kind = KindOf(p.name);
  const std::string& source = *p.source;
  struct stat st {};
  // Looked at before anything is opened: a folder is a source only for
  // image sets, and ReadFileBytes refuses every other kind of file.
  if (stat(source.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if (kind != EntryKind::kIcons && kind != EntryKind::kFrames)
      throw tools::BankError(source + ": a folder; only .ICO and .JFT entries take a folder of PNGs");
    tools::ImageSetFromFolder set = tools::FolderToImageSet(
        source, kind == EntryKind::kIcons ? tools::ImageSetKind::kIcons : tools::ImageSetKind::kFrames);
    for (std::size_t i = 0; i < wanted.size(); ++i)
      if (!wanted[i]) wanted[i] = set.colours[i];
    p.data = std::move(set.entry);
    return;
  }
  p.data = tools::ReadFileBytes(source);
  if (IsPng(p.data)) {
    if (kind != EntryKind::kPicture)
      throw tools::BankError(source + ": a PNG is the modern form of a .PCX entry only (icons and fonts take a folder of PNGs)");
    p.picture_png = true;
    return;
  }
  if (kind == EntryKind::kPicture) WarnAll(p.name, tools::NativePcxWarnings(p.data));
  if (kind == EntryKind::kModule && EndsWithMod(source)) {
    tools::PackedFromStandard packed = tools::StandardToPacked(p.data);
    WarnAll(p.name, packed.warnings);
    p.data = std::move(packed.entry);
  } else if (kind == EntryKind::kModule) {
    // Packed as it is, so said as check would say it.
    const tools::PackedModuleInfo info = tools::InspectPackedModule(p.data);
    WarnAll(p.name, info.notes);
    if (!info.refusal.empty()) Warn(p.name + ": " + info.refusal + ": the program's loader refuses it");
  }
}

// Runs `step` on `p`, naming the word in any format error.
template <typename Step>
void ForWord(const Packed& p, Step step) {
  try {
    step();
  } catch (const std::invalid_argument& error) {
    throw tools::BankError(p.word + ": " + error.what());
  }
}

}  // namespace

int Pack(const std::string& bank_path, const std::vector<std::string>& words, const tools::PackOptions& options) {
  std::vector<Packed> packed;
  for (const std::string& word : words) {
    const std::size_t equals = word.find('=');
    const std::optional<std::string> named = equals == std::string::npos ? std::nullopt : tools::DosName(word.substr(0, equals));
    Packed p{word, "", std::nullopt, {}, false};
    if (named) {
      p.name = *named;
      p.source = word.substr(equals + 1);
    } else {
      const std::string base = fs::path(word).filename().string();
      const std::optional<std::string> plain = tools::DosName(base);
      if (!plain) throw tools::BankError(word + ": " + base + " is not a plain DOS 8.3 name");
      p.name = *plain;
    }
    for (const Packed& earlier : packed) {
      if (earlier.name == p.name) throw tools::BankError(word + ": a second entry named " + p.name);
    }
    packed.push_back(std::move(p));
  }
  // Pictures from PNGs last, so that they can keep the colours the digits
  // and the font draw where they have none of their own.
  tools::IndexColours wanted;
  for (Packed& p : packed) {
    if (!p.source) {
      p.data = tools::ReadFileBytes(p.word);
      continue;
    }
    ForWord(p, [&] { ReadSource(p, wanted); });
  }
  wanted[tools::kCreditsDarkGrey] = wanted[tools::kCreditsLightGrey] = std::nullopt;
  std::vector<tools::BankEntry> entries;
  for (Packed& p : packed) entries.push_back({p.name, std::move(p.data)});
  for (std::size_t i = 0; i < packed.size(); ++i) {
    if (!packed[i].picture_png) continue;
    ForWord(packed[i], [&] {
      tools::PictureFromPng picture = tools::PngToPcx(*packed[i].source, wanted);
      WarnAll(packed[i].name, picture.warnings);
      WarnPaletteGaps(entries, packed[i].name, *packed[i].source, picture);
      entries[i].data = std::move(picture.pcx);
    });
  }
  tools::PackBank(bank_path, entries, options);
  return 0;
}

}  // namespace banktool
