// Packed modules: the loader.
#pragma once

#include <cstdint>
#include <string>

void LoadModule(const std::string& Name, uint16_t& Handle, bool Halve);
