#include "tools/lib/bank_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>

namespace tools {
namespace {

constexpr std::size_t kNameLengthAt = format::kEntryNameLengthAt;
constexpr std::size_t kNameAt = format::kEntryNameAt;

void PutLong(std::vector<uint8_t>& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7F) return false;
  return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

// Every entry's sizes are signed 32-bit numbers.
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

std::optional<std::string> DosName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return std::nullopt;
  if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3)) return std::nullopt;
  if (!std::all_of(base.begin(), base.end(), IsNameChar)) return std::nullopt;
  if (!std::all_of(ext.begin(), ext.end(), IsNameChar)) return std::nullopt;
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

PackedData PackData(std::span<const uint8_t> data, const PackOptions& options) {
  std::vector<LiteralCoding> codings{LiteralCoding::kBinary, LiteralCoding::kAscii};
  if (options.coding) codings = {*options.coding};
  std::vector<uint16_t> windows(std::begin(kWindows), std::end(kWindows));
  if (options.window) windows = {*options.window};
  std::optional<PackedData> best;
  for (LiteralCoding coding : codings) {
    for (uint16_t window : windows) {
      std::vector<uint8_t> bytes = Implode(data, coding, window);
      if (!best || bytes.size() < best->bytes.size()) best = PackedData{std::move(bytes), coding, window};
    }
  }
  return std::move(*best);
}

void AppendEntry(std::vector<uint8_t>& bank, std::string_view stored_name,
                 std::span<const uint8_t> packed, int32_t unpacked_size) {
  if (stored_name.size() > kMaxEntryName) {
    throw BankError("entry name longer than 12 characters: " + std::string(stored_name));
  }
  if (packed.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw BankError("packed data too large for a bank entry: " + std::string(stored_name));
  }
  bank.insert(bank.end(), kNameLengthAt, 0);
  bank.push_back(static_cast<uint8_t>(stored_name.size()));
  bank.insert(bank.end(), stored_name.begin(), stored_name.end());
  bank.insert(bank.end(), kMaxEntryName - stored_name.size(), 0);
  PutLong(bank, static_cast<int32_t>(packed.size()));
  PutLong(bank, unpacked_size);
  bank.insert(bank.end(), packed.begin(), packed.end());
}

std::vector<uint8_t> BuildBank(const std::vector<BankEntry>& entries, const PackOptions& options) {
  std::vector<uint8_t> bank;
  for (const BankEntry& entry : entries) {
    const std::optional<std::string> name = DosName(entry.name);
    if (!name) throw BankError("not a plain DOS 8.3 name: " + entry.name);
    if (entry.data.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
      throw BankError("file too large for a bank entry: " + entry.name);
    }
    const PackedData packed = PackData(entry.data, options);
    AppendEntry(bank, *name, packed.bytes, static_cast<int32_t>(entry.data.size()));
  }
  return bank;
}

void PackBank(const std::filesystem::path& path, const std::vector<BankEntry>& entries,
              const PackOptions& options) {
  WriteFileAtomic(path, BuildBank(entries, options));
}

BankDirectory ReadDirectory(std::span<const uint8_t> bank) {
  BankDirectory dir;
  uint64_t pos = 0;
  while (pos < bank.size()) {
    if (bank.size() - pos < kEntryHeaderSize) {
      dir.fault = "entry header cut short at offset " + std::to_string(pos) + " (" +
                  std::to_string(bank.size() - pos) + " of 26 bytes)";
      break;
    }
    const std::span<const uint8_t> header = bank.subspan(pos, kEntryHeaderSize);
    EntryInfo e;
    e.header_offset = pos;
    e.data_offset = pos + kEntryHeaderSize;
    e.name_length = header[kNameLengthAt];
    const auto* name = reinterpret_cast<const char*>(header.data() + kNameAt);
    e.name.assign(name, std::min<std::size_t>(e.name_length, kMaxEntryName));
    e.packed_size = format::EntryLong(header.data(), format::kEntryPackedSizeAt);
    e.unpacked_size = format::EntryLong(header.data(), format::kEntryUnpackedSizeAt);
    const uint64_t available = bank.size() - e.data_offset;
    if (e.packed_size >= 2 && available >= 2) {
      e.coding = bank[e.data_offset];
      e.window_code = bank[e.data_offset + 1];
    }
    if (e.name_length > kMaxEntryName) {
      e.fault = "name length " + std::to_string(e.name_length) + " is longer than 12";
    } else if (e.packed_size < 0) {
      e.fault = "negative packed size " + std::to_string(e.packed_size);
    } else if (static_cast<uint64_t>(e.packed_size) > available) {
      e.fault = "packed data runs past the end of the bank (" + std::to_string(available) + " of " +
                std::to_string(e.packed_size) + " bytes)";
    } else if (e.unpacked_size < 0) {
      e.fault = "negative unpacked size " + std::to_string(e.unpacked_size);
    }
    const bool lost = e.packed_size < 0;
    pos = e.data_offset + (lost ? 0 : static_cast<uint64_t>(e.packed_size));
    dir.entries.push_back(std::move(e));
    if (lost) {
      dir.fault = "the entries after " + dir.entries.back().name + " cannot be found";
      break;
    }
  }
  return dir;
}

ExplodeResult UnpackEntry(std::span<const uint8_t> bank, const EntryInfo& entry, std::size_t keep_limit) {
  if (entry.packed_size <= 0 || entry.data_offset >= bank.size()) return Explode({}, keep_limit);
  const uint64_t size = std::min<uint64_t>(static_cast<uint64_t>(entry.packed_size),
                                           bank.size() - entry.data_offset);
  return Explode(bank.subspan(entry.data_offset, size), keep_limit);
}

std::string EntryDamage(std::span<const uint8_t> bank, const EntryInfo& entry) {
  if (!entry.fault.empty()) return entry.fault;
  const ExplodeResult r = UnpackEntry(bank, entry, 0);
  if (r.total != static_cast<uint64_t>(entry.unpacked_size)) {
    return "unpacks to " + std::to_string(r.total) + " bytes, not " + std::to_string(entry.unpacked_size);
  }
  // The library refuses streams too short to hold anything (an empty
  // entry's), so only a stream that should have produced bytes must end
  // cleanly.
  if (r.status != 0 && entry.unpacked_size != 0) {
    return "packed data damaged (decoder error " + std::to_string(r.status) + ")";
  }
  return {};
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  // The kind of file is settled before anything is opened: opening a FIFO
  // would wait for a writer, and a device may never end.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) throw BankError(SystemError(path, "cannot open"));
  if (!S_ISREG(st.st_mode)) throw BankError(path.string() + ": not a regular file (" + FileKind(st.st_mode) + ")");
  if (st.st_size > kMaxFileSize) throw BankError(path.string() + ": too large for the bank's 32-bit sizes");
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw BankError(SystemError(path, "cannot open"));
  // The name may have been replaced since; what counts is what was opened.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw BankError(path.string() + ": not a regular file");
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
  if (!ok) throw BankError(error);
  if (done > static_cast<std::size_t>(kMaxFileSize)) throw BankError(path.string() + ": too large for the bank's 32-bit sizes");
  bytes.resize(done);
  return bytes;
}

void WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, bool replace) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  std::string temp = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) throw BankError(SystemError(path, "cannot create a temporary file"));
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
    throw BankError(error);
  }
}

}  // namespace tools
