/*
 * Reads the command words once from left to right and stores what they ask for in the caller's
 * ReplayOptions. The index i is shared by the whole pass: an option that takes a value moves it
 * one word further, and where the loop stops it marks the start of the program's own arguments,
 * which are copied last. The first wrong word ends the pass with a message in `error`, which
 * replay_main prints ahead of the usage text.
 */
#include "host/replay_options.h"

#include <algorithm>

#include "host/replay_time.h"
#include "host/whole_number.h"

namespace host {

// The defaults and ranges quoted here are plain text. The name cont and the 600 seconds repeat the
// initialisers in ReplayOptions, so a change to one needs a change to the other. The text ends in
// its own newline because its printers add none.
const char* const kReplayUsage =
    "usage: cont-replay [OPTIONS] [--] ARG...\n"
    "Runs the continue screen in the current directory (the game folder) on a headless machine, as fast as\n"
    "the host allows, with ARG... as its command line (-RUN to show the countdown; a lone -- for none).\n"
    "Its last line is \"exit code N at T s\", and it exits with the program's exit code.\n"
    "Options:\n"
    "  --help                this text\n"
    "  --version             the version\n"
    "  --name NAME           argument 0 as the program sees it (default: cont)\n"
    "  --script FILE         timed input, one event a line, \"<seconds> <event>\", '#' starts a comment:\n"
    "                          key down CODE | key up CODE   set-1 scan code in hex (1c); extended keys e0-prefixed (e038)\n"
    "                          joy X Y BUTTONS               stick 0..100 per axis (50 50 is centre), BUTTONS 0..15\n"
    "                          mouse X Y                     pointer position in the driver's units\n"
    "                          close                         the window is closed\n"
    "  --shot SECONDS:FILE   the picture on the display at that machine time, as PNG (repeatable)\n"
    "  --frames DIR          every displayed frame that differs from the one before, as DIR/<ms, 8 digits>.png\n"
    "  --wav FILE            what the sound card played, 8-bit unsigned mono WAV at the card's rate\n"
    "  --text FILE           at the end, the 25 rows of the text screen\n"
    "  --heap KIB            size of the program heap\n"
    "  --no-sound-card, --no-mouse    a machine without them\n"
    "  --time-limit SECONDS  end a run that has not ended by that machine time with exit code 124 (default 600)\n"
    "Exit codes: the program's (10, 100, 255, 203), 124 at the time limit, 2 for a wrong command line,\n"
    "1 when a file it was given cannot be read or written.\n";

// Joined from adjacent literals, so CONT_VERSION has to expand to a string literal.
const char* const kReplayVersion = "cont-replay (cont) " CONT_VERSION "\n";

namespace {

// The heap runs from 1000:0000 up to at most the video memory at A000:0000.
constexpr uint16_t kMaxHeapKib = (0xA000 - 0x1000) / 64;

}  // namespace

// Options are stored as they are met, so after a false return `options` holds a mix of defaults
// and the words read before the bad one.
bool ParseReplayOptions(const std::vector<std::string>& argv, ReplayOptions& options,
                        std::string& error) {
  size_t i = 0;
  // Options end at "--" or at the first word that is not one, so that both
  // "cont-replay -- -RUN" and "cont-replay -RUN" run the program with -RUN.
  for (; i < argv.size(); ++i) {
    const std::string& option = argv[i];
    // Stepping past the "--" here keeps it out of the program's arguments; the break skips the
    // loop's own increment.
    if (option == "--") {
      ++i;
      options.args_given = true;
      break;
    }
    // rfind with position 0 can match only at the start, which makes this a prefix test. i stays
    // on the word, so for "--no-mouse -RUN" it stops at 1 and args becomes {"-RUN"}.
    if (option.rfind("--", 0) != 0) {
      options.args_given = true;
      break;
    }
    // Reading goes on after these two, so "--help --bogus" is still refused as a wrong command
    // line.
    if (option == "--help" || option == "--version") {
      (option == "--help" ? options.help : options.version) = true;
      continue;
    }
    if (option == "--no-sound-card") {
      options.sound_card = false;
      continue;
    }
    if (option == "--no-mouse") {
      options.mouse = false;
      continue;
    }
    static const char* const kWithValue[] = {"--name", "--script", "--shot", "--frames",
                                             "--wav",  "--text",   "--heap", "--time-limit"};
    // Checked before looking for a value, so an unknown word at the very end is reported as
    // unknown and not as lacking a value.
    if (std::find(std::begin(kWithValue), std::end(kWithValue), option) == std::end(kWithValue)) {
      error = "unknown option " + option;
      return false;
    }
    if (i + 1 == argv.size()) {
      error = "option " + option + " needs a value";
      return false;
    }
    // Moves i onto the value, and the loop's increment then goes to the next option; `option`
    // still refers to the name before it. The value is taken as it stands, even when it starts
    // with "--".
    const std::string& value = argv[++i];
    if (option == "--name") {
      if (value.empty()) {
        error = "option --name needs a non-empty NAME";
        return false;
      }
      options.name = value;
    } else if (option == "--script") {
      options.script = value;
    } else if (option == "--shot") {
      // The first colon splits the value, so the file name may contain more of them: "2.5:a:b.png"
      // is the file a:b.png at 2.5 seconds.
      const size_t colon = value.find(':');
      const auto time = colon == std::string::npos ? std::nullopt
                                                    : ParseSeconds(std::string_view(value).substr(0, colon));
      // Without a colon `time` is empty and the second test is not reached. That second test
      // refuses an empty file name, as in "2:".
      if (!time || colon + 1 == value.size()) {
        error = "option --shot needs SECONDS:FILE, not '" + value + "'";
        return false;
      }
      // Shots add up in the order given, and ReplayFrontEnd sorts them by time. For the other
      // options with a value, a repeat replaces the earlier one.
      options.shots.push_back({*time, value.substr(colon + 1)});
    } else if (option == "--frames") {
      options.frames_dir = value;
    } else if (option == "--wav") {
      options.wav = value;
    } else if (option == "--text") {
      options.text = value;
    } else if (option == "--heap") {
      uint16_t kib = 0;
      // The limit is 0x9000 paragraphs of 16 bytes divided by 64, that is 576 KiB. replay_main
      // multiplies by 64 again to get paragraphs.
      if (!ParseWhole(value, 10, kib, 0, kMaxHeapKib)) {
        error = "option --heap needs KiB from 0 to " + std::to_string(kMaxHeapKib) + ", not '" +
                value + "'";
        return false;
      }
      options.heap_kib = kib;
    } else {  // --time-limit
      const auto limit = ParseSeconds(value);
      if (!limit) {
        error = "option --time-limit needs SECONDS, not '" + value + "'";
        return false;
      }
      options.time_limit = *limit;
    }
  }
  // When the options used up all words, i equals argv.size() and args ends up empty.
  options.args.assign(argv.begin() + static_cast<std::ptrdiff_t>(i), argv.end());
  // An empty args alone can't tell a lone "--" from nothing at all, hence the separate flag. Help
  // and version run no program and need no command line.
  if (!options.args_given && !options.help && !options.version) {
    error = "no command line for the program: give it after the options (-RUN), or a lone -- for none";
    return false;
  }
  return true;
}

}  // namespace host
