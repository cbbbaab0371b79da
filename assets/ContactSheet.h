// Every interface picture the generator wrote, side by side on one sheet with its name, for
// people who change the art: key colours show as they are, on a neutral grey.
#pragma once

#include <vector>

#include "assets/AssetWriter.h"

media::Surface ContactSheet(const std::vector<AssetWriter::WrittenImage>& images);

// The screens put together from those pictures as the client lays them out on a 640 x 480
// display (keys, alphas, positions and the screens' own fonts and sample texts), two a row.
media::Surface ScreenSheet(const std::vector<AssetWriter::WrittenImage>& images);
