// DOS file handles over one host directory. Names are DOS names in that
// directory, matched without regard to case; no name reaches outside it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "pc/memory.h"
#include "pc/types.h"

namespace pc {

enum class SeekFrom : uint8_t;

class Dos {
 public:
  static constexpr uint16_t kFirstHandle = 5;  // 0..4 are the standard devices
  static constexpr int kHandles = 15;
  // DOS errors beyond those pc.h names.
  static constexpr uint16_t kInvalidAccess = 12;
  static constexpr uint16_t kSeekError = 25;

  Dos(std::filesystem::path directory, Memory& memory);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  uint16_t Open(const std::string& name, uint8_t access_mode, uint16_t& handle);
  uint16_t Create(const std::string& name, uint16_t& handle);
  uint16_t Read(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t& done);
  uint16_t Write(uint16_t handle, FarPtr buffer, uint16_t count, uint16_t& done);
  uint16_t Seek(uint16_t handle, SeekFrom from, int32_t offset, uint32_t& position);
  uint16_t Commit(uint16_t handle);
  uint16_t Close(uint16_t handle);
  uint16_t Delete(const std::string& name);
  uint16_t SetAttributes(const std::string& name, uint8_t attributes);
  uint16_t Rename(const std::string& from, const std::string& to);

 private:
  // 0 and the host name of the entry that `name` matches (empty when none
  // does), or a DOS error for a name that cannot be in the directory.
  uint16_t Lookup(const std::string& name, std::string& found) const;
  int* Slot(uint16_t handle);
  uint16_t NewHandle(int fd, uint16_t& handle);
  // The file position of the handle whose descriptor `fd` points into fds_.
  int64_t& Position(const int* fd) { return positions_[fd - fds_.data()]; }

  std::filesystem::path directory_;
  Memory& memory_;
  std::array<int, kHandles> fds_;
  // Each handle's position, kept here so that seeks, which the loaders make
  // for every record, cost no system call; reads and writes go to it.
  std::array<int64_t, kHandles> positions_{};
};

}  // namespace pc
