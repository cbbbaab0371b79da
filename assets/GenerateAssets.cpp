// Writes every generated resource into the archive folder given as the first argument
// (normally <game>/Data/Data.rez) and, when a second is given, the contact sheet of every
// interface picture there as PNG, with the screens put together from them beside it.
#include <cstdio>
#include <string>

#include "assets/AssetWriter.h"
#include "assets/Canvas.h"
#include "assets/ContactSheet.h"
#include "engine/host/program/PngFile.h"

using engine::WritePng;

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <archive folder> [contact sheet.png]\n", argv[0]);
        return 2;
    }
    // Every label is lettered with the shipped fonts; pictures without them would be blank.
    if (!GetFont(12)._sized) {
        std::fprintf(stderr,
                     "no font face found for the interface pictures (Liberation Sans or DejaVu Sans)\n");
        return 1;
    }
    AssetWriter writer(argv[1]);
    for (const RegisteredFamily& family : AssetFamilies()) {
        family._family(writer);
    }
    if (argc == 3) {
        std::string error;
        // The screens put together go beside it: interface.png -> interface-screens.png.
        std::string screens = argv[2];
        const size_t dot = screens.rfind(".png");
        screens = screens.substr(0, dot == std::string::npos ? screens.size() : dot) + "-screens.png";
        if (!WritePng(ContactSheet(writer.Images()), argv[2], &error) ||
            !WritePng(ScreenSheet(writer.Images()), screens, &error)) {
            std::fprintf(stderr, "could not write the contact sheets beside %s: %s\n", argv[2],
                         error.c_str());
            return 1;
        }
    }
    if (writer.Failed()) {
        std::fprintf(stderr, "could not write every asset into %s\n", argv[1]);
        return 1;
    }
    std::printf("assets: %d files written into %s\n", writer.Written(), argv[1]);
    return 0;
}
