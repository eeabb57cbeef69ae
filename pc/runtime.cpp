// Exit chain globals, Halt, RunError and the command line.
#include "pc/runtime.h"

#include "pc/machine.h"
#include "pc/pc.h"

namespace pc {

Proc ExitProc = nullptr;
uint8_t ExitCode = 0;

void ResetRunTimeGlobals() {
  ExitProc = nullptr;
  ExitCode = 0;
  TextAttr = 0x07;
}

void Halt(uint8_t code) { throw HaltSignal{code, false}; }

void RunError(uint8_t code) { throw HaltSignal{code, true}; }

std::string RunErrorText(uint8_t code) {
  std::string text = "Runtime error " + std::to_string(code);
  // An address would mean nothing here; the reason is spelt out for the
  // one run-time error the program can meet.
  if (code == 203) text += ": out of memory";
  return text;
}

std::vector<std::string> SplitCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line += ' ';
    line += args[i];
  }
  std::vector<std::string> params;
  std::string current;
  for (const char c : line) {
    if (static_cast<unsigned char>(c) > 0x20) {
      current += c;
    } else if (!current.empty()) {
      params.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) params.push_back(current);
  return params;
}

uint16_t ParamCount() {
  return static_cast<uint16_t>(SplitCommandLine(Machine::Current().config().args).size());
}

std::string ParamStr(uint16_t index) {
  const MachineConfig& config = Machine::Current().config();
  if (index == 0) return config.program_path;
  const std::vector<std::string> params = SplitCommandLine(config.args);
  return index <= params.size() ? params[index - 1] : std::string();
}

}  // namespace pc
