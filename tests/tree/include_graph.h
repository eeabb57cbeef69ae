// The layer graph of docs/layer-graph.txt and the check of a tree's
// #include lines against it. Paths are relative to the tree's top, with
// forward slashes ("bank/bank_lookup.cpp").
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tree {

struct Graph {
  // Each part (a folder or one file) and what its files may include
  // besides its own headers, sets already expanded: "bank" (the folder
  // without its internal headers), "bank/*" (all of it) or "pc/pc.h".
  std::map<std::string, std::vector<std::string>> parts;
};

// Reads the graph's text. Throws std::runtime_error naming the line of a
// malformed entry, an unknown set, or a part named twice.
Graph ParseGraph(const std::string& text);

// The part a file belongs to: the line of the file itself, else of its
// nearest folder that has one; empty when none does.
std::string PartOf(const Graph& graph, const std::string& file);

// Whether the file `file` may include the header `header`.
bool MayInclude(const Graph& graph, const std::string& file, const std::string& header);

struct Include {
  std::string file;
  int line = 0;
  std::string written;  // as written between the quotes
  std::string header;   // the header it names, from the top; empty when none exists
};

// Every #include "..." of the source files under the folders the graph
// names, a written name taken beside the including file first, as the
// compiler does, then from the top. Folders that hold a CMake build are
// skipped. `files` receives every source file read.
std::vector<Include> ReadIncludes(const std::filesystem::path& top, const Graph& graph,
                                  std::vector<std::string>& files);

// What is wrong with a tree, one line each: a file in no part, an include
// of a header that does not exist, an include the graph does not allow.
std::vector<std::string> CheckTree(const std::filesystem::path& top, const Graph& graph);

}  // namespace tree
