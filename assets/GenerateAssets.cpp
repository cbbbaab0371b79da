// Writes every generated resource into the archive folder given as the only argument
// (normally <game>/Data/Data.rez).
#include <cstdio>

#include "assets/AssetWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <archive folder>\n", argv[0]);
        return 2;
    }
    AssetWriter writer(argv[1]);
    for (const RegisteredFamily& family : AssetFamilies())
        family._family(writer);
    if (writer.Failed()) {
        std::fprintf(stderr, "could not write every asset into %s\n", argv[1]);
        return 1;
    }
    std::printf("assets: %d files written into %s\n", writer.Written(), argv[1]);
    return 0;
}
