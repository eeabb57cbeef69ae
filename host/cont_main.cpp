// cont: the continue screen as a player meets it. Run in a game folder
// with -RUN, it shows the program in an SDL2 window with sound, paced to
// the wall clock, and exits with the program's exit code. Its own options
// (cont_options.h) choose the window and sound, report the front end's
// figures and record the session.
#include <fcntl.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "host/card_placement.h"
#include "host/cont_audio.h"
#include "host/cont_demo.h"
#include "host/cont_front_end.h"
#include "host/cont_options.h"
#include "host/cont_pad.h"
#include "host/cont_signals.h"
#include "host/cont_video.h"
#include "host/psf_font.h"
#include "host/session_record.h"
#include "host/text_screen.h"
#include "pc/machine.h"

namespace {

// The start of the process, for the time to the first picture and as
// machine time 0: as early as this program's own code runs, back-dated by
// the CPU time the process had used until then (the kernel's exec and the
// dynamic loader's work on the libraries).
host::ContFrontEnd::Clock::time_point ProcessStart() {
  const auto now = host::ContFrontEnd::Clock::now();
  timespec used{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) != 0) return now;
  return now - std::chrono::seconds(used.tv_sec) - std::chrono::nanoseconds(used.tv_nsec);
}
const auto kStarted = ProcessStart();

// An abort message is on the text screen, which the window closes with:
// repeat its lines in the terminal.
void PrintTextScreen(pc::Machine& machine) {
  for (const std::string& line : host::TextScreenRows(pc::TextScreen(machine)))
    if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
}

// While SDL probes for a display and a sound device, the libraries it tries
// (ALSA, Wayland) print their own complaints to standard error; the one line
// that says what is missing is ours.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      std::fflush(stderr);
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

int main(int argc, char** argv) {
  constexpr int kFailed = 1;
  constexpr int kBadUsage = 2;
  constexpr int kNoDisplay = 255;
  host::ContOptions options;
  std::string error;
  std::vector<host::OptionWords> before;
  if (const auto file = host::OptionsFilePath()) {
    host::OptionWords words{"", file->string(), true};
    if (!host::ReadOptionsFile(*file, words.text, error)) {
      std::fprintf(stderr, "cont: cannot read the options file %s: %s\n", file->c_str(), error.c_str());
      return kFailed;
    }
    before.push_back(std::move(words));
  }
  const char* environment = std::getenv("CONT_OPTIONS");
  before.push_back({environment ? environment : "", "CONT_OPTIONS"});
  if (!host::ParseContOptions(before, std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "cont: %s\n%s", error.c_str(), host::kContUsage);
    return kBadUsage;
  }
  if (options.help || options.version) {
    std::fputs(options.help ? host::kContUsage : host::kContVersion, stdout);
    return 0;
  }
  const std::string program_path = argc > 0 ? argv[0] : "cont";
  std::optional<std::filesystem::path> demo;
  if (options.demo) {
    demo = host::DemoCopy();
    if (!demo) {
      std::fprintf(stderr, "cont: no home folder for the demo (neither XDG_DATA_HOME nor HOME is set)\n");
      return kFailed;
    }
    if (!host::EnsureDemoCopy(host::DemoSource(), *demo, error)) {
      std::fprintf(stderr, "cont: cannot make the demo folder: %s\n", error.c_str());
      return kFailed;
    }
    options.args = {"-RUN"};
  }
  // A recording named on the command line is where the player stands, not
  // in the demo folder.
  std::optional<host::SessionRecord> record;
  if (options.record) {
    record.emplace();
    if (!record->Open(*options.record, program_path, options.args, error)) {
      std::fprintf(stderr, "cont: cannot write the recording %s (%s)\n", options.record->c_str(), error.c_str());
      return kFailed;
    }
  }
  if (demo) {
    std::error_code ec;
    std::filesystem::current_path(*demo, ec);
    if (ec) {
      std::fprintf(stderr, "cont: cannot enter the demo folder %s: %s\n", demo->c_str(), ec.message().c_str());
      return kFailed;
    }
  }

  // SDL sets up its subsystems one by one below, each allowed to fail.
  // The end signals are ours (cont_signals.h): SDL would turn them into
  // an event that waits for the next look at the queue.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetMainReady();
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "cont: %s\n", SDL_GetError());
    return 1;
  }
  // Over SDL_AUDIODRIVER too: the command line is the later word.
  if (options.audio_driver)
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.audio_driver->c_str(), SDL_HINT_OVERRIDE);
  std::string video_error, audio_error;
  std::optional<host::VideoOut> video(std::in_place);
  std::optional<host::AudioOut> audio(std::in_place);
  bool have_video = false, have_audio = false;
  {
    const QuietStderr quiet;
    // Told to end already: the program ends at its first step, and a
    // window or a sound device would only take time to open and close.
    if (!host::SignalArrived()) have_video = video->Open(options.display, video_error);
    if (!host::SignalArrived()) have_audio = audio->Open(audio_error);
  }
  // A signal is no missing device, and a device call it cut short says
  // nothing about the device either: not a word of them then.
  const bool told_to_end = host::SignalArrived();
  if (!have_video && !told_to_end) {
    // The continue screen is a picture: without one the player cannot
    // continue, and a countdown run blind would tell the game "no
    // continue". It ends as a start the program refuses does, with 255,
    // the files untouched (docs/faithfulness.md).
    std::fprintf(stderr, "cont: no display (%s), the continue screen cannot be shown\n", video_error.c_str());
    audio.reset();
    video.reset();
    SDL_Quit();
    return kNoDisplay;
  }
  if (!have_video) video.reset();
  if (!have_audio && !told_to_end)
    std::fprintf(stderr, "cont: no audio device (%s), running without sound\n", audio_error.c_str());
  if (!have_audio) audio.reset();
  SDL_GameController* pad = host::SignalArrived() ? nullptr : host::OpenFirstPad();

  auto font = host::PsfFont::LoadDefault();
  if (!font) std::fprintf(stderr, "cont: no 8x16 console font found, text shown blank\n");
  const host::PsfFont no_font;

  pc::MachineConfig config;
  config.directory = std::filesystem::current_path();
  config.program_path = program_path;
  config.args = options.args;
  host::PlaceCardFromConfig(config.directory, config);
  pc::Machine machine(config);
  // The program looks for a stick once, at its start.
  if (pad) pc::AttachStick(machine);

  host::ContFrontEnd front_end(machine, video ? &*video : nullptr, audio ? &*audio : nullptr, pad,
                               font ? *font : no_font, kStarted, record ? &*record : nullptr);
  machine.SetFrontEnd(&front_end);
  const int code = machine.Run(ContinueScreen);
  machine.SetFrontEnd(nullptr);
  // The tune to its last sample; not when the player or a signal closed it.
  if (audio && !front_end.close_requested()) audio->Drain();

  if (pc::CurrentFrame(machine).kind == pc::DisplayFrame::Kind::kText) PrintTextScreen(machine);
  if (options.stats) {
    const host::ContStats& figures = front_end.stats();
    std::fprintf(stderr,
                 "frames shown: %u\naudio underruns: %u\nlargest frame lateness: %.1f ms\nlargest run-ahead: %.1f ms\n"
                 "CPU time: %.2f s\n",
                 figures.frames_shown, audio ? audio->underruns() : 0u, figures.worst_lateness_ms,
                 figures.worst_ahead_ms, static_cast<double>(std::clock()) / CLOCKS_PER_SEC);
    if (audio) {
      std::fprintf(stderr, "audio buffer: %d samples at %d Hz\nsound latency: %d ms\n", audio->device_samples(),
                   audio->device_rate(), audio->latency_ms());
    }
    if (figures.first_picture_ms >= 0) {
      std::fprintf(stderr, "first picture after %.0f ms\n", figures.first_picture_ms);
    } else {
      std::fprintf(stderr, "first picture: none shown\n");
    }
  }

  // Told to end: the program's exit chain has run and its files are as it
  // left them; closing the sound device would wait for SDL's audio thread
  // to wake (up to a buffer or two), so the process ends here and the
  // system closes the rest.
  if (host::SignalArrived()) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
  if (pad) SDL_GameControllerClose(pad);
  audio.reset();
  video.reset();
  SDL_Quit();
  return code;
}
