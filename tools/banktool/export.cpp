// banktool export: every entry as its native file and, beside it, the
// modern form a modder edits; then the pack command that rebuilds the bank.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "tools/banktool/commands.h"
#include "tools/banktool/entry_kind.h"
#include "tools/banktool/messages.h"
#include "tools/lib/image_set_png.h"
#include "tools/lib/module_convert.h"
#include "tools/lib/picture_png.h"
#include "tools/lib/whole_file.h"

namespace banktool {
namespace fs = std::filesystem;

namespace {

// The word a shell reads back as `text`.
std::string ShellWord(const std::string& text) {
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
    return std::isalnum(c) || std::strchr("._/=+-,:@%", c) != nullptr;
  });
  if (plain) return text;
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The colours an image set's PNGs show: the bank's picture's, with the
// two greys the program sets for the credits line, or a grey ramp.
std::array<uint8_t, 768> ImagePalette(const std::vector<uint8_t>& bank, const tools::BankDirectory& dir) {
  const tools::EntryInfo* picture = nullptr;
  for (const tools::EntryInfo& e : dir.entries) {
    if (KindOf(e.name) != EntryKind::kPicture || !tools::EntryDamage(bank, e).empty()) continue;
    if (!picture || e.name == kPictureEntry) picture = &e;
    if (e.name == kPictureEntry) break;
  }
  if (!picture) return tools::GreyRamp();
  std::array<uint8_t, 768> palette = tools::ShowPcx(tools::UnpackEntry(bank, *picture).data).file_palette;
  for (const uint8_t colour : {tools::kCreditsDarkGrey, tools::kCreditsLightGrey}) {
    const tools::Rgb grey = tools::CreditsGrey(colour);
    std::copy(grey.begin(), grey.end(), palette.begin() + colour * 3);
  }
  return palette;
}

// Writes the modern form of one entry and returns its file or folder name
// inside the export folder, or empty when the native file must stand.
std::string WriteModern(const std::string& name, const std::vector<uint8_t>& data, const fs::path& dir,
                        bool force, const std::array<uint8_t, 768>& palette) {
  const std::string base = ModernBase(name);
  switch (KindOf(name)) {
    case EntryKind::kPicture: {
      const std::string note = tools::PcxToPng(data, dir / (base + ".png"));
      if (!note.empty()) Warn(name + ": " + note);
      return base + ".png";
    }
    case EntryKind::kIcons:
    case EntryKind::kFrames: {
      const fs::path folder = dir / base;
      if (force && fs::is_directory(folder))
        for (const auto& item : fs::directory_iterator(folder))
          if (item.path().extension() == ".png") fs::remove(item.path());
      const auto kind = KindOf(name) == EntryKind::kIcons ? tools::ImageSetKind::kIcons : tools::ImageSetKind::kFrames;
      const tools::ImageSetExport result = tools::ImageSetToFolder(data, kind, folder, palette);
      for (const std::string& note : result.notes) Warn(name + ": " + note);
      if (!result.fault.empty()) Warn(name + ": " + result.fault + "; the program stops at it");
      if (!result.exact) {
        Warn(name + ": the folder cannot stand for it; the pack command uses the native file");
        return {};
      }
      return base;
    }
    case EntryKind::kModule: {
      const tools::PackedModuleInfo info = tools::InspectPackedModule(data);
      for (const std::string& note : info.notes) Warn(name + ": " + note);
      const std::vector<uint8_t> standard = tools::PackedToStandard(data);
      tools::WriteFileAtomic(dir / (base + ".mod"), standard);
      if (!info.refusal.empty()) Warn(name + ": " + info.refusal);
      // Only the native file holds what the program reads from an entry
      // cut short, or one that packing refuses (the loader cuts a sample
      // packing does not take).
      if (!info.refusal.empty() || info.cut_short) {
        Warn(name + ": the module cannot stand for it; the pack command uses the native file");
        return {};
      }
      try {
        tools::StandardToPacked(standard);
      } catch (const tools::ModuleError& error) {
        Warn(name + ": " + error.what() + "; the pack command uses the native file");
        return {};
      }
      return base + ".mod";
    }
    case EntryKind::kOther:
      return {};
  }
  return {};
}

}  // namespace

int Export(const std::string& bank_path, const std::string& dir_name, bool force, const std::string& self) {
  const std::vector<uint8_t> bank = tools::ReadFileBytes(bank_path);
  const tools::BankDirectory directory = tools::ReadDirectory(bank);
  if (!directory.fault.empty()) Warn(bank_path + ": " + directory.fault);
  const fs::path dir(dir_name);
  fs::create_directories(dir);
  if (!force && !fs::is_empty(dir)) throw tools::BankError(dir_name + ": not empty (use --force to write into it)");
  const std::array<uint8_t, 768> palette = ImagePalette(bank, directory);

  std::set<std::string> entries_seen;
  std::set<std::string> modern_names;
  // Run by the same name as this run, the command works when pasted into
  // the same shell, whether banktool was found on the path or named by one.
  std::string command = ShellWord(self.empty() ? "banktool" : self) + " pack " + ShellWord(bank_path);
  for (const tools::EntryInfo& e : directory.entries) {
    const std::optional<std::string> dos = tools::DosName(e.name);
    if (!dos || *dos != e.name) {
      Warn("an entry named \"" + Printable(e.name) + "\" cannot be a file here, and the program never finds it: left out");
      continue;
    }
    if (!entries_seen.insert(e.name).second) {
      Warn("a second " + e.name + ", which the program never finds: left out");
      continue;
    }
    if (const std::string damage = tools::EntryDamage(bank, e); !damage.empty()) {
      Warn(e.name + ": " + damage + ": left out");
      continue;
    }
    const std::vector<uint8_t> data = tools::UnpackEntry(bank, e).data;
    tools::WriteFileAtomic(dir / e.name, data);
    std::string source = e.name;
    if (KindOf(e.name) != EntryKind::kOther) {
      if (!modern_names.insert(ModernBase(e.name)).second) {
        Warn(e.name + ": another entry's modern form is named " + ModernBase(e.name) + "; the pack command uses the native file");
      } else {
        try {
          if (const std::string modern = WriteModern(e.name, data, dir, force, palette); !modern.empty()) source = modern;
        } catch (const std::invalid_argument& error) {
          Warn(e.name + ": " + error.what() + "; the pack command uses the native file");
        }
      }
    }
    command += " " + ShellWord(e.name + "=" + (dir / source).string());
  }
  std::printf("%s\n", command.c_str());
  return 0;
}

}  // namespace banktool
