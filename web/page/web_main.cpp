// The core of the page: the program on the emulated PC with the page's
// front end, driven from page.js through the calls below. One module
// instance runs the program once, as one process does natively (the
// program's globals start zero); the page makes a fresh instance for
// every run.
#include <emscripten.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "host/card_placement.h"
#include "host/psf_font.h"
#include "host/replay_script.h"
#include "host/session_record.h"
#include "host/text_screen.h"
#include "pc/machine.h"
#include "web/page/web_front_end.h"
#include "web/page/web_keys.h"

namespace {

pc::Machine* g_machine = nullptr;
web::WebFrontEnd* g_front_end = nullptr;
std::optional<host::Script> g_script;
std::vector<pc::Time> g_shots;
std::string g_error;
std::string g_text;
double g_first_picture_ms = -1;
double g_end_seconds = 0;

std::vector<std::string> Words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

extern "C" {

// A key of the page's keyboard by its KeyboardEvent.code; false for one a
// PC keyboard does not have, which the page then leaves to the browser.
EMSCRIPTEN_KEEPALIVE int cont_web_key(const char* code, int down) {
  std::vector<uint8_t> bytes = web::SetOneBytes(code, down == 0);
  if (bytes.empty()) return 0;
  if (g_front_end) g_front_end->Key(std::move(bytes));
  return 1;
}

// The page is going away: the program ends as when cont's window closes.
EMSCRIPTEN_KEEPALIVE void cont_web_close() {
  if (g_front_end) g_front_end->RequestClose();
}

// Before the run: the input as a cont-replay script in place of the
// player's. Returns "" or what is wrong with the script.
EMSCRIPTEN_KEEPALIVE const char* cont_web_script(const char* text) {
  host::Script script;
  g_error.clear();
  if (host::ParseScript(text, script, g_error)) g_script = std::move(script);
  return g_error.c_str();
}

// Before the run: keep the canvas at this machine time (milliseconds).
EMSCRIPTEN_KEEPALIVE void cont_web_shot(int ms) { g_shots.push_back(pc::Time{ms} * pc::kMillisecond); }

// Runs the program in `folder` with the command line `args` (words split
// at blanks) and returns its exit code. `pad`: a gamepad is there to be
// the stick. `record`: where the session is written, or "".
EMSCRIPTEN_KEEPALIVE int cont_web_run(const char* folder, const char* args, int pad, const char* record) {
  pc::MachineConfig config;
  config.directory = folder;
  config.program_path = "cont";
  config.args = Words(args);
  host::PlaceCardFromConfig(config.directory, config);

  std::optional<host::SessionRecord> session;
  if (*record) {
    std::string error;
    session.emplace();
    if (!session->Open(record, config.program_path, config.args, error)) session.reset();
  }
  // The page puts the console font where the system keeps it.
  const auto font = host::PsfFont::LoadDefault();
  const host::PsfFont no_font;

  pc::Machine machine(config);
  // The program looks for a stick once, at its start.
  if (pad) pc::AttachStick(machine);
  web::WebFrontEnd front_end(machine, font ? *font : no_font, session ? &*session : nullptr, pad != 0,
                             std::move(g_script), std::move(g_shots));
  g_machine = &machine;
  g_front_end = &front_end;
  machine.SetFrontEnd(&front_end);
  const int code = machine.Run(ContinueScreen);
  machine.SetFrontEnd(nullptr);
  front_end.Finish();
  g_front_end = nullptr;
  g_machine = nullptr;

  // An abort line is on the text screen: the page repeats its rows as
  // cont prints them.
  if (pc::CurrentFrame(machine).kind == pc::DisplayFrame::Kind::kText) {
    for (const std::string& line : host::TextScreenRows(pc::TextScreen(machine)))
      if (!line.empty()) g_text += line + '\n';
  }
  g_first_picture_ms = front_end.stats().first_picture_ms;
  g_end_seconds = static_cast<double>(machine.Now()) / pc::kSecond;
  return code;
}

// While the program runs: its machine time, in milliseconds.
EMSCRIPTEN_KEEPALIVE double cont_web_machine_ms() {
  return g_machine ? static_cast<double>(g_machine->Now()) / pc::kMillisecond : -1;
}

// After the run.
EMSCRIPTEN_KEEPALIVE const char* cont_web_text() { return g_text.c_str(); }
EMSCRIPTEN_KEEPALIVE double cont_web_first_picture_ms() { return g_first_picture_ms; }
EMSCRIPTEN_KEEPALIVE double cont_web_end_seconds() { return g_end_seconds; }

}  // extern "C"
