/*
 * Turns the text of the layer graph into a map from each part to what it may include, then holds
 * the quoted includes of a source tree against that map. ParseGraph comes first, and the other
 * functions only read the Graph it returns. CheckTree drives the check: ReadIncludes collects the
 * files and resolves their headers, PartOf finds the line that governs a file, and MayInclude
 * judges each header found. Faults of the tree come back as lines of text, while a malformed graph
 * throws.
 */
#include "tests/tree/include_graph.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace tree {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A string shorter than the prefix compares unequal here, so it needs no length check; EndsWith
// does, since its start position would wrap around.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Only the dot tells a file from a folder, so a folder in the graph must have none in its name.
bool IsFile(const std::string& name) { return name.find('.') != std::string::npos; }

// The nearest folder of `path` that has a line (a header's part: a file's
// own line is for what it includes, not for who includes it).
std::string FolderPartOf(const Graph& graph, const std::string& path) {
  // The last component goes before the first lookup, so a line for `path` itself is not seen.
  // "tests/gfx/video_test.cpp" tries "tests/gfx", then "tests"; a name without a slash gives "".
  for (std::string folder = path;;) {
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return "";
    folder.resize(slash);
    if (graph.parts.count(folder)) return folder;
  }
}

bool Allows(const std::string& allowance, const std::string& header) {
  if (EndsWith(allowance, "/*")) return StartsWith(header, allowance.substr(0, allowance.size() - 1));
  if (IsFile(allowance)) return header == allowance;
  return StartsWith(header, allowance + "/") && !EndsWith(header, "_internal.h");
}

bool IsSource(const fs::path& p) {
  static const std::set<std::string> kExtensions = {".c", ".cc", ".cpp", ".h", ".hpp"};
  return kExtensions.count(p.extension().string()) > 0;
}

}  // namespace

Graph ParseGraph(const std::string& text) {
  std::map<std::string, std::vector<std::string>> sets;
  Graph graph;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string where = "layer graph, line " + std::to_string(number) + ": ";
    // A '#' opens a comment only in the first column.
    if (line.empty() || line[0] == '#' || Words(line).empty()) continue;
    const size_t colon = line.find(':');
    // Without a colon substr takes the whole line; the next line throws before colon + 1 could
    // wrap to 0.
    const std::vector<std::string> name = Words(line.substr(0, colon));
    if (colon == std::string::npos || name.size() != 1) throw std::runtime_error(where + "not \"part: headers\"");
    std::vector<std::string> allowed;
    for (const std::string& word : Words(line.substr(colon + 1))) {
      if (word[0] != '=') {
        allowed.push_back(word);
        continue;
      }
      // Sets are looked up among the lines already read, so none can refer to itself. They are
      // stored expanded, so one lookup is enough for a set built from other sets.
      const auto set = sets.find(word);
      if (set == sets.end()) throw std::runtime_error(where + "no set " + word + " above");
      allowed.insert(allowed.end(), set->second.begin(), set->second.end());
    }
    // Set names keep their '=' as part of the key, which is how the words of later lines find
    // them.
    auto& into = name[0][0] == '=' ? sets : graph.parts;
    if (!into.emplace(name[0], allowed).second) throw std::runtime_error(where + name[0] + " has a line already");
  }
  return graph;
}

std::string PartOf(const Graph& graph, const std::string& file) {
  return graph.parts.count(file) ? file : FolderPartOf(graph, file);
}

// FolderPartOf drops the last component before it looks, so "/x" is a made-up file name that lets
// the part's own folder be found: "bank/x" gives "bank". A part that is a file, as
// "host/cont_main.cpp", already has a component to drop and gives "host" if that has a line.
bool MayInclude(const Graph& graph, const std::string& file, const std::string& header) {
  const std::string part = PartOf(graph, file);
  if (part.empty()) return false;
  // A file's own part: its line's folder, or for a file with a line of its
  // own, the folder it sits in.
  if (FolderPartOf(graph, header) == FolderPartOf(graph, IsFile(part) ? part : part + "/x")) return true;
  // at() cannot throw, as a part that is not empty is a key of the map.
  for (const std::string& allowance : graph.parts.at(part))
    if (Allows(allowance, header)) return true;
  return false;
}

std::vector<Include> ReadIncludes(const fs::path& top, const Graph& graph, std::vector<std::string>& files) {
  // Cut to the first component and held in a set, "tests/gfx" and "tests/bank" both become
  // "tests", so the tree under it is walked once and no include is reported twice.
  std::set<std::string> folders;
  for (const auto& [part, allowed] : graph.parts) folders.insert(part.substr(0, part.find('/')));
  // The match is tied to the start of the line, so an include behind // is passed over, as is one
  // in angle brackets.
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> includes;
  for (const std::string& folder : folders) {
    if (!fs::is_directory(top / folder)) continue;
    for (auto it = fs::recursive_directory_iterator(top / folder); it != fs::recursive_directory_iterator(); ++it) {
      // The walk would enter this folder on the next ++it, so recursion must be turned off before
      // the loop goes on.
      if (it->is_directory() && fs::exists(it->path() / "CMakeCache.txt")) {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file() || !IsSource(it->path())) continue;
      const std::string file = it->path().lexically_relative(top).generic_string();
      files.push_back(file);
      std::ifstream in(it->path());
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        Include inc{file, number, m[1], ""};
        // Normalising removes "..", so that "../pc/pc.h" written in bank/ becomes "pc/pc.h", the
        // form the graph's names have.
        const fs::path beside = (it->path().parent_path() / inc.written).lexically_normal();
        if (fs::is_regular_file(beside)) {
          inc.header = beside.lexically_relative(top).generic_string();
        } else if (fs::is_regular_file(top / inc.written)) {
          inc.header = fs::path(inc.written).lexically_normal().generic_string();
        }
        // An include that was found nowhere is kept with an empty header, which CheckTree reports.
        includes.push_back(inc);
      }
    }
  }
  return includes;
}

std::vector<std::string> CheckTree(const fs::path& top, const Graph& graph) {
  std::vector<std::string> files;
  std::vector<Include> includes = ReadIncludes(top, graph, files);
  // The folders are walked in no set order.
  std::sort(files.begin(), files.end());
  std::sort(includes.begin(), includes.end(),
            [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
  std::vector<std::string> problems;
  for (const std::string& file : files)
    if (PartOf(graph, file).empty()) problems.push_back(file + ": in no part of the layer graph");
  // A file in no part has had its line above, so its includes are not reported as forbidden too; a
  // header that does not exist is still named.
  for (const Include& inc : includes) {
    const std::string at = inc.file + ":" + std::to_string(inc.line) + ": ";
    if (inc.header.empty()) {
      problems.push_back(at + "includes \"" + inc.written + "\", which is nowhere in the tree");
    } else if (!PartOf(graph, inc.file).empty() && !MayInclude(graph, inc.file, inc.header)) {
      problems.push_back(at + "includes " + inc.header + ", which " + PartOf(graph, inc.file) + " may not");
    }
  }
  return problems;
}

}  // namespace tree
