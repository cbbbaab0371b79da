// The server-side demo: loads the built server module through the harness, starts the flat test
// world in free-build mode, plays a short session as a client would (settings, catalogue, a track
// piece, an engine, a few seconds of running) and prints what the server answers.
//
//   ferrolan_server_demo <game folder> [seconds]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/Messages.h"
#include "engine/host/ServerHarness.h"

using engine::ByteMessage;
using engine::ClientMessage;
using engine::HarnessOptions;
using engine::ObjectView;
using engine::ServerHarness;
using engine::ServerMessage;
using engine::SoundRequest;

namespace {

// Reads a length word, then the text into a buffer with one byte more for the terminator. The
// result ends at the announced length or the first zero byte, whichever comes first: a length of 5
// over "abc" gives 3 characters.
std::string ReadText(ByteMessage& reader) {
    uint16_t length = reader.ReadWord();
    std::string text(length + 1u, '\0');
    reader.ReadString(text.data(), static_cast<uint32_t>(text.size()));
    text.resize(std::min<size_t>(length, std::char_traits<char>::length(text.c_str())));
    return text;
}

// The limit applies to the kept text only, so the result can be longer: 200 characters with a
// limit of 160 give those 160 plus "... (200 chars)".
std::string Shorten(const std::string& text, size_t most) {
    return text.size() <= most ? text
                               : text.substr(0, most) + "... (" + std::to_string(text.size()) + " chars)";
}

// One line per server message, its fields decoded as the client reads them.
std::string Describe(const ServerMessage& message, ObjectHandle* trackPiece) {
    // The reader moves forward through the bytes, so each case has to read its fields in the order
    // they were written.
    ByteMessage r = message.Reader();
    char line[512];
    switch (message._id) {
    case MSG_TRACK_OBJECT_READY: {
        ObjectHandle piece = r.ReadObject();
        // Zero means no piece seen yet. Later pieces do not replace the first, which is the one
        // the engine is bought for.
        if (!*trackPiece) {
            *trackPiece = piece;
        }
        std::snprintf(line, sizeof line, "track object ready: object %u", piece);
        break;
    }
    case MSG_CATALOGUE:
        std::snprintf(line, sizeof line, "catalogue: %s", Shorten(ReadText(r), 160).c_str());
        break;
    case MSG_DESCRIPTION:
        std::snprintf(line, sizeof line, "description: %s", Shorten(ReadText(r), 160).c_str());
        break;
    case MSG_MISSION_COMPLETE:
        std::snprintf(line, sizeof line, "mission complete");
        break;
    case MSG_NOTICE:
        std::snprintf(line, sizeof line, "notice %u", r.ReadWord());
        break;
    case MSG_SMOKE_EMITTER: {
        // Read in statements of their own: as arguments of one call, the object and the texture
        // could be read in either order.
        ObjectHandle object = r.ReadObject();
        char texture[128];
        r.ReadString(texture, sizeof texture);
        std::snprintf(line, sizeof line, "smoke emitter: object %u texture %s", object, texture);
        break;
    }
    case MSG_SMOKE_PUFF: {
        Vector3 p = r.ReadVector();
        std::snprintf(line, sizeof line, "smoke puff at (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
        break;
    }
    case MSG_CASH_DELTA:
        std::snprintf(line, sizeof line, "cash delta %.2f", r.ReadFloat());
        break;
    case MSG_SET_CASH:
        std::snprintf(line, sizeof line, "set cash %.2f", r.ReadFloat());
        break;
    default:
        std::snprintf(line, sizeof line, "message %u (%zu bytes)", message._id, message._bytes.size());
    }
    return line;
}

// Keeps what must outlast a single report: the first track piece and the number of puffs. It holds
// the harness by reference, so the harness must live longer.
class Demo {
public:
    explicit Demo(ServerHarness& harness) : _harness(harness) {}

    // Reporting after each single tick keeps the output in tick order.
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            _harness.RunTicks(1);
            Report();
        }
    }

    // The client reports its input and cash every frame.
    void Frame(float cash) {
        _harness.Send(ClientMessage(MSG_INPUT_STATE).DWord(0).Rot(Rotation()).Float(0.0f).Float(cash));
    }

    // Prints console lines, then sounds, then messages, so the output does not show how lines of
    // different kinds were ordered within a tick.
    void Report() {
        for (const std::string& line : _harness.TakeConsoleLines()) {
            std::printf("  console: %s\n", line.c_str());
        }
        for (const SoundRequest& sound : _harness.TakeSounds()) {
            std::printf("  sound: %s (%s)\n", sound._record._fileName,
                        sound._result == LT_OK ? "played" : "failed");
        }
        for (const ServerMessage& message : _harness.TakeMessages()) {
            // The counter goes up only for puffs, and also for those not printed: ten puffs give
            // three lines and a count of 10.
            if (message._id == MSG_SMOKE_PUFF && ++_puffs > 3) {
                continue; // one a tick; the first few show the idea
            }
            std::printf("  server: %s\n", Describe(message, &_trackPiece).c_str());
        }
    }

    ObjectHandle TrackPiece() const { return _trackPiece; }
    int Puffs() const { return _puffs; }

private:
    ServerHarness& _harness;
    ObjectHandle _trackPiece = 0;
    int _puffs = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <game folder> [seconds]\n", argv[0]);
        return 2;
    }
    std::filesystem::path game = std::filesystem::absolute(argv[1]);
    // Text that is not a number counts as 0 and is raised to 1; without the argument it is 3.
    int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // harness is made.
    std::ofstream(game / "scripts" / "mission.log") << "1\n1\n"; // a free build, as the level menu writes

    HarnessOptions options;
    options._gameFolder = game;
    ServerHarness harness(options);
    Demo demo(harness);

    std::printf("Starting worlds/flat.dat with %s\n", (game / "Bin" / "Object.so").c_str());
    harness.RequestWorld("worlds/flat.dat");
    // The settings go out between the request and the first tick, so they are already waiting when
    // the world starts.
    harness.Send(ClientMessage(MSG_MUSIC_SETTING).Float(1.0f));
    harness.Send(ClientMessage(MSG_SOUND_SETTING).Float(1.0f));
    harness.Send(ClientMessage(MSG_BASE_HEIGHT).Float(0.0f));
    harness.RunTicks(1);
    if (!harness.Running()) {
        std::fprintf(stderr, "the world did not start: %s\n", harness.LastError().c_str());
        return 1;
    }
    std::printf("Engine classes registered by the module:");
    for (const ClassDefinition* definition : harness.World().Classes()) {
        std::printf(" %s", definition->_name);
    }
    std::printf("\nPlayer object: %u\n", harness.ClientObject());
    // Prints the start-up output now, so that it does not mix with the answers to the first
    // request.
    demo.Report();

    std::printf("\nThe client asks for the catalogue:\n");
    harness.Send(MSG_CATALOGUE_REQUEST);
    demo.Run(1);

    std::printf("\nWith $2 the client tries to place a straight track piece:\n");
    // The place message carries no cash, so the amount has to go ahead of it in the input state.
    demo.Frame(2.0f);
    harness.Send(ClientMessage(MSG_PLACE_ITEM).Vector({0.0f, 0.0f, 0.0f}).DWord(1000));
    demo.Run(1);

    std::printf("\nWith $500 it places one, then a second one that snaps onto it:\n");
    demo.Frame(500.0f);
    harness.Send(ClientMessage(MSG_PLACE_ITEM).Vector({0.0f, 0.0f, 0.0f}).DWord(1000));
    // The same item again, 40 units further along z.
    harness.Send(ClientMessage(MSG_PLACE_ITEM).Vector({0.0f, 0.0f, 40.0f}).DWord(1000));
    demo.Run(10);

    std::printf("\nIt buys a Velloran Engine on the first piece and drives it faster:\n");
    demo.Frame(500.0f);
    // Only Report fills in TrackPiece, so the ticks above must have run before the handle is used
    // here.
    harness.Send(ClientMessage(MSG_BUY_ROLLING_STOCK).DWord(0).Object(demo.TrackPiece()));
    harness.Send(MSG_TRAIN_FASTER);
    // Counts 100 ticks to a second, so the default of 3 seconds runs 300 ticks.
    demo.Run(seconds * 100);
    // With three puffs or fewer each one has been printed already, and a total would add nothing.
    if (demo.Puffs() > 3) {
        std::printf("  (%d smoke puffs in all)\n", demo.Puffs());
    }

    std::printf("\nObjects in the world:\n");
    for (const ObjectView& object : harness.Objects()) {
        std::printf("  %u %-12s at (%.1f, %.1f, %.1f) model %s\n", object._handle, object._className.c_str(),
                    object._position.x, object._position.y, object._position.z, object._modelFile.c_str());
    }
    harness.EndWorld();
    // Picks up whatever leaving the world printed or sent.
    demo.Report();
    std::printf("\nWorld ended.\n");
    return 0;
}
