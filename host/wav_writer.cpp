/*
 * Builds the header in memory, low byte first whatever the host's byte order, then writes it, the
 * samples and any pad byte.
 */
#include "host/wav_writer.h"

#include <cstring>
#include <fstream>

namespace host {

namespace {

constexpr size_t kHeaderSize = 44;

void Put16(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* at, uint32_t v) {
  Put16(at, v & 0xFFFF);
  Put16(at + 2, v >> 16);
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, uint32_t rate, const std::vector<uint8_t>& samples) {
  const auto data_size = static_cast<uint32_t>(samples.size());
  // RIFF chunks are padded to an even length.
  const uint32_t pad = data_size % 2;
  uint8_t header[kHeaderSize];
  std::memcpy(header, "RIFF", 4);
  // Counts everything after the first 8 bytes. Three samples give 36 + 3 + 1 = 40, while the data
  // chunk's own size stays 3, without the pad.
  Put32(header + 4, 36 + data_size + pad);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Put32(header + 16, 16);    // format chunk size
  Put16(header + 20, 1);     // PCM
  Put16(header + 22, 1);     // mono
  Put32(header + 24, rate);
  Put32(header + 28, rate);  // bytes a second
  Put16(header + 32, 1);     // bytes a frame
  Put16(header + 34, 8);     // bits a sample
  std::memcpy(header + 36, "data", 4);
  Put32(header + 40, data_size);

  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(header), kHeaderSize);
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
  if (pad) out.put(static_cast<char>(0x80));
  out.close();
  // Closing flushes what is still buffered, so testing the stream only afterwards also catches a
  // write that fails late.
  return static_cast<bool>(out);
}

}  // namespace host
