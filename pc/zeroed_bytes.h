// A large zero-filled byte buffer whose pages the host supplies only when
// first touched. The arena and video memory are megabytes of which a run
// uses a small part; zeroing them by hand would fault in every page at
// start-up. They are mapped straight from the system rather than through
// the allocator, which under the sanitizers would mark up every page's
// shadow for each new machine; tests and fuzz targets build thousands.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace pc {

class ZeroedBytes {
 public:
  explicit ZeroedBytes(size_t size) : size_(size) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    bytes_ = static_cast<uint8_t*>(p);
  }
  ~ZeroedBytes() { munmap(bytes_, size_); }
  ZeroedBytes(const ZeroedBytes&) = delete;
  ZeroedBytes& operator=(const ZeroedBytes&) = delete;

  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }
  uint8_t& operator[](size_t i) { return bytes_[i]; }
  const uint8_t& operator[](size_t i) const { return bytes_[i]; }

 private:
  uint8_t* bytes_;
  size_t size_;
};

}  // namespace pc
