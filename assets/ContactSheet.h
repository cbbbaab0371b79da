// Every interface picture the generator wrote, side by side on one sheet with its name, for
// people who change the art: key colours show as they are, on a neutral grey.
#pragma once

#include <vector>

#include "assets/AssetWriter.h"

Surface ContactSheet(const std::vector<AssetWriter::WrittenImage>& images);
