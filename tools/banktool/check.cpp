// banktool check: reads a game folder the way the program does and says,
// one line each, what will go wrong or look wrong when it runs there.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "tools/banktool/commands.h"
#include "tools/banktool/entry_kind.h"
#include "tools/banktool/palette_notes.h"
#include "tools/banktool/play_folder.h"
#include "tools/lib/frame_set_writer.h"
#include "tools/lib/image_set_reader.h"
#include "tools/lib/module_convert.h"
#include "tools/lib/picture_png.h"
#include "tools/lib/whole_file.h"

namespace banktool {
namespace fs = std::filesystem;

namespace {

// Size of the settings record and offsets into it. CheckSettings fills the record to this size
// whatever the file holds, so the offsets can be used without a check.
constexpr std::size_t kConfigSize = 53;
constexpr std::size_t kSoundDeviceAt = 0;
constexpr std::size_t kMusicOffAt = 3;
constexpr std::size_t kCreditsAt = 29;
// The countdown uses images 0 to 9 and draws each with its top left corner at (140, 50).
constexpr int kDigits = 10;
constexpr int kDigitX = 140;
constexpr int kDigitY = 50;
constexpr int kStripRows = 45;  // the rows 50 to 94 that each step restores
constexpr int kCreditsX = 240;
constexpr int kCreditsY = 185;
// The fixed text of the credits line and the ten digits, so the font is checked for whatever
// number of credits is set.
constexpr const char* kCreditsChars = "CREDITS: 0123456789";

using Problems = std::vector<std::string>;

// The file DOS finds for `name` in `dir`: the exact name, else the first
// in byte order of those that differ from it only in case.
std::optional<fs::path> FindDosFile(const fs::path& dir, const std::string& name) {
  // The link itself is looked at, not its target, so a dangling link counts as found. The callers'
  // stat() then fails on it and they report a file that cannot be opened, not a missing one.
  std::error_code error;
  if (fs::symlink_status(dir / name, error).type() != fs::file_type::not_found && !error) return dir / name;
  auto lower = [](std::string s) {
    // tolower is undefined for negative values, which a plain char above 127 may be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::optional<fs::path> found;
  // A directory is listed in no set order, so the smallest name is kept: of "Zunko.cfg" and
  // "zunko.cfg" the first wins, as 'Z' sorts before 'z'. A folder that cannot be read gives an
  // empty loop and no file.
  for (const auto& item : fs::directory_iterator(dir, error)) {
    const std::string entry = item.path().filename().string();
    if (lower(entry) == lower(name) && (!found || entry < found->filename().string())) found = item.path();
  }
  return found;
}

std::string Abort(const std::string& reason) { return "the program ends with \"Aborted: (255) " + reason + "\""; }

// Returns the 53 bytes the rest of the check works with, 0 wherever the file is missing, cannot be
// opened or is too short. A file of 20 bytes fills bytes 0 to 19; byte 29 then reads 0, so the
// credits are reported as well as the size.
std::vector<uint8_t> CheckSettings(const fs::path& dir, Problems& problems) {
  std::vector<uint8_t> record(kConfigSize, 0);
  const std::optional<fs::path> cfg = FindDosFile(dir, "ZUNKO.CFG");
  struct stat st {};
  if (!cfg) {
    problems.push_back("ZUNKO.CFG is missing: every setting reads as 0");
  } else if (stat(cfg->c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) {
    problems.push_back("ZUNKO.CFG cannot be opened for reading and writing (read-only or not a plain file): "
                       "the program takes it as missing, every setting 0");
  } else {
    const std::vector<uint8_t> bytes = tools::ReadFileBytes(*cfg);
    if (bytes.size() < kConfigSize)
      problems.push_back("ZUNKO.CFG has " + std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes") +
                         ", not 53: bytes " + std::to_string(bytes.size()) + " to 52 read as 0");
    // Bytes past the 53rd are dropped without a note.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kConfigSize), record.begin());
  }
  if (record[kCreditsAt] == 0)
    problems.push_back("credits 0 (ZUNKO.CFG byte 29): a continue is refused and the countdown runs out (exit code 100)");
  // Music off is reported only for device 2 or 3; with another device there is no tune to silence.
  const uint8_t device = record[kSoundDeviceAt];
  if (device != 2 && device != 3)
    problems.push_back("sound device " + std::to_string(device) + " (ZUNKO.CFG byte 0) means no music; 2 or 3 plays the tune");
  else if (record[kMusicOffAt] != 0)
    problems.push_back("music off (ZUNKO.CFG byte 3) is set: the tune plays silent");
  return record;
}

// The font is read twice, with the wider record limit first. A font that fails there is reported
// as damaged, so the second read can only fail on a record too big for the narrower limit, which
// ends the program with another message. Either fault ends the check, as the frames cannot be
// judged.
void CheckFont(const std::vector<uint8_t>& data, uint8_t credits, Problems& problems) {
  // A record above 16 bits is damage; one that fits 16 bits but no segment
  // block is refused by the heap, with the loader's own memory error.
  const tools::ImageSet whole = tools::ReadImageSet(data, tools::kMaxFrames, tools::kMaxImageRecord);
  if (!whole.fault.empty()) {
    problems.push_back(std::string(kFontEntry) + ": " + whole.fault + ": " + Abort("Damaged entry in bank: ZUNKO1.JFT"));
    return;
  }
  const tools::ImageSet font = tools::ReadImageSet(data, tools::kMaxFrames, tools::kMaxFrameRecord);
  if (!font.fault.empty()) {
    problems.push_back(std::string(kFontEntry) + ": " + font.fault +
                       ": the program ends with \"error allocating memory for frames\" (exit code 255)");
    return;
  }
  std::string missing;
  std::string blank;
  for (const char* c = kCreditsChars; *c; ++c) {
    const auto code = static_cast<unsigned char>(*c);
    const std::string shown = std::string(" '") + *c + "'";
    // Letters such as E and D come up more than once in the line; each is named once.
    if ((missing + blank).find(shown) != std::string::npos) continue;
    if (code >= font.images.size()) {
      missing += shown;
    } else if (*c != ' ') {
      // A frame without pixels passes all_of too, so an empty frame and one of only index 0 are
      // both said to draw nothing. The space is left out, since it is meant to be blank.
      const std::vector<uint8_t>& pixels = font.images[code].pixels;
      if (std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p == 0; })) blank += shown;
    }
  }
  if (!missing.empty()) problems.push_back(std::string(kFontEntry) + " has no frame for" + missing + ": the credits line leaves them out");
  if (!blank.empty()) problems.push_back(std::string(kFontEntry) + "'s frames for" + blank + " draw nothing");
  const std::string line = "CREDITS: " + std::to_string(credits);
  // Each character adds its width and a gap of 1, and the start at -1 takes back the gap after the
  // last. "CREDITS: 3" in frames 7 wide is 10 * 8 - 1 = 79 pixels and ends at 319, which fits; at
  // 8 wide it is 89 and passes 320.
  int width = -1;
  int height = 0;
  for (const char c : line) {
    const auto code = static_cast<unsigned char>(c);
    const tools::Bitmap* frame = code < font.images.size() ? &font.images[code] : nullptr;
    // A character without a frame still moves the line on by the gap.
    width += (frame ? frame->width : 0) + 1;
    height = std::max<int>(height, frame ? frame->height : 0);
  }
  if (kCreditsX + width > tools::kScreenWidth)
    problems.push_back("the credits line \"" + line + "\" is " + std::to_string(width) +
                       " pixels wide and is cut at the screen's right edge (it starts at x 240)");
  if (kCreditsY + height > tools::kScreenHeight)
    problems.push_back("the credits line's frames are up to " + std::to_string(height) +
                       " rows tall and are cut at the screen's bottom (the line starts at row 185)");
  if (font.cut_short) problems.push_back(std::string(kFontEntry) + ": frame " + std::to_string(*font.cut_short) + " is cut short by the entry's end");
}

// Sizes other than 320x200 get one line that carries the screen note with it; a picture of the
// right size gets the note alone, if there is one.
void CheckPicture(const std::vector<uint8_t>& data, Problems& problems) {
  const tools::ShownPcx shown = tools::ShowPcx(data);
  const std::string note = tools::PcxScreenNote(shown);
  const std::string name = kPictureEntry;
  if (shown.width != tools::kScreenWidth || shown.height != tools::kScreenHeight)
    problems.push_back(name + ": resolution fields " + std::to_string(shown.width) + "x" + std::to_string(shown.height) +
                       " (offsets 12 and 14), not 320x200: " + note);
  else if (!note.empty())
    problems.push_back(name + ": " + note);
  if (shown.cut_short) problems.push_back(name + ": its pixel data ends early; the rest of the picture stays colour 0");
  // The program sets these two colours itself for the credits line, so a picture that uses them
  // with other values changes its look.
  for (const uint8_t colour : {tools::kCreditsDarkGrey, tools::kCreditsLightGrey}) {
    const uint8_t level = colour == tools::kCreditsDarkGrey ? 30 : 50;
    bool differs = false;
    // Palette bytes are 8 bits and the levels 6, so the low two bits are dropped before comparing:
    // 120 to 123 count as 30, and 200 to 203 as 50.
    for (int c = 0; c < 3; ++c) differs = differs || shown.file_palette[colour * 3 + c] >> 2 != level;
    // Only the first 320 * 200 = 64000 bytes of the window are on the screen, so a colour used
    // past them is not reported.
    const auto screen_end = shown.window.begin() + tools::kScreenWidth * tools::kScreenHeight;
    if (differs && std::find(shown.window.begin(), screen_end, colour) != screen_end)
      problems.push_back(name + ": its pixels of colour " + std::to_string(colour) +
                         " show as the credits line's grey, which the program sets there");
  }
}

// Too few images are reported but do not stop the check, so those present are still looked at.
// Images past the tenth are passed over, as the countdown does not draw them.
void CheckDigits(const std::vector<uint8_t>& data, Problems& problems) {
  const tools::ImageSet digits = tools::ReadImageSet(data, tools::kMaxIcons, tools::kMaxImageRecord);
  const std::string name = kDigitsEntry;
  if (!digits.fault.empty()) {
    problems.push_back(name + ": " + digits.fault + ": " + Abort("Damaged entry in bank: CONTDIG.ICO"));
    return;
  }
  // With 7 images, steps 7 to 9 have no digit.
  if (digits.images.size() < kDigits)
    problems.push_back(name + " has " + std::to_string(digits.images.size()) + " images, not 10: the countdown shows no digit for steps " +
                       std::to_string(digits.images.size()) + " to 9");
  for (std::size_t k = 0; k < std::min<std::size_t>(kDigits, digits.images.size()); ++k) {
    const tools::Bitmap& image = digits.images[k];
    const std::string which = name + " image " + std::to_string(k) + " (" + std::to_string(image.width) + "x" +
                              std::to_string(image.height) + ")";
    // An empty image can neither leave a trail nor pass an edge, so the size checks are skipped.
    if (image.width == 0 || image.height == 0) {
      problems.push_back(which + " has no pixels: nothing shows for it");
      continue;
    }
    // Each step restores rows 50 to 94 only. An image of 50 rows reaches row 99, so its last 5
    // rows stay.
    if (image.height > kStripRows)
      problems.push_back(which + " is taller than 45 rows: its rows below row 94 stay on the screen as a trail");
    // From (140, 50) there is room for 180 columns and 150 rows.
    if (kDigitX + image.width > tools::kScreenWidth || kDigitY + image.height > tools::kScreenHeight)
      problems.push_back(which + " drawn at (140, 50) passes the screen's edge and is cut");
  }
  if (digits.cut_short) problems.push_back(name + ": image " + std::to_string(*digits.cut_short) + " is cut short by the entry's end");
}

// A refused module still has its notes reported, after the refusal.
void CheckTune(const std::vector<uint8_t>& data, Problems& problems) {
  const tools::PackedModuleInfo info = tools::InspectPackedModule(data);
  const std::string name = kTuneEntry;
  if (!info.refusal.empty()) problems.push_back(name + ": " + info.refusal + ": " + Abort("Damaged entry in bank: CONTINUE.4MD"));
  for (const std::string& note : info.notes) problems.push_back(name + ": " + note);
}

// Digits or a font that have no colour of their own on this picture.
void CheckColours(const std::vector<uint8_t>& picture, const std::optional<std::vector<uint8_t>>& font,
                  const std::optional<std::vector<uint8_t>>& digits, Problems& problems) {
  // Marks the palette indices seen on the visible screen, to set against those the font and the
  // digits draw with.
  const tools::ShownPcx shown = tools::ShowPcx(picture);
  std::array<bool, 256> used{};
  for (std::size_t i = 0; i < std::size_t{tools::kScreenWidth} * tools::kScreenHeight; ++i) used[shown.window[i]] = true;
  // The limits passed in are those CheckFont and CheckDigits read with, so the images compared are
  // the ones the program would draw. An entry the bank does not have is skipped.
  const auto check = [&](const char* name, const std::optional<std::vector<uint8_t>>& data, std::size_t slots, std::size_t record) {
    if (!data) return;
    const tools::ImageSet set = tools::ReadImageSet(*data, slots, record);
    if (const std::string note = SharedIndicesNote(name, DrawnIndices(set.images), used, shown.file_palette); !note.empty())
      problems.push_back(note);
  };
  check(kFontEntry, font, tools::kMaxFrames, tools::kMaxFrameRecord);
  check(kDigitsEntry, digits, tools::kMaxIcons, tools::kMaxImageRecord);
}

// `settings` must be the full record from CheckSettings, since it is indexed without a size check.
// Without a bank file there is nothing more to look at, so both failures return at once.
void CheckBank(const fs::path& dir, const std::vector<uint8_t>& settings, Problems& problems) {
  const std::optional<fs::path> path = FindDosFile(dir, kBankFile);
  struct stat st {};
  if (!path) {
    problems.push_back(std::string(kBankFile) + " is missing: " + Abort("zunko.-0 bank does not exist. (2)"));
    return;
  }
  // stat() follows links, so a link to a plain file is accepted, while a dangling one that
  // FindDosFile let through ends here.
  if (stat(path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    problems.push_back(std::string(kBankFile) + " is not a plain file: " + Abort("zunko.-0 bank does not exist. (5)"));
    return;
  }
  const std::vector<uint8_t> bank = tools::ReadFileBytes(*path);
  const tools::BankDirectory directory = tools::ReadDirectory(bank);
  const bool music = settings[kSoundDeviceAt] == 2 || settings[kSoundDeviceAt] == 3;
  // Finds the first entry whose stored length and name both match; a later one of the same name is
  // not looked at. A damaged entry is reported but still unpacked, so the checks that follow judge
  // what the program would get. A missing one is reported here, and the caller skips its check.
  auto entry = [&](const std::string& name) -> std::optional<std::vector<uint8_t>> {
    for (const tools::EntryInfo& e : directory.entries) {
      if (e.name_length != name.size() || e.name != name) continue;
      if (const std::string damage = tools::EntryDamage(bank, e); !damage.empty())
        problems.push_back(name + " is damaged in the bank (" + damage + "): the program reads whatever unpacks");
      return tools::UnpackEntry(bank, e).data;
    }
    // The tune is loaded only for sound device 2 or 3. Without one its absence does not end the
    // program yet, and the message says so.
    const bool loaded = name != kTuneEntry || music;
    problems.push_back("no entry " + name + " in zunko.-0: " + Abort("File not found in bank: " + name) +
                       (loaded ? "" : " once music is on"));
    return std::nullopt;
  };
  // In the order the program loads them.
  const auto font = entry(kFontEntry);
  if (font) CheckFont(*font, settings[kCreditsAt], problems);
  const auto picture = entry(kPictureEntry);
  if (picture) CheckPicture(*picture, problems);
  const auto digits = entry(kDigitsEntry);
  if (digits) CheckDigits(*digits, problems);
  if (const auto data = entry(kTuneEntry)) CheckTune(*data, problems);
  // Needs the picture together with the other two entries, so it comes after their own checks; it
  // still runs if the font or the digits are missing.
  if (picture) CheckColours(*picture, font, digits, problems);
}

}  // namespace

// Returns 0 when there is nothing to report and 1 when there is. A folder that does not exist
// throws instead, before anything is printed.
int Check(const std::string& dir_name) {
  const fs::path dir(dir_name);
  if (!fs::is_directory(dir)) throw tools::BankError(dir_name + ": not a folder");
  Problems problems;
  // The settings come first because the bank's checks depend on them: the credits for the width of
  // the line, the sound device for whether the tune is needed.
  const std::vector<uint8_t> settings = CheckSettings(dir, problems);
  CheckBank(dir, settings, problems);
  // The runs show whatever ends the program that the rules above do not
  // foresee; what they do foresee is not said twice.
  const auto print = [](const Problems& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  };
  std::vector<PlayedRun> runs;
  try {
    runs = PlayFolder(dir);
  } catch (const tools::BankError&) {
    // Printing waits until the runs are done, so without this line an exception from PlayFolder
    // would lose what the rules had found.
    print(problems);  // what the rules found stands without the runs
    throw;
  }
  // The new lines go into a vector of their own because `problems` is an input here; they are
  // added once the comparison is done.
  const std::vector<std::string> played = PlayProblems(runs, settings[kCreditsAt], problems);
  problems.insert(problems.end(), played.begin(), played.end());
  print(problems);
  if (problems.empty()) std::printf("%s: nothing to report (%s)\n", dir_name.c_str(), PlaySummary(runs).c_str());
  return problems.empty() ? 0 : 1;
}

}  // namespace banktool
