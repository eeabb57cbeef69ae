// Every #include of the tree keeps to the layer graph, header-only ones
// too, which the link graph cannot see.
#include "tests/tree/include_graph.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTop = CONT_SOURCE_DIR;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

tree::Graph TheGraph() { return tree::ParseGraph(ReadText(kTop / "docs" / "layer-graph.txt")); }

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TEST(IncludeGraph, TheTreeKeepsIt) {
  const std::vector<std::string> problems = tree::CheckTree(kTop, TheGraph());
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// What the graph says of the includes that would break a layer, and of a
// few that must stay possible.
TEST(IncludeGraph, ForbidsWhatRunsAgainstTheLayers) {
  const tree::Graph graph = TheGraph();
  const struct {
    const char* file;
    const char* header;
    bool allowed;
  } cases[] = {
      {"bank/bank_lookup.cpp", "app/app.h", false},  // upward
      {"services/config.cpp", "bank/bank.h", false},
      {"input/keyboard.cpp", "gfx/gfx.h", false},  // sideways
      {"gfx/video.cpp", "pc/vga.h", false},        // a device
      {"gfx/video.cpp", "pc/machine.h", false},    // the machine itself
      {"gfx/video.cpp", "bank/bank_internal.h", false},
      {"tests/gfx/video_test.cpp", "bank/bank_internal.h", false},
      {"tests/bank/lookup_test.cpp", "gfx/gfx.h", false},
      {"host/cont_video.cpp", "pc/vga.h", false},
      {"host/cont_video.cpp", "app/app.h", false},
      {"tools/lib/bank_file.cpp", "bank/bank.h", false},
      {"tests/support/machine_test.h", "bank/bank.h", false},
      {"gfx/pcx.cpp", "bank/bank.h", true},
      {"gfx/pcx.cpp", "gfx/gfx_internal.h", true},
      {"gfx/video.cpp", "pc/pc.h", true},
      {"tests/gfx/video_test.cpp", "gfx/gfx_internal.h", true},
      {"tests/gfx/video_test.cpp", "pc/vga.h", true},
      {"host/cont_main.cpp", "app/app.h", true},
      {"host/cont_main.cpp", "host/cont_front_end.h", true},
      {"host/cont_video.cpp", "pc/front_end.h", true},
      // The formats stand below the program and the tools, and alone.
      {"bank/bank_lookup.cpp", "formats/bank_entry.h", true},
      {"tools/lib/module_writer.cpp", "formats/module.h", true},
      {"formats/module.h", "music/music.h", false},
      {"formats/pcx.h", "pc/pc.h", false},
      {"input/keyboard.cpp", "pc/bios_data.h", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tree::MayInclude(graph, c.file, c.header), c.allowed) << c.file << " including " << c.header;
  // The machine's own memory is for the machine: no layer of the program
  // and no front end reaches it.
  for (const char* file : {"app/a.cpp", "gfx/a.cpp", "music/a.cpp", "input/a.cpp", "bank/a.cpp",
                           "services/a.cpp", "host/a.cpp", "host/cont_main.cpp", "tools/lib/a.cpp", "formats/a.h"})
    EXPECT_FALSE(tree::MayInclude(graph, file, "pc/memory.h")) << file;
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// A small tree of its own under the real graph: each fault is found where
// it was written, and nothing else is.
TEST(IncludeGraph, FindsEachFaultOfATree) {
  const fs::path top = fs::temp_directory_path() / ("include-graph-" + std::to_string(::getpid()));
  fs::remove_all(top);
  const struct {
    const char* path;
    const char* text;
  } files[] = {
      {"app/app.h", ""},
      {"bank/bank.h", "#include \"pc/pc.h\"\n"},
      {"bank/bank_lookup.cpp", "#include \"bank.h\"\n#include <string>\n#include \"app/app.h\"\n"},
      {"pc/pc.h", ""},
      {"pc/vga.h", ""},
      {"pc/memory.h", ""},
      {"gfx/video.cpp", "// #include \"pc/vga.h\" in a comment is no include\n  #  include \"pc/vga.h\"\n"},
      {"services/config.cpp", "#include \"pc/memory.h\"\n#include \"services/gone.h\"\n"},
      {"tests/newthing/x.cpp", ""},
      // Builds, in the tree or inside a folder, are not read.
      {"build/CMakeCache.txt", ""},
      {"bank/build/CMakeCache.txt", ""},
      {"bank/build/copy.cpp", "#include \"app/app.h\"\n"},
  };
  for (const auto& f : files) Write(top / f.path, f.text);
  const std::vector<std::string> problems = tree::CheckTree(top, TheGraph());
  fs::remove_all(top);
  EXPECT_EQ(Lines(problems),
            "tests/newthing/x.cpp: in no part of the layer graph\n"
            "bank/bank_lookup.cpp:3: includes app/app.h, which bank may not\n"
            "gfx/video.cpp:2: includes pc/vga.h, which gfx may not\n"
            "services/config.cpp:1: includes pc/memory.h, which services may not\n"
            "services/config.cpp:2: includes \"services/gone.h\", which is nowhere in the tree\n");
}

TEST(IncludeGraph, RefusesAMalformedGraph) {
  for (const char* text : {"bank services\n", "a b: c\n", "bank: =nothing\n", "bank: pc\nbank: services\n",
                           "=face: pc/pc.h\n=face: pc/types.h\n"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(tree::ParseGraph(text), std::runtime_error);
  }
  const tree::Graph graph = tree::ParseGraph("# comment\n=face: pc/pc.h pc/types.h\n\nbank: services =face\n");
  EXPECT_EQ(graph.parts.at("bank"), (std::vector<std::string>{"services", "pc/pc.h", "pc/types.h"}));
}

}  // namespace
