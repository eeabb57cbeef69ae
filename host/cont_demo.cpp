#include "host/cont_demo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "host/user_folders.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBankName = "zunko.-0";

// An open descriptor, closed when it goes (which also lets go of a lock on
// it).
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Written to the disk before the rename that makes it count, so that the
// copy in place is never one whose files a power cut emptied.
bool Sync(const fs::path& path, int flags) {
  const Descriptor fd(open(path.c_str(), flags | O_RDONLY | O_CLOEXEC));
  return fd.get() >= 0 && fsync(fd.get()) == 0;
}

// The regular files of `source` into the new folder `into`, each readable
// and writable by the player whatever its mode where it was installed: the
// program rewrites the settings and scores on a continue.
bool CopyFiles(const fs::path& source, const fs::path& into, std::string& error) {
  std::error_code ec;
  if (!fs::create_directory(into, ec)) {
    error = "cannot make " + into.string() + ": " + ec.message();
    return false;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(source, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const fs::path to = into / entry.path().filename();
    if (!fs::copy_file(entry.path(), to, ec)) {
      error = "cannot copy " + entry.path().string() + ": " + ec.message();
      return false;
    }
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                    ec);
    if (ec || !Sync(to, 0)) {
      error = "cannot write " + to.string() + ": " + (ec ? ec.message() : std::strerror(errno));
      return false;
    }
  }
  if (ec) {
    error = "cannot read " + source.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

fs::path DemoSource() {
  const char* set = std::getenv("CONT_DEMO_DIR");
  return set && *set ? fs::path(set) : fs::path(CONT_DEMO_INSTALLED);
}

std::optional<fs::path> DemoCopy() {
  const auto data = DataHome();
  if (!data) return std::nullopt;
  return *data / "cont" / "demo";
}

bool EnsureDemoCopy(const fs::path& source, const fs::path& copy, std::string& error) {
  std::error_code ec;
  const fs::path folder = copy.parent_path();
  fs::create_directories(folder, ec);
  const Descriptor lock(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (lock.get() < 0 || flock(lock.get(), LOCK_EX) != 0) {
    error = "cannot use the folder " + folder.string() + ": " + (ec ? ec.message() : std::strerror(errno));
    return false;
  }
  // Made before, and the player's since: its credits are theirs.
  if (fs::is_directory(fs::symlink_status(copy, ec))) return true;
  if (fs::exists(fs::symlink_status(copy, ec))) {
    error = copy.string() + " is there but is not a folder";
    return false;
  }
  if (!fs::is_regular_file(source / kBankName, ec)) {
    error = "no demo game folder at " + source.string() + " (it lacks " + kBankName + ")";
    return false;
  }
  // What is here under this name is what a copy that never finished left:
  // the lock says no other cont is making it now.
  const fs::path partial = folder / "demo.partial";
  fs::remove_all(partial, ec);
  if (!CopyFiles(source, partial, error)) {
    fs::remove_all(partial, ec);
    return false;
  }
  if (!Sync(partial, O_DIRECTORY)) {
    error = "cannot write " + partial.string() + ": " + std::strerror(errno);
    return false;
  }
  fs::rename(partial, copy, ec);
  if (ec) {
    error = "cannot make " + copy.string() + ": " + ec.message();
    return false;
  }
  Sync(folder, O_DIRECTORY);
  return true;
}

}  // namespace host
