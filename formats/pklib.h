// The implode/explode routines of the data compression library, as the
// system's libstorm exports them. The library ships no header for them, so
// the C prototypes are declared here, once, for the program and the tools;
// whoever calls them links storm.
#pragma once

#include <cstddef>

extern "C" {
// Input callback: store up to *size bytes into buf, return how many; 0 ends
// the input. Output callback: take *size bytes from buf.
using PkReadBuf = unsigned int (*)(char* buf, unsigned int* size, void* param);
using PkWriteBuf = void (*)(char* buf, unsigned int* size, void* param);

unsigned int explode(PkReadBuf read_buf, PkWriteBuf write_buf, char* work_buf, void* param);
unsigned int implode(PkReadBuf read_buf, PkWriteBuf write_buf, char* work_buf, void* param,
                     unsigned int* type, unsigned int* dsize);
}

// Literal coding, the first byte of a packed stream.
inline constexpr unsigned int kPkBinary = 0;  // literals as plain bytes
inline constexpr unsigned int kPkAscii = 1;   // literals through the text table

// Work buffers: the library's state records hold pointers and longs, so
// their size depends on the ABI. On amd64 explode uses 12,648 bytes and
// implode a little over 35,300; these sizes leave room on every ABI.
inline constexpr std::size_t kExplodeWorkSize = 16384;
inline constexpr std::size_t kImplodeWorkSize = 65536;
