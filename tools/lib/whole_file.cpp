#include "tools/lib/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

namespace tools {
namespace {

// What the tools read goes into bank entries, whose sizes are signed
// 32-bit numbers.
constexpr off_t kMaxFileSize = std::numeric_limits<int32_t>::max();

std::string FileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string SystemError(const std::filesystem::path& path, const char* what) {
  return path.string() + ": " + what + ": " + std::strerror(errno);
}

}  // namespace

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  // The kind of file is settled before anything is opened: opening a FIFO
  // would wait for a writer, and a device may never end.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) throw FileError(SystemError(path, "cannot open"));
  if (!S_ISREG(st.st_mode)) throw FileError(path.string() + ": not a regular file (" + FileKind(st.st_mode) + ")");
  if (st.st_size > kMaxFileSize) throw FileError(path.string() + ": too large for the bank's 32-bit sizes");
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw FileError(SystemError(path, "cannot open"));
  // The name may have been replaced since; what counts is what was opened.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw FileError(path.string() + ": not a regular file");
  }
  std::vector<uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  bool ok = true;
  for (;;) {
    if (done == bytes.size()) {
      // A file that grows while it is read is taken up to the size limit.
      if (bytes.size() > static_cast<std::size_t>(kMaxFileSize)) break;
      bytes.resize(std::min<std::size_t>(bytes.size() + 65536, static_cast<std::size_t>(kMaxFileSize) + 1));
    }
    const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  const std::string error = ok ? "" : SystemError(path, "cannot read");
  close(fd);
  if (!ok) throw FileError(error);
  if (done > static_cast<std::size_t>(kMaxFileSize)) throw FileError(path.string() + ": too large for the bank's 32-bit sizes");
  bytes.resize(done);
  return bytes;
}

void WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, bool replace) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  std::string temp = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) throw FileError(SystemError(path, "cannot create a temporary file"));
  // mkstemp makes the file private; give it the mode a plain create would.
  const mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  std::string error = ok ? "" : SystemError(path, "cannot write");
  if (close(fd) != 0 && ok) {
    ok = false;
    error = SystemError(path, "cannot write");
  }
  if (ok && replace && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = SystemError(path, "cannot replace");
  }
  if (ok && !replace) {
    // link() refuses an existing name, so nothing can slip in between a
    // check and the write.
    if (link(temp.c_str(), path.c_str()) != 0) {
      ok = false;
      error = errno == EEXIST ? path.string() + ": already exists"
                              : SystemError(path, "cannot create");
    }
    unlink(temp.c_str());
  }
  if (!ok) {
    unlink(temp.c_str());
    throw FileError(error);
  }
}

}  // namespace tools
