// What the services' files keep to themselves: the text poke of the abort
// line, and the parts of ResetServicesGlobals.
#pragma once

#include <cstdint>
#include <string>

// Text in bright white from column Column + 1 of row Row, unclipped.
void PokeText(uint8_t Column, uint8_t Row, const std::string& Text);

void ResetConfigGlobals();
