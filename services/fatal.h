// Fatal aborts: the one-line message on the colour text screen, and the
// number formatting it uses.
#pragma once

#include <cstdint>
#include <string>

[[noreturn]] void FatalAbort(uint8_t Code, const std::string& Message);
void PokeText(uint8_t Column, uint8_t Row, const std::string& Text);
std::string DecimalStr(int32_t Value);
