// The run-time's way out: Halt and RunError unwind to Machine::Run as this
// signal, which is deliberately not a std::exception so that no handler in
// the program's code can swallow it by accident.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct HaltSignal {
  uint8_t code;
  bool run_error;  // report "Runtime error <code>" after the exit chain
};

// The message of a run-time error as the run-time prints it on standard
// error, e.g. "Runtime error 203: out of memory".
std::string RunErrorText(uint8_t code);

// The DOS command line is the arguments joined by one blank; its parameters
// are the runs of characters above 20h.
std::vector<std::string> SplitCommandLine(const std::vector<std::string>& args);

}  // namespace pc
