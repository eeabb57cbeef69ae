/*
 * Makes the demo's bank entries in memory and writes them out with the settings and scores.
 * WriteDemoFolder looks for existing game files before it creates or writes anything, so a refused
 * folder stays untouched. The three files are written one after another, so a failure midway
 * leaves the earlier ones, and the next run then needs `overwrite`.
 */
#include "tools/demo/demo_folder.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "tools/demo/digits.h"
#include "tools/demo/font.h"
#include "tools/demo/game_files.h"
#include "tools/demo/picture.h"
#include "tools/demo/tune.h"
#include "tools/lib/frame_set_writer.h"
#include "tools/lib/icon_set_writer.h"
#include "tools/lib/module_writer.h"
#include "tools/lib/pcx_writer.h"
#include "tools/lib/whole_file.h"

namespace demo {

std::vector<tools::BankEntry> BankEntries() {
  // Painted once, as the pixels are indices into this same palette.
  const Picture picture = PaintPicture();
  return {
      {"CONT3.PCX", tools::WritePcx(picture.image, picture.palette)},
      {"ZUNKO1.JFT", tools::WriteFrameSet(MakeFont())},
      {"CONTDIG.ICO", tools::WriteIconSet(MakeDigits())},
      {"CONTINUE.4MD", tools::WriteModule(ComposeTune())},
  };
}

namespace {

constexpr const char* kConfigName = "ZUNKO.CFG";
constexpr const char* kScoreName = "ZUNKO.TOP";

std::string Upper(std::string name) {
  // Taking unsigned char matters: toupper is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  return name;
}

// The first file of a game folder found in `directory`, or "".
std::string GameFileIn(const std::filesystem::path& directory) {
  std::error_code ec;
  // A missing directory gives false here instead of throwing, and so counts as holding no game
  // file.
  if (!std::filesystem::is_directory(directory, ec)) return "";
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    const std::string upper = Upper(name);
    // The bank's name is lower case and needs Upper; the other two constants must stay upper case
    // to match.
    if (upper == Upper(kBankName) || upper == kConfigName || upper == kScoreName) return name;
  }
  return "";
}

}  // namespace

void WriteDemoFolder(const std::filesystem::path& directory, bool overwrite) {
  if (!overwrite) {
    const std::string found = GameFileIn(directory);
    if (!found.empty())
      throw tools::BankError(directory.string() + " is a game folder already (it holds " + found +
                             "); --force writes over it");
  }
  std::filesystem::create_directories(directory);
  tools::PackBank(directory / kBankName, BankEntries());
  tools::WriteFileAtomic(directory / kConfigName, ConfigBytes());
  tools::WriteFileAtomic(directory / kScoreName, ScoreBytes());
}

}  // namespace demo
