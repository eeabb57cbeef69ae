// DOS file services on the host: POSIX calls on names inside the one
// directory, with DOS's error numbers.
#include "pc/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <system_error>
#include <utility>

#include "pc/machine.h"
#include "pc/pc.h"

namespace pc {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

uint16_t ErrorOf(int error) {
  switch (error) {
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR: return kDosPathNotFound;
    case EMFILE:
    case ENFILE: return kDosNoHandle;
    default: return kDosAccessDenied;
  }
}

// A file DOS could write: a regular file (not a link) with its owner's write
// bit. The bit is looked at, not access(), so the answer is the same for root.
uint16_t CheckWritable(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : ErrorOf(errno);
  if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return kDosAccessDenied;
  return 0;
}

}  // namespace

Dos::Dos(std::filesystem::path directory, Memory& memory)
    : directory_(std::move(directory)), memory_(memory) {
  fds_.fill(-1);
  // A write past the host's file-size limit must be a failed write, as a
  // full disk is to DOS, not a signal that kills the process half-way
  // through a file. The disposition is the process's: set once, here,
  // where host file errors become DOS errors, so that every host of the
  // machine (both front ends, the tests, the fuzz targets) gets it.
  static const bool size_limit_is_an_error = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)size_limit_is_an_error;
}

Dos::~Dos() {
  for (const int fd : fds_) {
    if (fd >= 0) close(fd);
  }
}

uint16_t Dos::Lookup(const std::string& name, std::string& found) const {
  found.clear();
  if (name.find_first_of("/\\:") != std::string::npos) return kDosPathNotFound;
  if (name.empty() || name.find('\0') != std::string::npos) return kDosFileNotFound;
  // The exact name wins whenever it is there; only a miss needs the whole
  // listing.
  struct stat st {};
  if (lstat((directory_ / name).c_str(), &st) == 0) {
    found = name;
    return 0;
  }
  const std::string wanted = Lower(name);
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory_, error), end; !error && it != end;
       it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (Lower(entry) != wanted) continue;
    // Several host names may differ only in case, none of them the exact
    // one (that was looked for above): take the first in byte order, so the
    // choice never depends on the listing.
    if (found.empty() || entry < found) found = entry;
  }
  if (error) return kDosPathNotFound;
  return 0;
}

int* Dos::Slot(uint16_t handle) {
  if (handle < kFirstHandle || handle >= kFirstHandle + kHandles) return nullptr;
  int* slot = &fds_[handle - kFirstHandle];
  return *slot >= 0 ? slot : nullptr;
}

uint16_t Dos::NewHandle(int fd, uint16_t& handle) {
  for (int i = 0; i < kHandles; ++i) {
    if (fds_[i] < 0) {
      fds_[i] = fd;
      positions_[i] = 0;
      handle = static_cast<uint16_t>(kFirstHandle + i);
      return 0;
    }
  }
  close(fd);
  return kDosNoHandle;
}

uint16_t Dos::Open(const std::string& name, uint8_t access_mode, uint16_t& handle) {
  // Bits 4..6 are the sharing mode, which a single program has no use for.
  const uint8_t access = access_mode & 0x07;
  if (access > 2) return kInvalidAccess;
  std::string found;
  if (const uint16_t error = Lookup(name, found)) return error;
  if (found.empty()) return kDosFileNotFound;
  const std::string path = (directory_ / found).string();
  const int flags = access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR;
  // Non-blocking so that a FIFO in the directory cannot hang the open.
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ErrorOf(errno);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (access != 0 && !(st.st_mode & S_IWUSR))) {
    close(fd);
    return kDosAccessDenied;
  }
  // Only regular files get this far, and O_NONBLOCK means nothing to their
  // reads and writes, so it may stay.
  return NewHandle(fd, handle);
}

uint16_t Dos::Create(const std::string& name, uint16_t& handle) {
  std::string found;
  if (const uint16_t error = Lookup(name, found)) return error;
  bool free_handle = false;
  for (const int fd : fds_) free_handle |= fd < 0;
  if (!free_handle) return kDosNoHandle;
  const std::string path = (directory_ / (found.empty() ? name : found)).string();
  if (const uint16_t error = CheckWritable(path)) return error;
  // DOS truncates a file it creates over. Here the old name goes first and
  // a new file takes it, so that a name hard-linked to a file elsewhere is
  // never written through: the other file keeps its contents.
  if (!found.empty() && unlink(path.c_str()) != 0) return ErrorOf(errno);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return ErrorOf(errno);
  return NewHandle(fd, handle);
}

uint16_t Dos::Read(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t& done) {
  done = 0;
  int* fd = Slot(handle);
  if (!fd) return kDosBadHandle;
  const ArenaRun run = SplitRun(buffer, count);
  for (int i = 0; i < run.pieces; ++i) {
    uint32_t got = 0;
    while (got < run.piece[i].count) {
      const ssize_t n = pread(*fd, memory_.data() + run.piece[i].linear + got, run.piece[i].count - got,
                              Position(fd));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return kDosAccessDenied;
      if (n == 0) break;
      got += static_cast<uint32_t>(n);
      Position(fd) += n;
    }
    done = static_cast<uint16_t>(done + got);
    if (got < run.piece[i].count) break;  // end of file
  }
  return 0;
}

uint16_t Dos::Write(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t& done) {
  done = 0;
  int* fd = Slot(handle);
  if (!fd) return kDosBadHandle;
  if (count == 0) {  // DOS: a write of nothing cuts the file at the position
    if (ftruncate(*fd, Position(fd)) != 0) return kDosAccessDenied;
    return 0;
  }
  const ArenaRun run = SplitRun(buffer, count);
  for (int i = 0; i < run.pieces; ++i) {
    uint32_t put = 0;
    while (put < run.piece[i].count) {
      const ssize_t n = pwrite(*fd, memory_.data() + run.piece[i].linear + put, run.piece[i].count - put,
                               Position(fd));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return kDosAccessDenied;
      put += static_cast<uint32_t>(n);
      Position(fd) += n;
      done = static_cast<uint16_t>(done + n);
    }
  }
  return 0;
}

uint16_t Dos::Seek(uint16_t handle, SeekFrom from, int32_t offset, uint32_t& position) {
  int* fd = Slot(handle);
  if (!fd) return kDosBadHandle;
  int64_t base = 0;
  if (from == SeekFrom::kCurrent) {
    base = Position(fd);
  } else if (from == SeekFrom::kEnd) {
    struct stat st {};
    if (fstat(*fd, &st) != 0) return kSeekError;
    base = st.st_size;
  }
  const int64_t at = base + offset;
  // Before the start of the file: refused rather than wrapped to 4 GiB.
  if (at < 0) return kSeekError;
  Position(fd) = at;
  position = static_cast<uint32_t>(at);
  return 0;
}

uint16_t Dos::Commit(uint16_t handle) {
  int* fd = Slot(handle);
  if (!fd) return kDosBadHandle;
  return fsync(*fd) == 0 ? 0 : kDosAccessDenied;
}

uint16_t Dos::Close(uint16_t handle) {
  int* fd = Slot(handle);
  if (!fd) return kDosBadHandle;
  // The handle is free either way; a failed close is a write that may not
  // have reached the file.
  const int closed = close(*fd);
  *fd = -1;
  return closed == 0 ? 0 : kDosAccessDenied;
}

uint16_t Dos::Delete(const std::string& name) {
  std::string found;
  if (const uint16_t error = Lookup(name, found)) return error;
  if (found.empty()) return kDosFileNotFound;
  const std::string path = (directory_ / found).string();
  if (const uint16_t error = CheckWritable(path)) return error;
  if (unlink(path.c_str()) != 0) return ErrorOf(errno);
  return 0;
}

uint16_t Dos::SetAttributes(const std::string& name, uint8_t attributes) {
  std::string found;
  if (const uint16_t error = Lookup(name, found)) return error;
  if (found.empty()) return kDosFileNotFound;
  const std::string path = (directory_ / found).string();
  // Through a descriptor opened without following a link, so the mode
  // changed is that of the file looked at.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? kDosFileNotFound : kDosAccessDenied;
  struct stat st {};
  uint16_t error = 0;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = kDosAccessDenied;
  } else {
    const mode_t mode = (attributes & kDosReadOnly) ? st.st_mode & ~mode_t{0222} : st.st_mode | S_IWUSR;
    if (fchmod(fd, mode & 07777) != 0) error = kDosAccessDenied;
  }
  close(fd);
  return error;
}

uint16_t Dos::Rename(const std::string& from, const std::string& to) {
  std::string source, target;
  if (const uint16_t error = Lookup(from, source)) return error;
  if (source.empty()) return kDosFileNotFound;
  if (const uint16_t error = Lookup(to, target)) return error;
  if (target.empty() || target == source) {
    target = to;
  } else if (const uint16_t error = CheckWritable((directory_ / target).string())) {
    return error;
  }
  if (std::rename((directory_ / source).c_str(), (directory_ / target).c_str()) != 0) {
    return ErrorOf(errno);
  }
  return 0;
}

uint16_t DosOpen(const std::string& name, uint8_t access_mode, uint16_t& handle) {
  return Machine::Current().dos().Open(name, access_mode, handle);
}

uint16_t DosCreate(const std::string& name, uint16_t& handle) {
  return Machine::Current().dos().Create(name, handle);
}

uint16_t DosRead(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t& done) {
  Machine& m = Machine::Current();
  const uint16_t error = m.dos().Read(handle, buffer, count, done);
  const ArenaRun run = SplitRun(buffer, done);
  for (int i = 0; i < run.pieces; ++i) m.NoteArenaWrite(run.piece[i].linear, run.piece[i].count);
  return error;
}

uint16_t DosWrite(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t& done) {
  return Machine::Current().dos().Write(handle, buffer, count, done);
}

uint16_t DosSeek(uint16_t handle, SeekFrom from, int32_t offset, uint32_t& position) {
  return Machine::Current().dos().Seek(handle, from, offset, position);
}

uint16_t DosCommit(uint16_t handle) { return Machine::Current().dos().Commit(handle); }
uint16_t DosClose(uint16_t handle) { return Machine::Current().dos().Close(handle); }

uint16_t DosDelete(const std::string& name) { return Machine::Current().dos().Delete(name); }

uint16_t DosSetAttributes(const std::string& name, uint8_t attributes) {
  return Machine::Current().dos().SetAttributes(name, attributes);
}

uint16_t DosRename(const std::string& from, const std::string& to) {
  return Machine::Current().dos().Rename(from, to);
}

}  // namespace pc
