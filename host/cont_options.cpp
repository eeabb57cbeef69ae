/*
 * Builds one ContOptions from several sources in turn. ParseContOptions splits the text of each
 * earlier source into words, then walks the command line, and both go through ParseOption, which
 * writes straight into the same options, so a later word overwrites an earlier one.
 * OptionsFilePath and ReadOptionsFile supply the file's text beforehand. The window's size is
 * worked out only when asked for, after the parsing, so the order of --scale and --aspect does not
 * matter.
 */
#include "host/cont_options.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/user_folders.h"
#include "host/whole_number.h"

namespace host {

// The default size named here is DisplayChoices' scale of 3 times 320x240; a change to either has
// to be made in both. The text ends in a newline because it is printed as it stands.
const char* const kContUsage =
    "usage: cont [OPTIONS] -RUN\n"
    "       cont [OPTIONS] --demo\n"
    "Run in the game folder (zunko.-0, ZUNKO.CFG, ZUNKO.TOP); the game starts it with -RUN.\n"
    "Options, also read first from the file $XDG_CONFIG_HOME/cont/options (~/.config/cont/options;\n"
    "'#' starts a comment there), then from the environment variable CONT_OPTIONS; the later wins:\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "  --demo              run -RUN in the player's copy of the demo game folder, made the first time:\n"
    "                      $XDG_DATA_HOME/cont/demo (~/.local/share/cont/demo)\n"
    "  --fullscreen        start in full screen at the desktop's resolution\n"
    "  --window WxH        window size in pixels (default 960x720)\n"
    "  --scale N           window of N times 320x240 (320x200 with --aspect none)\n"
    "  --sharp             whole multiples of the picture's pixels only, no smoothing: black borders\n"
    "  --aspect 4:3|none   4:3 as on a monitor of its day (default), or square pixels\n"
    "  --stats             the front end's figures on standard error at the end\n"
    "  --record FILE       the input as it reached the program, for cont-replay --script FILE\n"
    "  --audio-driver NAME SDL's audio driver: pulseaudio, pipewire, alsa, dummy, ...\n"
    "  --no-fullscreen, --no-sharp, --no-stats   turn off the flag an earlier word set\n"
    "Keys:\n"
    "  Enter, Space, Escape, the Fire keys, gamepad A or B   continue\n"
    "  Alt+Q               emergency exit\n"
    "  F11, Alt+Enter      full screen on and off\n"
    "  F12                 screenshot into the current directory (cont-NNNN.png)\n"
    "Exit codes:\n"
    "  10                  continued, one credit taken off\n"
    "  100                 the countdown ran out\n"
    "  255                 emergency exit, window closed, an end signal, no -RUN, missing data, no display\n"
    "  203                 out of memory\n"
    "  2                   a bad option; nothing started\n"
    "  1                   the options file cannot be read, or a recording or the demo's copy\n"
    "                      cannot be written; nothing started\n";

// CONT_VERSION has to be a string literal, since the compiler joins it to its neighbours.
const char* const kContVersion = "cont " CONT_VERSION "\n";

namespace {

// Also bounds --scale through the picture's width: 16384 / 320 allows at most 51, a window 16320
// pixels wide.
constexpr int kLargestWindow = 16384;
constexpr int kPictureWidth = 320;

// Splits at the first 'x', so "960x720" gives 960 and 720. The size is stored only when both
// halves are good; a bad value leaves the earlier choice as it was.
bool WindowSize(const std::string& text, DisplayChoices& display) {
  const size_t x = text.find('x');
  int w = 0, h = 0;
  if (x == std::string::npos || !ParseWhole(text.substr(0, x), 10, w, 1, kLargestWindow) ||
      !ParseWhole(text.substr(x + 1), 10, h, 1, kLargestWindow))
    return false;
  display.width = w;
  display.height = h;
  return true;
}

// The option at words[i] (its value after it); false with `error` set when
// it is unknown or its value is bad.
bool ParseOption(const std::vector<std::string>& words, size_t& i, ContOptions& options, std::string& error) {
  // On success i ends up past the option and its value, if it takes one, which is what moves the
  // callers' loops on. On failure it may already stand on the value.
  const std::string& option = words[i];
  DisplayChoices& display = options.display;
  if (option == "--help") {
    options.help = true;
  } else if (option == "--version") {
    options.version = true;
  } else if (option == "--demo") {
    options.demo = true;
  } else if (option == "--fullscreen") {
    display.fullscreen = true;
  } else if (option == "--sharp") {
    display.whole = true;
  } else if (option == "--stats") {
    options.stats = true;
  } else if (option == "--no-fullscreen") {
    display.fullscreen = false;
  } else if (option == "--no-sharp") {
    display.whole = false;
  } else if (option == "--no-stats") {
    options.stats = false;
  } else if (option == "--window" || option == "--scale" || option == "--aspect" || option == "--record" ||
             option == "--audio-driver") {
    // Checked before i moves on, as there is no word to read after the last one. The words of one
    // source are parsed by themselves, so a value cannot come from the next source.
    if (i + 1 == words.size()) {
      error = "option " + option + " needs a value";
      return false;
    }
    const std::string& value = words[++i];
    if (option == "--window") {
      if (!WindowSize(value, display)) {
        error = "option --window needs WxH, each 1.." + std::to_string(kLargestWindow) + ", not '" + value + "'";
        return false;
      }
    } else if (option == "--scale") {
      if (!ParseWhole(value, 10, display.scale, 1, kLargestWindow / kPictureWidth)) {
        error = "option --scale needs N from 1 to " + std::to_string(kLargestWindow / kPictureWidth) + ", not '" +
                value + "'";
        return false;
      }
      // The later of --scale and --window sizes the window.
      display.width.reset();
      display.height.reset();
    } else if (option == "--aspect") {
      if (value != "4:3" && value != "none") {
        error = "option --aspect needs 4:3 or none, not '" + value + "'";
        return false;
      }
      display.aspect = value == "none" ? Aspect::kSquare : Aspect::k4To3;
    } else if (value.empty()) {
      // Reached only for --record and --audio-driver. Words split at blanks are never empty, so an
      // empty value comes from the command line, as in --record "".
      error = "option " + option + " needs a non-empty value";
      return false;
    } else if (option == "--record") {
      options.record = value;
    } else {
      options.audio_driver = value;
    }
  } else {
    error = "unknown option " + option;
    return false;
  }
  ++i;
  return true;
}

}  // namespace

// Width and height are set together by --window and cleared together by --scale, so a given width
// is not mixed with a scaled height. Scale 2 gives 640x480, or 640x400 with square pixels.
int DisplayChoices::WindowWidth() const { return width ? *width : scale * kPictureWidth; }
int DisplayChoices::WindowHeight() const { return height ? *height : scale * (aspect == Aspect::kSquare ? 200 : 240); }

std::optional<std::filesystem::path> OptionsFilePath() {
  const auto config = ConfigHome();
  if (!config) return std::nullopt;
  return *config / "cont" / "options";
}

bool ReadOptionsFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  // Emptied first, so that a missing file, which counts as success, yields no options.
  text.clear();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // Has to come before the test of ec, which may be set for a missing file as well.
  if (status.type() == std::filesystem::file_type::not_found) return true;
  if (ec) {
    error = ec.message();
    return false;
  }
  // A folder or a pipe there is a mistake to name, not something to wait on.
  if (status.type() != std::filesystem::file_type::regular) {
    error = "not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream read;
  // An empty file makes this insertion set the fail bit on `read`, not the bad bit on `in`, so it
  // still counts as read and gives an empty text.
  read << in.rdbuf();
  if (in.bad()) {
    error = "read error";
    return false;
  }
  text = read.str();
  return true;
}

bool ParseContOptions(const std::vector<OptionWords>& before, const std::vector<std::string>& argv,
                      ContOptions& options, std::string& error) {
  // Options are written as they are met, so after a false return `options` may hold part of what
  // was parsed.
  for (const OptionWords& source : before) {
    // Each word with the line it is on, for the messages.
    std::vector<std::string> words;
    // Runs parallel to `words`: lines[i] is the line of words[i]. Since the words of all lines are
    // gathered before parsing, a value may stand on the line below its option.
    std::vector<int> lines;
    std::istringstream text(source.text);
    int line_number = 0;
    for (std::string line; std::getline(text, line);) {
      ++line_number;
      // Blanks split and quotes mean nothing here, so a value with a blank in it can only be given
      // on the command line.
      std::istringstream in(line);
      for (std::string word; in >> word;) {
        // Only a '#' at the start of a word opens a comment: in "--record take#1 #new" the value
        // stays take#1 and #new is dropped.
        if (source.is_file && word[0] == '#') break;
        words.push_back(word);
        lines.push_back(line_number);
      }
    }
    const auto where = [&](size_t i) {
      return source.is_file ? source.where + ":" + std::to_string(lines[i]) : source.where;
    };
    for (size_t i = 0; i < words.size();) {
      // The program's arguments come from its command line only.
      if (words[i].rfind("--", 0) != 0 || words[i] == "--") {
        // Catches -RUN, a lone "--" and a stray value, such as the 3 in "--scale 2 3".
        error = "'" + words[i] + "' in " + where(i) + " is not an option of cont";
        return false;
      }
      // ParseOption moves i, so the option's own place is kept for the message.
      const size_t option = i;
      if (!ParseOption(words, i, options, error)) {
        error += " (in " + where(option) + ")";
        return false;
      }
    }
  }
  // The program's name is not in argv here, so the walk starts at 0. "--scale 2 -RUN" sets the
  // scale, skips its value and leaves -RUN as the program's only argument.
  for (size_t i = 0; i < argv.size();) {
    if (argv[i] == "--") {
      // What follows is the program's, even when it starts with "--".
      options.args.insert(options.args.end(), argv.begin() + static_cast<std::ptrdiff_t>(i) + 1, argv.end());
      break;
    }
    if (argv[i].rfind("--", 0) != 0) {
      options.args.push_back(argv[i++]);
      continue;
    }
    if (!ParseOption(argv, i, options, error)) return false;
  }
  // Waits until every source is parsed, because --demo may come from the file or the environment:
  // with it set there, "cont -RUN" is refused too. The caller fills in -RUN itself afterwards.
  if (options.demo && !options.args.empty()) {
    error = "--demo runs -RUN in the demo folder itself, without '" + options.args.front() + "'";
    return false;
  }
  return true;
}

}  // namespace host
