/*
 * Starts the built programs as child processes and hands back their exit codes, error text and
 * files as plain byte vectors. BankEntries and EntryData form a pair: the first unpacks a bank
 * into a vector, the second gives a reference into that vector, so a test can alter an entry in
 * place.
 */
#include "tests/tools/kit_support.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/whole_file.h"

namespace kit {

test::ReplayResult Banktool(const fs::path& directory, const std::vector<std::string>& args) {
  // Under a time limit, so that a tool that blocks (on a FIFO, say) fails
  // its test with 124 instead of hanging the suite.
  std::vector<std::string> words{"60", (fs::path(CONT_BINARY_DIR) / "tools" / "banktool").string()};
  words.insert(words.end(), args.begin(), args.end());
  return test::RunBinary("/usr/bin/timeout", directory, words);
}

void MakeDemo(const fs::path& directory) {
  const test::ReplayResult r =
      test::RunBinary(fs::path(CONT_BINARY_DIR) / "tools" / "make-demo", directory.parent_path(), {directory.string()});
  // A failed ASSERT leaves only this helper; the calling test goes on to its next statement.
  ASSERT_EQ(r.exit_code, 0) << r.err;
}

std::vector<tools::BankEntry> BankEntries(const fs::path& bank) {
  const std::vector<uint8_t> bytes = tools::ReadFileBytes(bank);
  std::vector<tools::BankEntry> entries;
  for (const tools::EntryInfo& e : tools::ReadDirectory(bytes).entries)
    entries.push_back({e.name, tools::UnpackEntry(bytes, e).data});
  return entries;
}

// The first entry of that name wins. The reference lasts only until the vector reallocates or
// dies.
std::vector<uint8_t>& EntryData(std::vector<tools::BankEntry>& entries, const std::string& name) {
  for (tools::BankEntry& e : entries)
    if (e.name == name) return e.data;
  throw std::runtime_error("no entry " + name);
}

Run ReplayRun(const fs::path& game) {
  test::TempDir out;
  const test::ReplayResult r = test::RunReplay(
      game, {"--frames", (out / "frames").string(), "--wav", (out / "tune.wav").string(), "--", "-RUN"});
  Run run;
  run.exit_code = r.exit_code;
  // Iterating a directory that does not exist throws, so without one the map stays empty.
  if (fs::is_directory(out / "frames"))
    for (const auto& item : fs::directory_iterator(out / "frames"))
      run.frames[item.path().filename().string()] = test::ReadBytes(item.path());
  run.wav = test::ReadBytes(out / "tune.wav");
  return run;
}

}  // namespace kit
