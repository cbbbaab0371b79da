// Screenshots: a surface written as an 8-bit RGB PNG file.
#pragma once

#include <string>

class Surface;

bool WritePng(const Surface& surface, const std::string& file, std::string* error);
