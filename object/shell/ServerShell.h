// The module's one game object: the engine's server shell. It holds the whole server-side game
// state and acts on every client request (ClientDispatch.cpp).
#pragma once

#include <cstdint>
#include <list>

#include "engine/sdk/ServerShellBase.h"
#include "object/flags/NavFlag.h"
#include "object/scenery/AccessoryLayout.h"
#include "object/track/TrackLayout.h"

class ScriptDatabase;

constexpr const char* MISSION_LOG_PATH = "../scripts/mission.log";
constexpr const char* NAVFLAG_FILE_PREFIX = "../scripts/mission";
constexpr const char* NAVFLAG_FILE_SUFFIX = ".txt";
constexpr const char* THEME_MUSIC = "sounds/ferrolan_maintheme.wav";
constexpr const char* NAVFLAG_EDIT_OFF_TEXT = "NavFlag editing mode: OFF.";
constexpr int SHELL_TEXT_SIZE = 64;

class ServerShell : public ServerShellBase {
public:
    ServerShell();
    ~ServerShell() override;

    // Theme music, the player's object at (0, 96, 0), the script database reloaded.
    BaseClass* OnClientEnterWorld(ClientHandle client, void* data, uint32_t length) override;
    // Removes the player's object, if any, and forgets it.
    void OnClientExitWorld(ClientHandle client) override;
    // Reads the mission log, then the mission's flags.
    void OnWorldStarted() override;
    // Offers the message to the script database, then acts on it by id.
    void OnClientMessage(ClientHandle sender, uint8_t id, EngineMessage* message) override;

    void ReadMissionLog();
    void LoadNavFlags();
    // Charges for and lays a track piece of type 1000-1007 at the point; 1 when laid, 0 otherwise
    // (a refused piece is refunded).
    int32_t PlaceTrackPiece(const Vector3* point, int32_t type, float yaw);
    // The purchase of an engine or a car (item id) on the clicked track piece's object
    // (object/trains/BuyRollingStock.cpp).
    void BuyRollingStock(uint32_t id, ObjectHandle pieceObject);
    // Layout files (object/shell/LayoutFile.cpp). Only "../Saves/<name>.sav" paths are taken;
    // anything else is ignored like a file that cannot be opened.
    void SaveLayout(const char* path, const char* description, int32_t landscape, int32_t mode, float cash);
    void LoadLayout(const char* path);
    // Writes the layout file; false when it could not be written whole.
    bool WriteLayout(const char* path, const char* description, int32_t landscape, int32_t mode, float cash);
    // Stops the train, removes every car with its refund, then every piece and accessory.
    void ClearLayout();

    // One handler per client message id; the table is in ClientDispatch.cpp.
    using MessageHandler = void (ServerShell::*)(ClientHandle sender, EngineMessage* message);
    void OnInputState(ClientHandle sender, EngineMessage* message);
    void OnPlaceItem(ClientHandle sender, EngineMessage* message);
    void OnToggleNavFlagEdit(ClientHandle sender, EngineMessage* message);
    void OnWriteTrackReport(ClientHandle sender, EngineMessage* message);
    void OnMusicSetting(ClientHandle sender, EngineMessage* message);
    void OnSoundSetting(ClientHandle sender, EngineMessage* message);
    void OnRelayToObject(ClientHandle sender, EngineMessage* message);
    void OnBaseHeight(ClientHandle sender, EngineMessage* message);
    void OnBuyRollingStock(ClientHandle sender, EngineMessage* message);
    void OnLoadLayout(ClientHandle sender, EngineMessage* message);
    void OnSaveLayout(ClientHandle sender, EngineMessage* message);
    void OnRemoveObject(ClientHandle sender, EngineMessage* message);
    void OnClickObject(ClientHandle sender, EngineMessage* message);
    void OnTrainFaster(ClientHandle sender, EngineMessage* message);
    void OnTrainSlower(ClientHandle sender, EngineMessage* message);
    void OnTrainStop(ClientHandle sender, EngineMessage* message);
    void OnIgnoredMessage(ClientHandle sender, EngineMessage* message);

    std::list<NavFlag> _navFlagList; // the mission's flags in file order
    uint8_t _musicOn = 0;            // play the theme when the client enters
    uint8_t _soundsOn = 0;           // the server's sound switch
    uint8_t _missionComplete = 0;    // the mission has been reported complete
    uint32_t _navFlagPasses = 0;     // flag colour changes since the last reset or load
    char _navFlagFile[SHELL_TEXT_SIZE] = {};
    char _missionLine[SHELL_TEXT_SIZE] = {};   // mission log line 1: the mission number
    char _freeBuildLine[SHELL_TEXT_SIZE] = {}; // mission log line 2: the free-build flag
    uint8_t _freeBuild = 0;                    // 1 for a free build or the tutorial (no flags)
    TrackLayout _trackLayout;                  // the laid track and, inside it, the train
    // The placed accessories, tested against the base height below.
    AccessoryLayout _accessoryLayout{&_baseHeight};
    float _baseHeight = 0.0f; // the landscape's base height
    float _clientCash = 0.0f; // the client's cash as last reported

private:
    void PlayThemeMusic();
    void LoadScriptDatabase();
};

// The one shell and the one script database, constructed at load and destroyed at unload.
extern ServerShell g_serverShell;
extern ScriptDatabase g_scriptDatabase;
