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

// The picture packed from a PNG, for the palette check once every entry
// is read.
struct PngPicture {
  std::string entry;
  std::string source;
  tools::PictureFromPng picture;
};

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

// Icons and fonts draw palette indices of the picture. A PNG whose colours
// banktool numbered, or whose palette is shorter, leaves those indices
// other colours or black: say so, since nothing else would.
void WarnPaletteGaps(const std::vector<tools::BankEntry>& entries, const PngPicture& png) {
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
  if (drawers.empty() || std::find(drawn.begin(), drawn.end(), true) == drawn.end()) return;
  if (png.picture.numbered) {
    Warn(png.entry + ": " + png.source + " has no palette, so banktool numbered its colours: the colours " +
         ColourList(drawn) + " that " + drawers + " draw now show whatever colours got those numbers");
    return;
  }
  std::array<bool, 256> missing{};
  bool any = false;
  for (int i = 0; i < 256; ++i) any |= missing[i] = drawn[i] && !png.picture.defined[i];
  if (any)
    Warn(png.entry + ": the palette of " + png.source + " has no colour " + ColourList(missing) + ", which " + drawers +
         " draw: they show black");
}

// The entry's bytes from SOURCE, read as the entry's kind asks.
std::vector<uint8_t> EntryFromSource(const std::string& entry, const std::string& source,
                                     std::optional<PngPicture>& png) {
  const EntryKind kind = KindOf(entry);
  struct stat st {};
  // Looked at before anything is opened: a folder is a source only for
  // image sets, and ReadFileBytes refuses every other kind of file.
  if (stat(source.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if (kind == EntryKind::kIcons) return tools::FolderToImageSet(source, tools::ImageSetKind::kIcons);
    if (kind == EntryKind::kFrames) return tools::FolderToImageSet(source, tools::ImageSetKind::kFrames);
    throw tools::BankError(source + ": a folder; only .ICO and .JFT entries take a folder of PNGs");
  }
  std::vector<uint8_t> bytes = tools::ReadFileBytes(source);
  if (IsPng(bytes)) {
    if (kind != EntryKind::kPicture)
      throw tools::BankError(source + ": a PNG is the modern form of a .PCX entry only (icons and fonts take a folder of PNGs)");
    png = PngPicture{entry, source, tools::PngToPcx(source)};
    WarnAll(entry, png->picture.warnings);
    return png->picture.pcx;
  }
  if (kind == EntryKind::kPicture) WarnAll(entry, tools::NativePcxWarnings(bytes));
  if (kind == EntryKind::kModule && EndsWithMod(source)) {
    tools::PackedFromStandard packed = tools::StandardToPacked(bytes);
    WarnAll(entry, packed.warnings);
    return std::move(packed.entry);
  }
  return bytes;
}

}  // namespace

int Pack(const std::string& bank_path, const std::vector<std::string>& words, const tools::PackOptions& options) {
  std::vector<tools::BankEntry> entries;
  std::optional<PngPicture> png;
  for (const std::string& word : words) {
    const std::size_t equals = word.find('=');
    const std::optional<std::string> named = equals == std::string::npos ? std::nullopt : tools::DosName(word.substr(0, equals));
    std::string name;
    if (named) {
      name = *named;
    } else {
      const std::string base = fs::path(word).filename().string();
      const std::optional<std::string> plain = tools::DosName(base);
      if (!plain) throw tools::BankError(word + ": " + base + " is not a plain DOS 8.3 name");
      name = *plain;
    }
    for (const tools::BankEntry& e : entries) {
      if (e.name == name) throw tools::BankError(word + ": a second entry named " + name);
    }
    std::vector<uint8_t> data;
    if (named) {
      const std::string source = word.substr(equals + 1);
      try {
        data = EntryFromSource(name, source, png);
      } catch (const std::invalid_argument& error) {
        throw tools::BankError(name + "=" + source + ": " + error.what());
      }
    } else {
      data = tools::ReadFileBytes(word);
    }
    entries.push_back({name, std::move(data)});
  }
  if (png) WarnPaletteGaps(entries, *png);
  tools::PackBank(bank_path, entries, options);
  return 0;
}

}  // namespace banktool
