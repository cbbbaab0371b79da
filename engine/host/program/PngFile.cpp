/*
 * Writes a surface to a PNG file and reads one back, through libpng. WritePng uses the row-by-row
 * interface, where errors come back by longjmp, and removes the file when it could not be
 * completed. ReadPng uses the simplified png_image interface, which reports errors by return
 * value, and changes the surface only after decoding has succeeded.
 */
#include "engine/host/program/PngFile.h"

#include <cstdio>
#include <vector>

#include <png.h>

#include "engine/media/Surface.h"

namespace engine {

using media::PackPixel;

bool WritePng(const Surface& surface, const std::string& file, std::string* error) {
    // Tested before the file is opened, so an older file of that name is not emptied for nothing.
    if (surface.Width() <= 0 || surface.Height() <= 0) {
        *error = "nothing has been shown yet";
        return false;
    }
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        *error = "cannot write \"" + file + "\"";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Built before setjmp, so a jump back from libpng does not skip the vector's destructor.
    std::vector<png_byte> row(size_t(surface.Width()) * 3);
    bool written = false;
    // setjmp returns 0 the first time; a libpng error returns here with a nonzero value and skips
    // the block with written still false.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, png_uint_32(surface.Width()), png_uint_32(surface.Height()), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < surface.Height(); ++y) {
            const uint32_t* pixels = surface.Row(y);
            for (int32_t x = 0; x < surface.Width(); ++x) {
                // Red sits in bits 16 to 23: 0x00FF8040 becomes the bytes 255, 128, 64.
                row[size_t(x) * 3] = png_byte(pixels[x] >> 16);
                row[size_t(x) * 3 + 1] = png_byte(pixels[x] >> 8);
                row[size_t(x) * 3 + 2] = png_byte(pixels[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes buffered data, so a full disk may show only here.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        *error = "cannot write \"" + file + "\"";
        std::remove(file.c_str());
        return false;
    }
    return true;
}

bool ReadPng(const std::string& file, Surface* surface, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        *error = "cannot read \"" + file + "\"";
        return false;
    }
    // Asking for this format makes libpng convert other kinds of PNG to three bytes per pixel, as
    // the row arithmetic below expects.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        *error = "cannot decode \"" + file + "\"";
        return false;
    }
    surface->Resize(int32_t(image.width), int32_t(image.height));
    for (int32_t y = 0; y < surface->Height(); ++y) {
        const png_byte* row = bytes.data() + size_t(y) * size_t(image.width) * 3;
        for (int32_t x = 0; x < surface->Width(); ++x) {
            surface->Row(y)[x] = PackPixel(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
        }
    }
    return true;
}

} // namespace engine
