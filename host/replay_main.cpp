// cont-replay: runs the program in the current directory on the headless
// machine as fast as the host allows, with scripted input, and records
// what it showed and played. Exits with the program's exit code.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "host/psf_font.h"
#include "host/card_placement.h"
#include "host/replay_front_end.h"
#include "host/replay_options.h"
#include "host/replay_script.h"
#include "host/replay_time.h"
#include "pc/machine.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;
constexpr int kTimedOut = 124;

int Refuse(const std::string& message) {
  std::fprintf(stderr, "cont-replay: %s\n%s", message.c_str(), host::kReplayUsage);
  return kBadUsage;
}

// A file it was given that cannot be used: nothing wrong with the command
// line, so no usage after the line.
int Fail(const std::string& message) {
  std::fprintf(stderr, "cont-replay: %s\n", message.c_str());
  return kFailed;
}

}  // namespace

int main(int argc, char** argv) {
  host::ReplayOptions options;
  std::string error;
  if (!host::ParseReplayOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
    return Refuse(error);
  if (options.help || options.version) {
    std::fputs(options.help ? host::kReplayUsage : host::kReplayVersion, stdout);
    return 0;
  }

  host::Script script;
  if (options.script) {
    std::ifstream in(*options.script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return Fail("cannot read script " + options.script->string());
    if (!host::ParseScript(text.str(), script, error))
      return Fail("script " + options.script->string() + ": " + error);
  }
  if (options.frames_dir) {
    std::error_code ec;
    std::filesystem::create_directories(*options.frames_dir, ec);
    if (!std::filesystem::is_directory(*options.frames_dir))
      return Fail("cannot make the frames directory " + options.frames_dir->string());
  }

  // Without a console font the text screen is drawn blank; the run and its
  // other outputs are unaffected.
  auto font = host::PsfFont::LoadDefault();
  if (!font) std::fprintf(stderr, "cont-replay: no 8x16 console font found, text shown blank\n");

  pc::MachineConfig config;
  config.directory = std::filesystem::current_path();
  config.program_path = options.name;
  config.args = options.args;
  if (options.heap_kib)
    config.heap_end = static_cast<uint16_t>(config.heap_start + *options.heap_kib * 64);
  config.sound_card = options.sound_card;
  config.mouse = options.mouse;
  host::PlaceCardFromConfig(config.directory, config);

  pc::Machine machine(config);
  // A stick plugged in for the whole run, centred and with its buttons up
  // until the script moves it.
  if (script.uses_joystick) {
    pc::AttachStick(machine);
    pc::SetStick(machine, 50, 50, 0);
  }
  const host::PsfFont no_font;
  host::ReplayFrontEnd front_end(machine, options, std::move(script), font ? *font : no_font);
  machine.SetFrontEnd(&front_end);

  int code = 0;
  try {
    code = machine.Run(ContinueScreen);
  } catch (const host::TimeLimitReached&) {
    code = kTimedOut;
  }
  // The run's end line stands as it happened; an output that could not be
  // written (named on standard error) makes it a failed run all the same,
  // or a caller would take the missing file for made.
  const bool written = front_end.Finish();
  std::printf("exit code %d at %s s\n", code, host::FormatSeconds(machine.Now()).c_str());
  return written ? code : kFailed;
}
