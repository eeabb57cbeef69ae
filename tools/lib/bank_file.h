// Bank files on the host: reading their directory, unpacking entries, and
// writing new banks with each entry imploded. The entry header's layout is
// in formats/bank_entry.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/bank_entry.h"
#include "tools/lib/pklib_host.h"

namespace tools {

inline constexpr std::size_t kEntryHeaderSize = format::kEntryHeaderSize;
inline constexpr std::size_t kMaxEntryName = format::kEntryNameSize;

struct BankError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The upper-case 8.3 form of a plain DOS file name ("cont3.pcx" ->
// "CONT3.PCX"), or nothing when `name` is not one: 1-8 characters, at most
// one dot followed by 1-3 characters, no blanks, control characters, path
// separators, wildcards or other characters DOS refuses in names.
std::optional<std::string> DosName(std::string_view name);

// ---- Writing ----------------------------------------------------------------

// How to pack: unset members are chosen per file for the smallest result.
struct PackOptions {
  std::optional<LiteralCoding> coding;
  std::optional<uint16_t> window;
};

struct PackedData {
  std::vector<uint8_t> bytes;
  LiteralCoding coding = LiteralCoding::kBinary;
  uint16_t window = 4096;
};
// Tries every allowed coding and window and keeps the smallest stream
// (ties go to binary coding and the larger window).
PackedData PackData(std::span<const uint8_t> data, const PackOptions& options = {});

// Appends one raw entry: `stored_name` goes into the header as it stands
// (at most 12 characters, BankError otherwise), the rest of the name field
// and the five unused bytes are zero. For building unusual banks in tests.
void AppendEntry(std::vector<uint8_t>& bank, std::string_view stored_name,
                 std::span<const uint8_t> packed, int32_t unpacked_size);

struct BankEntry {
  std::string name;  // a plain DOS name in any case; stored upper-cased
  std::vector<uint8_t> data;
};
// The bytes of a bank holding `entries` in order. BankError for a name that
// is not a plain 8.3 name or data beyond the 32-bit size fields.
std::vector<uint8_t> BuildBank(const std::vector<BankEntry>& entries, const PackOptions& options = {});
// BuildBank written to `path` through a temporary file and a rename, so a
// failure leaves no half-written bank.
void PackBank(const std::filesystem::path& path, const std::vector<BankEntry>& entries,
              const PackOptions& options = {});

// ---- Reading ----------------------------------------------------------------

struct EntryInfo {
  std::string name;  // the stored name (at most the 12 bytes of the field)
  uint8_t name_length = 0;
  uint64_t header_offset = 0;
  uint64_t data_offset = 0;
  int32_t packed_size = 0;
  int32_t unpacked_size = 0;
  std::string fault;  // what is wrong with this entry's header; empty if sound
  // Literal coding and window code (4, 5, 6) from the packed data's first
  // two bytes, when they are in the file.
  std::optional<uint8_t> coding;
  std::optional<uint8_t> window_code;
};

struct BankDirectory {
  std::vector<EntryInfo> entries;
  std::string fault;  // why the walk stopped before the end of the file; empty if it did not
};
// Walks the headers from offset 0 to the end of `bank`, never reading past it.
BankDirectory ReadDirectory(std::span<const uint8_t> bank);

// Unpacks one entry from the bank's bytes, reading only its packed data;
// keeps at most `keep_limit` bytes of output.
ExplodeResult UnpackEntry(std::span<const uint8_t> bank, const EntryInfo& entry,
                          std::size_t keep_limit = SIZE_MAX);

// Why an entry does not unpack to its recorded size, or empty when it does.
std::string EntryDamage(std::span<const uint8_t> bank, const EntryInfo& entry);

}  // namespace tools
