// make-demo DIR: writes a complete game folder for the continue screen,
// made from nothing but this tool's own drawing and composing; the same
// bytes on every run.
#include <cstdio>
#include <exception>

#include "tools/demo/demo_folder.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: make-demo DIR\n");
    return 2;
  }
  try {
    demo::WriteDemoFolder(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make-demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
