/*
 * Turns script text into a time-ordered list of events, and single events back into script lines.
 * ParseScript cuts the text into lines and words, reads the first word as the time and hands the
 * rest to ParseEvent, which picks the event kind and checks its arguments. An empty problem string
 * means success all along this path, and the first bad line ends the parse. Sorting comes last, so
 * lines may be written in any order.
 */
#include "host/replay_script.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "host/replay_time.h"
#include "host/scan_code.h"
#include "host/whole_number.h"

namespace host {

namespace {


// A '#' cuts the line even in the middle of a word: "1 close#x" gives "1" and "close". Without
// one, find returns npos and substr keeps the whole line.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// "1c" (a make code) or "e038" (an extended one); release codes are made
// from make codes by the "up" form, so the release bit is not accepted here.
bool ScanCode(const std::string& word, bool down, std::vector<uint8_t>& bytes) {
  // The word's length picks the form. "e038" becomes the bytes E0 38 when pressed and E0 B8 when
  // released; "1c" becomes 1C or 9C.
  uint16_t code = 0;
  if (word.size() == 4) {
    if (!ParseWhole(word, 16, code, 0xE001, 0xE07F)) return false;
    bytes.push_back(kScanExtended);
  } else if (word.size() > 2 || !ParseWhole(word, 16, code, 0x01, 0x7F)) {
    return false;
  }
  const auto make = static_cast<uint8_t>(code & 0xFF);
  bytes.push_back(down ? make : static_cast<uint8_t>(make | kScanRelease));
  return true;
}

// Empty when the words make a good event, else what is wrong.
std::string ParseEvent(const std::vector<std::string>& w, ScriptEvent& event) {
  // Needs at least two words, which ParseScript checks first; with fewer, w[1] would not exist and
  // the subtraction below would wrap.
  const std::string& name = w[1];
  const size_t args = w.size() - 2;
  if (name == "key") {
    // The count is tested first, so w[2] and w[3] are read only when they exist.
    if (args != 2 || (w[2] != "down" && w[2] != "up")) return "expected 'key down CODE' or 'key up CODE'";
    event.kind = ScriptEvent::Kind::kKeyBytes;
    if (!ScanCode(w[3], w[2] == "down", event.bytes))
      return "bad scan code '" + w[3] + "' (hex 01..7f, or e001..e07f for an extended key)";
    return "";
  }
  if (name == "joy") {
    event.kind = ScriptEvent::Kind::kJoy;
    if (args != 3 || !ParseWhole(w[2], 10, event.x, 0, 100) || !ParseWhole(w[3], 10, event.y, 0, 100) ||
        !ParseWhole(w[4], 10, event.buttons, 0, 15))
      return "expected 'joy X Y BUTTONS' with X, Y 0..100 and BUTTONS 0..15";
    return "";
  }
  if (name == "mouse") {
    event.kind = ScriptEvent::Kind::kMouse;
    // The limits are the full range of the int16_t fields.
    if (args != 2 || !ParseWhole(w[2], 10, event.x, -32768, 32767) ||
        !ParseWhole(w[3], 10, event.y, -32768, 32767))
      return "expected 'mouse X Y' with whole numbers";
    return "";
  }
  if (name == "close") {
    event.kind = ScriptEvent::Kind::kClose;
    if (args != 0) return "'close' takes nothing after it";
    return "";
  }
  return "unknown event '" + name + "'";
}

}  // namespace

bool ParseScript(const std::string& text, Script& script, std::string& error) {
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // A line ended by CR LF keeps its CR after getline. Word splitting would skip it as white
    // space, but the error message quotes the line and would carry it along.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = Words(line);
    // Skipped lines have already been counted, so reported numbers match the file.
    if (words.empty()) continue;
    ScriptEvent event;
    event.line = number;
    std::string problem;
    if (words.size() < 2) {
      problem = "expected '<seconds> <event>'";
    } else if (const auto time = ParseSeconds(words[0])) {
      event.time = *time;
      problem = ParseEvent(words, event);
    } else {
      problem = "bad time '" + words[0] + "' (seconds, e.g. 2.5)";
    }
    if (!problem.empty()) {
      error = "line " + std::to_string(number) + ": " + problem + ": " + line;
      return false;
    }
    // replay_main attaches a joystick only when this is set.
    if (event.kind == ScriptEvent::Kind::kJoy) script.uses_joystick = true;
    script.events.push_back(std::move(event));
  }
  // OnSync stops at the first event still in the future, so one out of order would hold up those
  // behind it. A stable sort keeps a press ahead of its release when both have the same time.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return true;
}

std::string FormatScriptEvent(const ScriptEvent& event) {
  std::string line = FormatExactSeconds(event.time) + ' ';
  switch (event.kind) {
    case ScriptEvent::Kind::kKeyBytes: {
      char code[8];
      // ScanKey clears the release bit and keeps the prefix, so E0 B8 prints as e038 and the up or
      // down comes from ScanIsRelease.
      std::snprintf(code, sizeof code, "%02x", ScanKey(event.bytes));
      line += ScanIsRelease(event.bytes) ? "key up " : "key down ";
      line += code;
      break;
    }
    case ScriptEvent::Kind::kJoy:
      line += "joy " + std::to_string(event.x) + ' ' + std::to_string(event.y) + ' ' + std::to_string(event.buttons);
      break;
    case ScriptEvent::Kind::kMouse:
      line += "mouse " + std::to_string(event.x) + ' ' + std::to_string(event.y);
      break;
    case ScriptEvent::Kind::kClose:
      line += "close";
      break;
  }
  return line;
}

}  // namespace host
