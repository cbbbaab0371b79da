// The text box's layout with any bytes as text and any box width: the word wrap on its own with a
// measure of its own (checked: every word kept whole and in order, markup dropped, every line
// narrower than the box unless it holds one wide word), then the same text in a real TextBox on
// the engine's fonts. Input: 4 bytes of width, then the text.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/client/ClientEngine.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/TextBox.h"
#include "viewdeck/hud/TextLayout.h"

using media::Surface;

using engine::ClientEngine;
using engine::ClientLink;
using engine::Console;
using engine::FrameClock;

namespace {

struct NoLink final : ClientLink {
    bool RequestWorld(const std::string&) override { return false; }
    bool PostToServer(uint8_t, std::vector<uint8_t>) override { return false; }
    ObjectHandle ClientObject() override { return 0; }
    bool ObjectPlacement(ObjectHandle, Vector3*, Rotation*) override { return false; }
    void Present(const Surface&) override {}
    void ShowCursor(bool) override {}
};

ClientEngine& Engine() {
    static Console console;
    static NoLink link;
    static FrameClock clock(0.02);
    static ClientEngine engine(&console, nullptr, &link, &clock, 22050);
    g_client = &engine;
    return engine;
}

int32_t Measure(const std::string& word) {
    int32_t width = 0;
    for (unsigned char c : word) {
        width += c % 13 + 1;
    }
    return width;
}

// The words the layout must keep: non-blank runs not starting with '<', each with its blank.
std::string KeptWords(const std::string& text) {
    std::string kept;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        const size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        if (at > start && text[start] != '<') {
            kept += text.substr(start, at - start) + ' ';
        }
    }
    return kept;
}

void CheckLayout(const std::string& text, int32_t available) {
    const std::vector<std::string> lines = LayoutTextLines(text, available, Measure);
    std::string joined;
    for (const std::string& line : lines) {
        joined += line;
        const size_t words = size_t(std::count(line.begin(), line.end(), ' '));
        if (words > 1 && int64_t(Measure(line)) >= available) {
            std::abort(); // a line of several words wider than the box
        }
    }
    if (joined != KeptWords(text)) {
        std::abort(); // a word lost, split, reordered, or markup drawn
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    int32_t width = 0;
    std::memcpy(&width, data, 4);
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    CheckLayout(text, width);

    // The real box, at a width the engine can make a surface of.
    ClientEngine& engine = Engine();
    TextBox box;
    box.SetSize(int32_t(uint32_t(width) % 700) - 20, 60);
    box.SetText(text);
    box.Show();
    box.Draw(engine.GetScreenSurface());
    return 0;
}
