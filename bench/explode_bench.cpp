// Unpacking bank entries three ways over the same bytes: through the bank
// layer as the program does it (BankOpen stages the entry into a file,
// BankRead reads it back), with the library's explode straight into
// memory, and memcpy of the unpacked size as the ceiling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bank/bank.h"
#include "bank/bank_internal.h"
#include "formats/pklib.h"
#include "bench/benchmarks.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "tools/lib/bank_file.h"
#include "tools/lib/whole_file.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

// The largest read that keeps a normalized heap block inside its segment.
constexpr uint16_t kReadChunk = 0xFFF0;

struct Entry {
  fs::path dir;  // the folder whose bank holds it
  std::string name;
  std::vector<uint8_t> packed;
  std::size_t unpacked_size = 0;
};

// Two buffers whose distance is 2 KiB more than a whole number of pages:
// glibc's memcpy slows down many times when destination minus source is a
// small multiple of 16 modulo 4096, which would make a false ceiling.
class CopyBuffers {
 public:
  explicit CopyBuffers(std::size_t size) {
    const std::size_t span = (size + 4095) / 4096 * 4096 + 2048;
    storage_ = std::make_unique<uint8_t[]>(span + size + 4096);
    const auto base = reinterpret_cast<uintptr_t>(storage_.get());
    source_ = storage_.get() + ((4096 - base % 4096) % 4096);
    destination_ = source_ + span;
  }
  uint8_t* source() { return source_; }
  uint8_t* destination() { return destination_; }

 private:
  std::unique_ptr<uint8_t[]> storage_;
  uint8_t* source_ = nullptr;
  uint8_t* destination_ = nullptr;
};

struct MemoryStreams {
  const uint8_t* in;
  std::size_t in_size;
  std::size_t in_pos;
  uint8_t* out;
  std::size_t out_size;
  std::size_t out_pos;
};

unsigned int ReadFromMemory(char* buf, unsigned int* size, void* param) {
  auto& s = *static_cast<MemoryStreams*>(param);
  const std::size_t n = std::min<std::size_t>(*size, s.in_size - s.in_pos);
  std::memcpy(buf, s.in + s.in_pos, n);
  s.in_pos += n;
  return static_cast<unsigned int>(n);
}

void WriteToMemory(char* buf, unsigned int* size, void* param) {
  auto& s = *static_cast<MemoryStreams*>(param);
  const std::size_t n = std::min<std::size_t>(*size, s.out_size - s.out_pos);
  std::memcpy(s.out + s.out_pos, buf, n);
  s.out_pos += n;
}

void ExplodeDirect(benchmark::State& state, const Entry& entry) {
  alignas(16) static char work[kExplodeWorkSize];
  std::vector<uint8_t> out(entry.unpacked_size);
  std::size_t produced = 0;
  for (auto _ : state) {
    MemoryStreams s{entry.packed.data(), entry.packed.size(), 0, out.data(), out.size(), 0};
    explode(ReadFromMemory, WriteToMemory, work, &s);
    produced = s.out_pos;
    benchmark::ClobberMemory();
  }
  if (produced != entry.unpacked_size) state.SkipWithError("explode gave a short result");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry.unpacked_size));
}

void Memcpy(benchmark::State& state, const Entry& entry) {
  CopyBuffers buffers(entry.unpacked_size);
  std::memset(buffers.source(), 0x5A, entry.unpacked_size);
  for (auto _ : state) {
    std::memcpy(buffers.destination(), buffers.source(), entry.unpacked_size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry.unpacked_size));
}

// As a loader does it: open the entry, read it to its end in the largest
// pieces a heap block takes, close it (which deletes the staging file).
void BankOpenAndRead(benchmark::State& state, const Entry& entry) {
  pc::MachineConfig config;
  config.directory = entry.dir;
  pc::Machine machine(config);
  std::size_t total = 0;
  try {
    InitBankNames();
    const pc::FarPtr buffer = pc::GetMem(kReadChunk);
    for (auto _ : state) {
      BankOpen(entry.name);
      total = 0;
      for (;;) {
        const uint16_t n = BankRead(buffer, kReadChunk);
        total += n;
        if (EndOfEntry || n == 0) break;
      }
      BankClose();
    }
  } catch (...) {
    state.SkipWithError("the bank layer ended the program");
  }
  // The stream's file belongs to this machine; the next one starts afresh.
  if (BankStreamOpen) pc::DosClose(BankStreamHandle);
  BankStreamOpen = false;
  if (total != entry.unpacked_size) state.SkipWithError("the entry read back short");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * entry.unpacked_size));
}

std::vector<Entry> BankEntries(const fs::path& dir) {
  const std::vector<uint8_t> bank = tools::ReadFileBytes(dir / "zunko.-0");
  const tools::BankDirectory directory = tools::ReadDirectory(bank);
  if (!directory.fault.empty()) throw std::runtime_error("bank in " + dir.string() + ": " + directory.fault);
  std::vector<Entry> entries;
  for (const tools::EntryInfo& info : directory.entries) {
    Entry e;
    e.dir = dir;
    e.name = info.name;
    e.packed.assign(bank.begin() + static_cast<std::ptrdiff_t>(info.data_offset),
                    bank.begin() + static_cast<std::ptrdiff_t>(info.data_offset) + info.packed_size);
    e.unpacked_size = static_cast<std::size_t>(info.unpacked_size);
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace

void RegisterExplodeBenchmarks(const BenchData& data) {
  static std::vector<Entry> entries;
  entries = BankEntries(data.demo_bank_dir);
  for (Entry& e : BankEntries(data.mixed_dir)) entries.push_back(std::move(e));
  for (const Entry& e : entries) {
    benchmark::RegisterBenchmark(("explode/bank/" + e.name).c_str(), BankOpenAndRead, e)->UseRealTime();
    benchmark::RegisterBenchmark(("explode/direct/" + e.name).c_str(), ExplodeDirect, e)->UseRealTime();
    benchmark::RegisterBenchmark(("explode/memcpy/" + e.name).c_str(), Memcpy, e)->UseRealTime();
  }
}

}  // namespace bench
