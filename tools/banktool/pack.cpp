// banktool pack: a new bank from files, each either an entry's native file
// or its modern form (a PNG, a folder of PNGs, a standard module).
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "tools/banktool/commands.h"
#include "tools/banktool/entry_kind.h"
#include "tools/banktool/messages.h"
#include "tools/banktool/palette_notes.h"
#include "tools/lib/frame_set_writer.h"
#include "tools/lib/image_set_png.h"
#include "tools/lib/image_set_reader.h"
#include "tools/lib/module_convert.h"
#include "tools/lib/picture_png.h"
#include "tools/lib/whole_file.h"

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

// The image sets among `entries`, by name, read as the program reads them.
std::vector<std::pair<std::string, std::vector<tools::Bitmap>>> ImageSets(const std::vector<tools::BankEntry>& entries) {
  std::vector<std::pair<std::string, std::vector<tools::Bitmap>>> sets;
  for (const tools::BankEntry& e : entries) {
    const EntryKind kind = KindOf(e.name);
    if (kind == EntryKind::kIcons)
      sets.emplace_back(e.name, tools::ReadImageSet(e.data, tools::kMaxIcons, tools::kMaxImageRecord).images);
    if (kind == EntryKind::kFrames)
      sets.emplace_back(e.name, tools::ReadImageSet(e.data, tools::kMaxFrames, tools::kMaxFrameRecord).images);
  }
  return sets;
}

// Every index the image sets draw, but 0 and the two greys.
std::array<bool, 256> DrawnByAny(const std::vector<tools::BankEntry>& entries) {
  std::array<bool, 256> drawn{};
  for (const auto& [name, images] : ImageSets(entries)) {
    const std::array<std::size_t, 256> counts = DrawnIndices(images);
    for (std::size_t i = 0; i < 256; ++i) drawn[i] = drawn[i] || counts[i] != 0;
  }
  return drawn;
}

// Icons and fonts draw palette indices of the picture. Where the picture
// PNG has other colours there than their PNGs show, numbered its own over
// them, or has none there at all, they show other colours or black: say
// so, since nothing else would.
void WarnPaletteGaps(const std::vector<tools::BankEntry>& entries, const std::string& entry, const std::string& source,
                     const tools::PictureFromPng& picture, const tools::IndexColours& wanted) {
  std::array<bool, 256> renumbered{};
  std::array<bool, 256> black{};
  std::string drawers;
  for (const auto& [name, images] : ImageSets(entries)) {
    const std::array<std::size_t, 256> drawn = DrawnIndices(images);
    std::array<bool, 256> other{};
    std::size_t pixels = 0;
    std::size_t wrong = 0;
    std::string example;
    bool any_wanted = false;
    for (std::size_t i = 0; i < 256; ++i) {
      if (drawn[i] == 0) continue;
      pixels += drawn[i];
      any_wanted = any_wanted || wanted[i].has_value();
      if (picture.filled[i]) continue;
      if (!picture.defined[i]) {
        black[i] = true;
      } else if (picture.numbered) {
        renumbered[i] = true;
      } else if (wanted[i] && !tools::ShowsSame(&picture.palette[3 * i], wanted[i]->data())) {
        other[i] = true;
        wrong += drawn[i];
        if (example.empty()) example = std::to_string(i) + " as " + Hex(&picture.palette[3 * i]) + " for " + Hex(wanted[i]->data());
      }
    }
    if (pixels != 0) drawers += (drawers.empty() ? "" : " and ") + name;
    if (wrong != 0)
      Warn(entry + ": " + source + " has colours of its own at " + IndexList(other) + ", which " + name + " draws: " +
           std::to_string(wrong) + " of its " + std::to_string(pixels) + " pixels show those, not the colours its PNGs show (" +
           example + "); --lend-digit-colours moves the picture's pixels off those indices and gives them to " + name);
    // A set packed from its native file has no colours of its own to go by.
    if (!any_wanted)
      if (const std::string note = SharedIndicesNote(name, drawn, picture.used, picture.palette); !note.empty())
        Warn(entry + ": " + note);
  }
  if (std::find(renumbered.begin(), renumbered.end(), true) != renumbered.end())
    Warn(entry + ": " + source + " has no palette and too many colours to keep the ones " + drawers +
         " draw: their colours " + IndexList(renumbered) + " show the picture's colours of those numbers");
  if (std::find(black.begin(), black.end(), true) != black.end())
    Warn(entry + ": the palette of " + source + " has no colour " + IndexList(black) + ", which " + drawers +
         " draw: they show black");
}

// What lending the digits' and font's indices did to the picture.
void SayLent(const std::string& entry, const tools::LentColours& lent) {
  if (std::find(lent.lent.begin(), lent.lent.end(), true) == lent.lent.end()) return;
  Warn(entry + ": the picture's pixels left indices " + IndexList(lent.lent) +
       " for the digits, the font and the credits line's greys: " + std::to_string(lent.pixels_moved) + " pixels moved, " +
       std::to_string(lent.kept_exactly) + " of its colours kept exactly and " + std::to_string(lent.merged) +
       " merged into the nearest colour it has");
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

int Pack(const std::string& bank_path, const std::vector<std::string>& words, const tools::PackOptions& options,
         bool lend_digit_colours) {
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
      const std::array<bool, 256> drawn = DrawnByAny(entries);
      tools::PictureFromPng picture = tools::PngToPcx(*packed[i].source, wanted, lend_digit_colours ? &drawn : nullptr);
      WarnAll(packed[i].name, picture.warnings);
      SayLent(packed[i].name, picture.lent);
      WarnPaletteGaps(entries, packed[i].name, *packed[i].source, picture, wanted);
      entries[i].data = std::move(picture.pcx);
    });
  }
  tools::PackBank(bank_path, entries, options);
  return 0;
}

}  // namespace banktool
