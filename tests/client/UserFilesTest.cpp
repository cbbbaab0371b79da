// Files the player can name or replace, read by the engine host.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/Console.h"
#include "engine/core/Resources.h"
#include "engine/core/client/ClientConsole.h"
#include "engine/host/program/InputScript.h"
#include "engine/media/RegularFile.h"
#include "tests/support/FifoTrap.h"

namespace engine {

using media::ReadRegularFile;

namespace {

namespace fs = std::filesystem;

// A FIFO in place of a settings file, a script or an archive's world or model is refused at once,
// as a missing file is, instead of blocking the program in the open.
TEST(UserFiles, FifosInPlaceOfFilesAreNotWaitedFor) {
    const fs::path dir = fs::temp_directory_path() / ("ferrolan-userfiles-" + std::to_string(::getpid()));
    fs::create_directories(dir / "worlds");
    struct Case {
        const char* _name;
        std::function<bool(const fs::path&)> _read;
    };
    const Case cases[] = {
        {"ferrolan.cfg",
         [](const fs::path& file) {
             Console engine;
             return ClientConsole(&engine).Load(file);
         }},
        {"bindings.cfg",
         [](const fs::path& file) {
             std::string text;
             return ReadRegularFile(file.string(), &text);
         }},
        {"script.txt",
         [](const fs::path& file) {
             std::string error;
             return InputScript().Load(file.string(), &error);
         }},
        {"worlds/level.dat",
         [&dir](const fs::path&) {
             Resources resources;
             resources.AddArchive(dir);
             std::string text;
             return resources.Read("worlds/level.dat", &text);
         }},
    };
    for (const Case& c : cases) {
        FifoTrap fifo(dir / c._name);
        ASSERT_TRUE(fifo.Made()) << c._name;
        EXPECT_FALSE(c._read(fifo.Path())) << c._name;
        EXPECT_FALSE(fifo.Sprung()) << c._name << " was waited for";
    }
    fs::remove_all(dir);
}

} // namespace

} // namespace engine
