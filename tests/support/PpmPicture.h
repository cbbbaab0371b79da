// The plain-text PPM pictures (P3) that the media fixtures were made from, as 0xRRGGBB pixels,
// top row first. Only what the fixtures use: no binary PPM, no maximum other than 255.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct PpmPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

inline PpmPicture ReadPpm(const std::string& path) {
    std::ifstream in(path);
    std::string word;
    std::vector<int> numbers;
    in >> word; // P3
    while (in >> word) {
        if (word[0] == '#') {
            std::getline(in, word);
            continue;
        }
        numbers.push_back(std::stoi(word));
    }
    PpmPicture picture;
    if (numbers.size() < 3) {
        return picture;
    }
    picture.width = numbers[0];
    picture.height = numbers[1];
    for (size_t i = 3; i + 2 < numbers.size(); i += 3) {
        picture.pixels.push_back(uint32_t(numbers[i]) << 16 | uint32_t(numbers[i + 1]) << 8 |
                                 uint32_t(numbers[i + 2]));
    }
    return picture;
}
