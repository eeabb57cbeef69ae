// PCX background pictures.
#pragma once

#include <string>

void LoadPcx(const std::string& Name);
