// A mission's flag file: decimal numbers separated by white space, three per flag (x, y, z), one
// flag per line by convention. A triple holding a 0 is skipped; no header, count or terminator.
#pragma once

#include <cstdio>
#include <vector>

#include "engine/sdk/Types.h"

// Reads the flag positions of an open file to its end. Text that is not a number is skipped.
std::vector<Vector3> ReadNavFlagPositions(std::FILE* file);
