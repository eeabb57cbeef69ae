// No two files of a library call each other in a circle, however long:
// each layer's reset sits in a file of its own that calls the others, and
// the rest call only down their layer. Read off the built archives with
// nm: a file that uses a symbol another file of the archive defines calls
// that file.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Each file of an archive: what it defines and what it uses.
struct FileSymbols {
  std::set<std::string> defines, uses;
};
using Archive = std::map<std::string, FileSymbols>;

// Lines of `nm -A` on an archive: "ARCHIVE:MEMBER:VALUE TYPE NAME", the
// value blank for an undefined symbol. Names are left mangled, so they
// hold no colon. Weak and common definitions are left out: an inline
// function is defined in every file that uses it.
Archive ParseNm(const std::string& text) {
  Archive archive;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string member = line.substr(first + 1, second - first - 1);
    std::istringstream rest(line.substr(second + 1));
    std::vector<std::string> words;
    for (std::string w; rest >> w;) words.push_back(w);
    if (words.size() < 2) continue;
    const std::string& type = words[words.size() - 2];
    const std::string& name = words.back();
    if (type == "U") {
      archive[member].uses.insert(name);
    } else if (type == "T" || type == "D" || type == "B" || type == "R") {
      archive[member].defines.insert(name);
    }
  }
  return archive;
}

// The circles of calls among the archive's files, as "a -> b -> a": the
// shortest through each file that no circle shown so far passes.
std::vector<std::string> Circles(const Archive& archive) {
  std::map<std::string, std::set<std::string>> calls;
  for (const auto& [file, symbols] : archive)
    for (const auto& [other, other_symbols] : archive) {
      if (other == file) continue;
      for (const std::string& name : symbols.uses)
        if (other_symbols.defines.count(name)) {
          calls[file].insert(other);
          break;
        }
    }
  std::vector<std::string> circles;
  std::set<std::string> reported;
  for (const auto& [start, unused] : archive) {
    if (reported.count(start)) continue;
    // The shortest way back to `start`, breadth first.
    std::map<std::string, std::string> came_from;
    std::vector<std::string> frontier = {start};
    bool found = false;
    while (!frontier.empty() && !found) {
      std::vector<std::string> next;
      for (const std::string& file : frontier)
        for (const std::string& callee : calls[file]) {
          if (callee == start) {
            std::vector<std::string> path = {start};
            for (std::string at = file; at != start; at = came_from[at]) path.insert(path.begin() + 1, at);
            std::string text;
            for (const std::string& p : path) {
              text += p + " -> ";
              reported.insert(p);
            }
            circles.push_back(text + start);
            found = true;
            break;
          }
          if (!came_from.count(callee) && callee != start) {
            came_from[callee] = file;
            next.push_back(callee);
          }
        }
      frontier = std::move(next);
    }
  }
  return circles;
}

std::string Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  return out;
}

TEST(FileCalls, NoFilesOfALibraryCallEachOtherInACircle) {
  std::istringstream archives(CONT_CHECKED_ARCHIVES);
  int read = 0;
  for (std::string path; std::getline(archives, path, ',');) {
    const Archive archive = ParseNm(Output("nm -A '" + path + "' 2>/dev/null"));
    EXPECT_GE(archive.size(), 1u) << "nothing read from " << path;
    read += !archive.empty();
    for (const std::string& circle : Circles(archive)) ADD_FAILURE() << path << ": " << circle;
  }
  EXPECT_GE(read, 6);  // the program's layers at least
}

// The check itself, on an archive of its own: a circle of three is found
// once, calls down a line are none, and a weak definition is no call.
TEST(FileCalls, FindsACircleAndOnlyThat) {
  const std::string nm =
      "lib.a:reset.o:0000 T _Z5Resetv\n"
      "lib.a:reset.o:     U _Z1av\n"
      "lib.a:reset.o:     U _Z1bv\n"
      "lib.a:a.o:0000 T _Z1av\n"
      "lib.a:a.o:     U _Z1bv\n"
      "lib.a:b.o:0000 T _Z1bv\n"
      "lib.a:b.o:     U _Z1cv\n"
      "lib.a:c.o:0000 T _Z1cv\n"
      "lib.a:c.o:0000 B g_shared\n"
      "lib.a:c.o:     U _Z1av\n"
      "lib.a:d.o:0000 W _Z6inlinev\n"
      "lib.a:d.o:     U g_shared\n"
      "lib.a:e.o:     U _Z6inlinev\n"
      "lib.a:e.o:0000 T _Z1ev\n";
  EXPECT_EQ(Circles(ParseNm(nm)), std::vector<std::string>{"a.o -> b.o -> c.o -> a.o"});
  // Without c's call back up, the line a -> b -> c holds no circle.
  std::string down = nm;
  down.erase(down.find("lib.a:c.o:     U _Z1av\n"), std::string("lib.a:c.o:     U _Z1av\n").size());
  EXPECT_TRUE(Circles(ParseNm(down)).empty());
}

}  // namespace
