/*
 * Runs the pklib coder over whole buffers in memory. The coder pulls input and pushes output
 * through callbacks that get one shared void pointer, so each direction bundles its source and
 * destination in an io struct, and thin adapters pass the right half on to ReadSource, AppendTo or
 * KeepSome. A failed pack throws, while unpacking reports a status beside whatever was produced.
 */
#include "tools/lib/pklib_host.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "formats/pklib.h"

namespace tools {
namespace {

struct Source {
  std::span<const uint8_t> bytes;
  std::size_t pos = 0;
};

// Returns 0 once the span is used up, which is how the coder learns that the input has ended.
unsigned int ReadSource(char* buf, unsigned int* size, void* param) {
  auto& src = *static_cast<Source*>(param);
  const std::size_t n = std::min<std::size_t>(*size, src.bytes.size() - src.pos);
  if (n > 0) std::memcpy(buf, src.bytes.data() + src.pos, n);
  src.pos += n;
  return static_cast<unsigned int>(n);
}

void AppendTo(char* buf, unsigned int* size, void* param) {
  auto& out = *static_cast<std::vector<uint8_t>*>(param);
  out.insert(out.end(), buf, buf + *size);
}

struct Sink {
  ExplodeResult* result;
  std::size_t keep_limit;
};

void KeepSome(char* buf, unsigned int* size, void* param) {
  auto& sink = *static_cast<Sink*>(param);
  ExplodeResult& r = *sink.result;
  r.total += *size;
  // total counts every byte while data stops at the limit: with keep_limit 100 and 90 bytes held,
  // a block of 40 adds 10 to data and 40 to total.
  const std::size_t room = sink.keep_limit - std::min(sink.keep_limit, r.data.size());
  const std::size_t n = std::min<std::size_t>(room, *size);
  r.data.insert(r.data.end(), buf, buf + n);
}

struct ExplodeIo {
  Source src;
  Sink sink;
};

unsigned int ExplodeRead(char* buf, unsigned int* size, void* param) {
  return ReadSource(buf, size, &static_cast<ExplodeIo*>(param)->src);
}

void ExplodeWrite(char* buf, unsigned int* size, void* param) {
  KeepSome(buf, size, &static_cast<ExplodeIo*>(param)->sink);
}

struct ImplodeIo {
  Source src;
  std::vector<uint8_t> out;
};

unsigned int ImplodeRead(char* buf, unsigned int* size, void* param) {
  return ReadSource(buf, size, &static_cast<ImplodeIo*>(param)->src);
}

void ImplodeWrite(char* buf, unsigned int* size, void* param) {
  AppendTo(buf, size, &static_cast<ImplodeIo*>(param)->out);
}

}  // namespace

bool IsWindow(unsigned window) {
  return std::find(std::begin(kWindows), std::end(kWindows), window) != std::end(kWindows);
}

std::vector<uint8_t> Implode(std::span<const uint8_t> data, LiteralCoding coding, uint16_t window) {
  if (!IsWindow(window)) throw std::invalid_argument("window must be 1024, 2048 or 4096");
  std::vector<char> work(kImplodeWorkSize);
  ImplodeIo io{{data, 0}, {}};
  unsigned int type = coding == LiteralCoding::kAscii ? kPkAscii : kPkBinary;
  unsigned int dsize = window;
  const unsigned int status = implode(ImplodeRead, ImplodeWrite, work.data(), &io, &type, &dsize);
  if (status != 0) throw std::runtime_error("implode failed with code " + std::to_string(status));
  // io.out is a member, so a plain return would copy it; the move hands the buffer over.
  return std::move(io.out);
}

ExplodeResult Explode(std::span<const uint8_t> packed, std::size_t keep_limit) {
  std::vector<char> work(kExplodeWorkSize);
  ExplodeResult result;
  ExplodeIo io{{packed, 0}, {&result, keep_limit}};
  // A nonzero status is not thrown, so data and total still show how far a damaged stream got.
  result.status = explode(ExplodeRead, ExplodeWrite, work.data(), &io);
  return result;
}

}  // namespace tools
