// Any bytes as the host's command line (arguments split at zero bytes and line breaks) and as the
// FERROLAN_HOST_OPTIONS words: the parser accepts or refuses with a reason, and what it accepts is
// in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/host/program/HostOptions.h"

using engine::EnvironmentOptionWords;
using engine::HostOptions;
using engine::ParseHostOptions;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '\0' || c == '\n') {
            arguments.emplace_back();
        } else {
            arguments.back() += c;
        }
    }
    HostOptions options;
    std::string error;
    if (ParseHostOptions(arguments, &options, &error)) {
        if (options._size && (options._size->first <= 0 || options._size->second <= 0)) {
            std::abort();
        }
        if (options._frames && *options._frames < 0) {
            std::abort();
        }
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> words = EnvironmentOptionWords(text.c_str());
    for (const std::string& word : words) {
        if (word.empty()) {
            std::abort();
        }
    }
    return 0;
}
