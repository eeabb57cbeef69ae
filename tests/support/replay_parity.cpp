#include "tests/support/replay_parity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace test {
namespace {

// What a run left at one place: every file, folder and link, by path
// below that place ("" for the place itself).
struct Left {
  std::string kind;     // "file", "folder" or "link"
  unsigned mode = 0;    // permission bits
  std::string content;  // a file's bytes, a link's target
  bool operator==(const Left&) const = default;
};
using Tree = std::map<std::string, Left>;

void Snapshot(const fs::path& path, const std::string& name, Tree& tree) {
  const fs::file_status status = fs::symlink_status(path);
  const unsigned mode = static_cast<unsigned>(status.permissions());
  switch (status.type()) {
    case fs::file_type::not_found:
      return;
    case fs::file_type::symlink:
      tree[name] = {"link", 0, fs::read_symlink(path).string()};
      return;
    case fs::file_type::directory:
      tree[name] = {"folder", mode, ""};
      for (const fs::directory_entry& entry : fs::directory_iterator(path))
        Snapshot(entry.path(), name + "/" + entry.path().filename().string(), tree);
      return;
    case fs::file_type::regular: {
      const Bytes bytes = ReadBytes(path);
      tree[name] = {"file", mode, std::string(bytes.begin(), bytes.end())};
      return;
    }
    default:
      // A FIFO or a device cannot be put back for the second run.
      throw std::runtime_error("parity: cannot copy the special file " + path.string());
  }
}

// Copies what is at `from` to `to` (which must not exist) as it is: a
// hard link would come back as a file of its own, so there is none.
void CopyAsItIs(const fs::path& from, const fs::path& to) {
  const fs::file_status status = fs::symlink_status(from);
  if (status.type() == fs::file_type::not_found) return;
  if (status.type() == fs::file_type::regular && fs::hard_link_count(from) > 1)
    throw std::runtime_error("parity: cannot copy the hard link " + from.string());
  if (status.type() == fs::file_type::directory) {
    fs::create_directory(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
      CopyAsItIs(entry.path(), to / entry.path().filename());
  } else {
    fs::copy(from, to, fs::copy_options::copy_symlinks);
  }
  if (status.type() != fs::file_type::symlink) fs::permissions(to, status.permissions());
}

// Puts back the place `place` as `saved` holds it (nothing, if it was not
// there).
void PutBack(const fs::path& saved, const fs::path& place) {
  if (fs::symlink_status(place).type() == fs::file_type::directory)
    fs::permissions(place, fs::perms::owner_all, fs::perm_options::add);
  fs::remove_all(place);
  CopyAsItIs(saved, place);
}

// The places an option of cont-replay writes to, outside the folder: they
// are put back too, and compared.
std::vector<fs::path> OutputPlaces(const fs::path& directory, const std::vector<std::string>& args) {
  std::vector<fs::path> places;
  for (size_t i = 0; i + 1 < args.size() && args[i] != "--"; ++i) {
    std::string value = args[i + 1];
    if (args[i] == "--shot") value = value.substr(value.find(':') + 1);
    else if (args[i] != "--frames" && args[i] != "--wav" && args[i] != "--text") continue;
    const fs::path place = fs::absolute(directory / value).lexically_normal();
    const fs::path inside = place.lexically_relative(fs::absolute(directory).lexically_normal());
    if (inside.empty() || *inside.begin() == "..") places.push_back(place);
  }
  return places;
}

// Reports the first difference of two trees by its path.
void ExpectSameTree(const Tree& native, const Tree& wasm) {
  for (const auto& [name, what] : native) {
    const auto other = wasm.find(name);
    if (other == wasm.end()) {
      ADD_FAILURE() << "parity: only the native run left " << name;
      return;
    }
    const Left& w = other->second;
    if (w.kind != what.kind || w.mode != what.mode) {
      ADD_FAILURE() << "parity: " << name << " is a " << what.kind << " of mode " << std::oct
                    << what.mode << " after the native run, a " << w.kind << " of mode " << w.mode
                    << " after the wasm run";
      return;
    }
    if (w.content != what.content) {
      size_t at = 0;
      while (at < what.content.size() && at < w.content.size() && what.content[at] == w.content[at]) ++at;
      ADD_FAILURE() << "parity: " << name << " differs from byte " << at << " on ("
                    << what.content.size() << " bytes native, " << w.content.size() << " wasm)";
      return;
    }
  }
  for (const auto& [name, what] : wasm)
    if (!native.count(name)) {
      ADD_FAILURE() << "parity: only the wasm run left " << name;
      return;
    }
}

Tree SnapshotAll(const fs::path& directory, const std::vector<fs::path>& places) {
  Tree tree;
  Snapshot(directory, "folder:", tree);
  for (const fs::path& place : places) Snapshot(place, place.string() + ":", tree);
  return tree;
}

}  // namespace

std::optional<fs::path> ParityRunner() {
  const char* runner = std::getenv("CONT_REPLAY_WASM");
  if (!runner || !*runner) return std::nullopt;
  return fs::path(runner);
}

ReplayResult RunBothAndCompare(const fs::path& native, const fs::path& wasm, const fs::path& directory,
                               const std::vector<std::string>& args) {
  const std::vector<fs::path> places = OutputPlaces(directory, args);
  TempDir saved;
  CopyAsItIs(directory, saved / "folder");
  for (size_t i = 0; i < places.size(); ++i) CopyAsItIs(places[i], saved / std::to_string(i));

  const ReplayResult first = RunBinary(native, directory, args);
  const Tree native_left = SnapshotAll(directory, places);

  PutBack(saved / "folder", directory);
  for (size_t i = 0; i < places.size(); ++i) PutBack(saved / std::to_string(i), places[i]);
  const ReplayResult second = RunBinary(wasm, directory, args);
  const Tree wasm_left = SnapshotAll(directory, places);

  EXPECT_EQ(first.exit_code, second.exit_code) << "parity: exit codes differ";
  EXPECT_EQ(first.out, second.out) << "parity: standard output differs";
  EXPECT_EQ(first.err, second.err) << "parity: standard error differs";
  ExpectSameTree(native_left, wasm_left);

  if (const char* log = std::getenv("CONT_REPLAY_PARITY_LOG"); log && *log) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::ofstream(log, std::ios::app) << test->test_suite_name() << "." << test->name() << ": "
                                      << native_left.size() << " files and folders the same\n";
  }
  return second;
}

}  // namespace test
