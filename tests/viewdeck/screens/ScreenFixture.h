// The screens against the real client engine, headless: a 640x480 screen, pictures made by the
// test, the messages the screens send recorded on the way to the server, and a small stand-in for
// the client shell's services.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/ByteMessage.h"
#include "engine/core/Console.h"
#include "engine/core/Resources.h"
#include "engine/core/client/ClientEngine.h"
#include "engine/host/program/PngFile.h"
#include "engine/media/Pcx.h"
#include "tests/support/TempGameFolder.h"
#include "viewdeck/hud/HudManager.h"
#include "viewdeck/hud/ModuleValues.h"
#include "viewdeck/hud/ShellServices.h"

struct RecordedMessage {
    uint8_t _id = 0;
    std::vector<uint8_t> _bytes;
    // Builds a new reader at each call and leaves the recorded bytes as they are, so one message
    // can be read more than once.
    engine::ByteMessage Reader() const { return engine::ByteMessage(_bytes); }
};

// Stands where the server connection would be. Messages are kept in the order sent and reported as
// delivered, a world request succeeds without loading anything, and there is no client object to
// place.
struct RecordingLink : engine::ClientLink {
    std::vector<RecordedMessage> _sent;
    bool RequestWorld(const std::string&) override { return true; }
    bool PostToServer(uint8_t id, std::vector<uint8_t> bytes) override {
        _sent.push_back({id, std::move(bytes)});
        return true;
    }
    ObjectHandle ClientObject() override { return 0; }
    bool ObjectPlacement(ObjectHandle, Vector3*, Rotation*) override { return false; }
    void Present(const media::Surface&) override {}
    void ShowCursor(bool) override {}
};

// Keeps the record of every sound the screens play.
struct RecordingSound : SoundInterface {
    std::vector<PlaySoundRecord> _played;
    LTRESULT PlaySound(PlaySoundRecord* record, SoundHandle* sound) override {
        // Stores a copy, as the caller's record may be gone by the time the test looks.
        _played.push_back(*record);
        // The caller may pass null when it wants no handle.
        if (sound != nullptr) {
            *sound = 0;
        }
        return LT_OK;
    }
    // Hands over the file names in the order played and empties the record, so the next call
    // reports only what was played since.
    std::vector<std::string> TakeFiles() {
        std::vector<std::string> files;
        for (const PlaySoundRecord& record : _played) {
            files.emplace_back(record._fileName);
        }
        _played.clear();
        return files;
    }
};

// What the screens ask of the shell, kept so the tests can look.
struct TestShell : ShellServices {
    EncyclopediaPanel* _encyclopedia = nullptr;
    SelectedItemPanel* _selectedItem = nullptr;
    DialogBox* _dialogBox = nullptr;
    float _cash = 0.0f;
    int32_t _placementMode = PLACEMENT_NONE;
    int _saveRequests = 0;
    bool _runtimeMenuVisibleAtSave = false;
    // Starts at -1 so that a test can tell whether the state was set at all.
    int32_t _mainMenuState = -1;
    std::vector<std::pair<int32_t, int32_t>> _tutorialTriggers;

    EncyclopediaPanel* GetEncyclopedia() override { return _encyclopedia; }
    MainMenu* GetMainMenu() override { return nullptr; }
    LevelMenu* GetLevelMenu() override { return nullptr; }
    CreditsScreen* GetCredits() override { return nullptr; }
    RuntimeMenu* GetRuntimeMenu() override { return nullptr; }
    CashDisplay* GetCashDisplay() override { return nullptr; }
    SettingsScreen* GetSettings() override { return nullptr; }
    TutorialScreen* GetTutorial() override { return nullptr; }
    SelectedItemPanel* GetSelectedItem() override { return _selectedItem; }
    LoadDialog* GetLoadDialog() override { return nullptr; }
    DialogBox* GetDialogBox() override { return _dialogBox; }
    MessageLine* GetMessageLine() override { return nullptr; }

    float GetCash() override { return _cash; }
    void SetCash(float cash) override { _cash = cash; }
    int32_t GetLandscape() override { return 0; }
    void SetLandscape(int32_t) override {}
    uint8_t GetFreeBuild() override { return 0; }
    void SetFreeBuild(uint8_t) override {}
    void SetPendingLoad(uint8_t, const char*) override {}
    int32_t GetPlacementMode() override { return _placementMode; }
    void SetPlacementMode(int32_t mode) override { _placementMode = mode; }
    uint8_t IsCompleted(int32_t) override { return 0; }
    void SetCompleted(int32_t, uint8_t) override {}
    bool StartLandscape(const char*) override { return true; }
    void ReadMissionProgress() override {}
    void WriteMissionProgress() override {}
    void RequestSaveLayout() override;
    void RequestLoadLayout(const char*) override {}
    void SetTutorialTrigger(int32_t step, int32_t trigger) override {
        _tutorialTriggers.emplace_back(step, trigger);
    }
    void SetMainMenuState(int32_t state) override { _mainMenuState = state; }
};

// Visibility is read at the moment of the request, because the menu hides right afterwards and a
// later look could not show the order. With no menu registered the flag is false.
inline void TestShell::RequestSaveLayout() {
    ++_saveRequests;
    Widget* menu = g_hudManager.FindChild("runtimemenu");
    _runtimeMenuVisibleAtSave = menu != nullptr && menu->IsVisible();
}

constexpr uint32_t WHITE = 0xFFFFFF;

// Gives a test a working engine, clock, sound and shell, and points the globals used by the
// screens at them. Derived fixtures call SetUp() before they build widgets and TearDown() before
// they delete them.
class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RenderModeRecord mode{640, 480, 32, 1};
        // The screen surface that Screen() dereferences belongs to this mode, so nothing may draw
        // or read pixels earlier.
        _engine.ApplyMode(mode);
        _clock.BeginFrame();
        g_client = &_engine;
        g_sound = &_sound;
        g_shellServices = &_shell;
        SetScreenSize(640.0f, 480.0f);
        // This global outlives a single test, so a value left by the previous one is cleared here.
        CatalogueHoverFlag = 0;
        _engine.RunConsoleString("sound_enabled 1");
    }

    void TearDown() override {
        // The screens a test registers are its own to delete.
        g_hudManager.RemoveAllChildren();
        // The engine, sound and shell are members and die with the fixture, so the globals must
        // not go on pointing at them.
        g_shellServices = nullptr;
        g_sound = nullptr;
        g_client = nullptr;
    }

    // A picture of one colour (0xRRGGBB), found under its name from then on.
    void AddPicture(const std::string& name, int width, int height, uint32_t colour = 0x808080) {
        media::Surface picture(width, height);
        picture.Fill(nullptr, colour);
        // The key is normalised here and again at lookup, so different spellings of one name meet.
        // Adding a name twice replaces the first picture.
        _files[engine::Resources::Normalise(name)] = media::EncodePcx24(picture);
    }

    // The pictures the game ships (the built Data.rez), read from then on before the test's own.
    void UseGamePictures() { _gamePictures = true; }

    // Moves the engine clock on by whole frames of 0.02 s.
    void PassSeconds(double seconds) {
        // Rounding matters, since a quotient such as 14.9 / 0.02 may fall just below 745 and
        // cutting it off would lose a frame. Less than half a frame moves nothing.
        for (long frames = std::lround(seconds / 0.02); frames > 0; --frames) {
            _clock.BeginFrame();
        }
    }

    std::vector<RecordedMessage> TakeSent(uint8_t id) {
        std::vector<RecordedMessage> taken;
        for (const RecordedMessage& message : _link._sent) {
            if (message._id == id) {
                taken.push_back(message);
            }
        }
        // Empties the whole record, not only the messages with this id. A test that wants two
        // kinds from the same stretch must read _link._sent itself, as the second take would find
        // nothing.
        _link._sent.clear();
        return taken;
    }

    // The strings of the description requests sent since the last take.
    std::vector<std::string> TakeDescriptionRequests() {
        std::vector<std::string> ids;
        for (const RecordedMessage& message : TakeSent(51)) {
            // Starts as an empty string, and its size goes along with the read to bound it to
            // these 30 bytes.
            char id[30] = "";
            engine::ByteMessage reader = message.Reader();
            reader.ReadString(id, sizeof id);
            ids.emplace_back(id);
        }
        return ids;
    }

    media::Surface& Screen() { return *_engine.Graphics().Screen(); }
    void ClearScreen(uint32_t colour) { Screen().Fill(nullptr, colour); }
    // The mask drops the top byte, so the result can be compared with plain 0xRRGGBB colours.
    uint32_t ScreenPixel(int x, int y) { return Screen().Pixel(x, y) & 0xFFFFFF; }
    // Pixels of the colour inside the rectangle.
    int CountPixels(uint32_t colour, int x, int y, int w, int h) {
        int count = 0;
        // The far edges are left out: y = 0 with h = 5 covers rows 0 to 4. Nothing is clipped
        // here, so the caller keeps the rectangle on the screen.
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                count += ScreenPixel(i, j) == colour ? 1 : 0;
            }
        }
        return count;
    }

    // src drawn at the alpha over dst, channel by channel, as the engine blends (to within 1).
    static bool Blended(uint32_t pixel, uint32_t src, uint32_t dst, double alpha) {
        // For white at 0.75 over 0x305020, red is expected at 191.25 + 12 = 203.25, so 203 and 204
        // pass while 202 and 205 do not.
        for (int shift : {0, 8, 16}) {
            const double expected = alpha * ((src >> shift) & 0xFF) + (1.0 - alpha) * ((dst >> shift) & 0xFF);
            if (std::abs(double((pixel >> shift) & 0xFF) - expected) > 1.0) {
                return false;
            }
        }
        return true;
    }

    // Text is white with blended edges: pixels whose three channels are all at least min.
    int CountBright(int x, int y, int w, int h, uint32_t min = 0xC0) {
        int count = 0;
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                const uint32_t p = ScreenPixel(i, j);
                // All three channels must reach the limit, so a strong yellow such as 0xE0E000 is
                // not counted as text.
                count += ((p >> 16) & 0xFF) >= min && ((p >> 8) & 0xFF) >= min && (p & 0xFF) >= min ? 1 : 0;
            }
        }
        return count;
    }

    // With FERROLAN_SCREEN_PICTURES set to a folder, the screen as it is now goes there as NAME.png,
    // to be looked at.
    void Snapshot(const std::string& name) {
        // Without the variable nothing is written and the test runs the same. A failed write is
        // reported, but the test goes on.
        if (const char* folder = std::getenv("FERROLAN_SCREEN_PICTURES")) {
            std::string error;
            EXPECT_TRUE(engine::WritePng(Screen(), std::string(folder) + "/" + name + ".png", &error))
                << error;
        }
    }

    static bool ReadGameResource(const std::string& name, std::vector<uint8_t>* bytes) {
        const std::filesystem::path file =
            TempGameFolder::BuiltGameFolder() / "Data" / "Data.rez" / engine::Resources::Normalise(name);
        std::ifstream in(file, std::ios::binary);
        // A name that the built game lacks gives false and leaves the bytes alone, so the engine's
        // lookup can fall back on the test's own pictures.
        if (!in) {
            return false;
        }
        bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }

    bool _gamePictures = false;
    std::map<std::string, std::vector<uint8_t>> _files;
    // The order of these members matters: the engine takes the addresses of the console, link and
    // clock, so it stands last, is built after them and is destroyed before them.
    engine::Console _console;
    RecordingLink _link;
    RecordingSound _sound;
    TestShell _shell;
    engine::FrameClock _clock{0.02};
    engine::ClientEngine _engine{&_console,
                                 [this](const std::string& name, std::vector<uint8_t>* bytes) {
                                     auto found = _files.find(engine::Resources::Normalise(name));
                                     // The flag is read at each lookup, so UseGamePictures() works
                                     // although the engine already exists. Shipped pictures win
                                     // over the test's own of the same name, and a name found in
                                     // neither place returns false.
                                     if (_gamePictures && ReadGameResource(name, bytes)) {
                                         return true;
                                     }
                                     if (found == _files.end()) {
                                         return false;
                                     }
                                     *bytes = found->second;
                                     return true;
                                 },
                                 &_link, &_clock, 22050};
};
