#include "host/replay_options.h"

#include <algorithm>

#include "host/replay_time.h"
#include "host/whole_number.h"

namespace host {

const char* const kReplayUsage =
    "usage: cont-replay [OPTIONS] [--] [ARG...]\n"
    "  --name NAME  --script FILE  --shot SECONDS:FILE  --frames DIR  --wav FILE\n"
    "  --text FILE  --heap KIB  --no-sound-card  --no-mouse  --time-limit SECONDS\n";

namespace {

// The heap runs from 1000:0000 up to at most the video memory at A000:0000.
constexpr uint16_t kMaxHeapKib = (0xA000 - 0x1000) / 64;

}  // namespace

bool ParseReplayOptions(const std::vector<std::string>& argv, ReplayOptions& options,
                        std::string& error) {
  size_t i = 0;
  // Options end at "--" or at the first word that is not one, so that both
  // "cont-replay -- -RUN" and "cont-replay -RUN" run the program with -RUN.
  for (; i < argv.size(); ++i) {
    const std::string& option = argv[i];
    if (option == "--") {
      ++i;
      break;
    }
    if (option.rfind("--", 0) != 0) break;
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
    if (std::find(std::begin(kWithValue), std::end(kWithValue), option) == std::end(kWithValue)) {
      error = "unknown option " + option;
      return false;
    }
    if (i + 1 == argv.size()) {
      error = "option " + option + " needs a value";
      return false;
    }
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
      const size_t colon = value.find(':');
      const auto time = colon == std::string::npos ? std::nullopt
                                                    : ParseSeconds(std::string_view(value).substr(0, colon));
      if (!time || colon + 1 == value.size()) {
        error = "option --shot needs SECONDS:FILE, not '" + value + "'";
        return false;
      }
      options.shots.push_back({*time, value.substr(colon + 1)});
    } else if (option == "--frames") {
      options.frames_dir = value;
    } else if (option == "--wav") {
      options.wav = value;
    } else if (option == "--text") {
      options.text = value;
    } else if (option == "--heap") {
      uint16_t kib = 0;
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
  options.args.assign(argv.begin() + static_cast<std::ptrdiff_t>(i), argv.end());
  return true;
}

}  // namespace host
