/*
 * Packs files into a bank and reads one back. A bank is a run of entries, each a fixed-size header
 * followed by its packed data, so an entry can be found only by adding up the sizes before it.
 * BuildBank checks, packs and appends each file in turn; ReadDirectory walks the headers without
 * unpacking, and UnpackEntry and EntryDamage use the offsets it recorded, so they need the same
 * bank bytes. Building throws BankError on bad input, while reading notes faults as text.
 */
#include "tools/lib/bank_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "tools/lib/whole_file.h"

namespace tools {
namespace {

constexpr std::size_t kNameLengthAt = format::kEntryNameLengthAt;
constexpr std::size_t kNameAt = format::kEntryNameAt;

void PutLong(std::vector<uint8_t>& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The range test also keeps out the zero byte, which strchr would find as the list's terminator.
// The dot is in the list, so DosName refuses a second dot.
bool IsNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7F) return false;
  return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

}  // namespace

// Splits at the first dot and checks both halves before changing case: "readme.txt" becomes
// "README.TXT", while ".txt" and "readme." give no name.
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

// Runs Implode for every pairing of coding and window that options leaves open and keeps the
// smallest result; on a tie the earlier pairing stays.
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

// Both checks come before the first write, so when they throw, bank is unchanged. packed and
// stored_name must not point into bank, since growing it may move its bytes. Only the name's
// length is checked here; BuildBank has already passed it through DosName.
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
  // The bank is complete before the file is touched, so a refused entry leaves an existing file as
  // it was.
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
    // The packed stream opens with its coding and window bytes; they are read only if the entry
    // claims both and the bank still holds them.
    if (e.packed_size >= 2 && available >= 2) {
      e.coding = bank[e.data_offset];
      e.window_code = bank[e.data_offset + 1];
    }
    // Only the first fault is kept. The negative test must precede the comparison with available,
    // where the cast would turn -1 into a huge number.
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
    // An entry at offset 0 with 100 packed bytes puts the next header at 126. Even a zero size
    // moves pos past the header, so the loop ends; a size beyond the end carries pos out of the
    // bank and ends it too.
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
  // Data cut off by the end of the bank is decoded as far as it goes.
  const uint64_t size = std::min<uint64_t>(static_cast<uint64_t>(entry.packed_size),
                                           bank.size() - entry.data_offset);
  return Explode(bank.subspan(entry.data_offset, size), keep_limit);
}

std::string EntryDamage(std::span<const uint8_t> bank, const EntryInfo& entry) {
  if (!entry.fault.empty()) return entry.fault;
  const ExplodeResult r = UnpackEntry(bank, entry, 0);
  // A negative size was already returned as a fault, so the cast keeps its value. The total is
  // compared before the status, so a stream that yields too little is reported by its byte count.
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

}  // namespace tools
