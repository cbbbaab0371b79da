// The server's handling of every client message. Each message is first offered to the script
// database; what it does not consume goes to the handler of its id in the table below. Ids
// without a handler do nothing. To handle another id, declare a handler in ServerShell.h, add it
// here and add one line to MESSAGE_HANDLERS.
#include <array>

#include "common/Items.h"
#include "common/Messages.h"
#include "engine/sdk/Constants.h"
#include "engine/sdk/ServerInterface.h"
#include "object/script/ScriptDatabase.h"
#include "object/shell/LTClientObj.h"
#include "object/shell/LayoutFile.h"
#include "object/shell/ServerShell.h"
#include "object/track/TrackPiece.h"
#include "object/trains/TrainCar.h"

namespace {

struct HandlerEntry {
    uint8_t _id;
    ServerShell::MessageHandler _handler;
};

// The order of the lines does not matter, since BuildHandlerTable files each one under its id.
// Several ids may share a handler, as the two stop messages do. An id constant above 255 would not
// compile here, because braces refuse a narrowing conversion to uint8_t.
constexpr HandlerEntry MESSAGE_HANDLERS[] = {
    {MSG_INPUT_STATE, &ServerShell::OnInputState},
    {MSG_PLACE_ITEM, &ServerShell::OnPlaceItem},
    {MSG_BUY_ROLLING_STOCK, &ServerShell::OnBuyRollingStock},
    {MSG_REMOVE_OBJECT, &ServerShell::OnRemoveObject},
    {MSG_CLICK_OBJECT, &ServerShell::OnClickObject},
    {MSG_TRAIN_FASTER, &ServerShell::OnTrainFaster},
    {MSG_TRAIN_SLOWER, &ServerShell::OnTrainSlower},
    {MSG_TRAIN_STOP, &ServerShell::OnTrainStop},
    {MSG_TRAIN_STOP_ALT, &ServerShell::OnTrainStop},
    {MSG_TOGGLE_NAVFLAG_EDIT, &ServerShell::OnToggleNavFlagEdit},
    {MSG_SAVE_NAVFLAGS, &ServerShell::OnIgnoredMessage},
    {MSG_LOAD_LAYOUT, &ServerShell::OnLoadLayout},
    {MSG_SAVE_LAYOUT, &ServerShell::OnSaveLayout},
    {MSG_WRITE_TRACK_REPORT, &ServerShell::OnWriteTrackReport},
    {MSG_MUSIC_SETTING, &ServerShell::OnMusicSetting},
    {MSG_SOUND_SETTING, &ServerShell::OnSoundSetting},
    {MSG_RELAY_TO_OBJECT, &ServerShell::OnRelayToObject},
    {MSG_BASE_HEIGHT, &ServerShell::OnBaseHeight},
    {MSG_FRAME_TICK, &ServerShell::OnIgnoredMessage},
};

// Spreads the short list over one slot for each possible uint8_t id, at compile time. The empty
// braces set every slot to null first, which is how OnClientMessage recognises an id without a
// handler. If an id were listed twice, the later line would win.
constexpr std::array<ServerShell::MessageHandler, 256> BuildHandlerTable() {
    std::array<ServerShell::MessageHandler, 256> table{};
    for (const HandlerEntry& entry : MESSAGE_HANDLERS) {
        table[entry._id] = entry._handler;
    }
    return table;
}

constexpr std::array<ServerShell::MessageHandler, 256> HANDLER_BY_ID = BuildHandlerTable();

} // namespace

// A null message is dropped here, so the handlers below use theirs without testing it. The id
// needs no range check, as a uint8_t cannot index past the 256 slots.
void ServerShell::OnClientMessage(ClientHandle sender, uint8_t id, EngineMessage* message) {
    if (!message) {
        return;
    }
    if (g_scriptDatabase.HandleMessage(id, message)) {
        return;
    }
    if (MessageHandler handler = HANDLER_BY_ID[id]) {
        (this->*handler)(sender, message);
    }
}

// The fields are read in the order they lie in the message: movement bits, rotation, yaw, cash.
// All four are read before the player is looked up, so _clientCash is brought up to date even when
// the sender has no player object yet.
void ServerShell::OnInputState(ClientHandle sender, EngineMessage* message) {
    ServerInterface* server = g_serverInterface;
    uint32_t bits = server->MessageReadDWord(message);
    Rotation rotation = server->MessageReadRotation(message);
    float yaw = server->MessageReadFloat(message);
    _clientCash = server->MessageReadFloat(message);
    // The user data is a void pointer, so whatever sets it must store a BaseClass pointer, and the
    // object behind it must be an LTClientObj for the second cast to hold.
    auto* player = static_cast<BaseClass*>(server->GetClientUserData(sender));
    if (!player) {
        return;
    }
    auto* body = static_cast<LTClientObj*>(player);
    body->_rotation = rotation;
    body->_yaw = yaw;
    // Comes last because UpdateMovement works from the _rotation and _yaw just stored.
    body->UpdateMovement(bits);
}

// Ids from 2000 up are accessories, placed standing on the point free of charge; the others may
// be track pieces.
void ServerShell::OnPlaceItem(ClientHandle, EngineMessage* message) {
    Vector3 point = g_serverInterface->MessageReadVector(message);
    uint32_t id = g_serverInterface->MessageReadDWord(message);
    // For example, id 2003 becomes an accessory with yaw 0, while id 1004 goes on to
    // PlaceTrackPiece.
    if (id >= ITEM_ACCESSORY_FIRST) {
        _accessoryLayout.AddAccessory(static_cast<int32_t>(id), point, 0.0f, false);
        return;
    }
    PlaceTrackPiece(&point, static_cast<int32_t>(id), 0.0f);
}

// Makes the navflags non-solid, except in free build, where nothing happens. It only ever clears
// the flag, so a repeated message leaves the objects as they are and prints the text again.
void ServerShell::OnToggleNavFlagEdit(ClientHandle, EngineMessage*) {
    if (_freeBuild) {
        return;
    }
    CommonInterface* common = g_serverInterface->Common();
    for (const NavFlag& flag : _navFlagList) {
        if (!flag._handle) {
            continue;
        }
        // The flags are read, changed and written back so that the object's other flags survive.
        uint32_t flags = common->GetObjectFlags(flag._handle, OFT_FLAGS);
        common->SetObjectFlags(flag._handle, OFT_FLAGS, flags & ~OBJFLAG_SOLID);
    }
    g_serverInterface->ConsolePrint(NAVFLAG_EDIT_OFF_TEXT);
}

void ServerShell::OnWriteTrackReport(ClientHandle, EngineMessage* message) {
    // Two statements fix the order of the reads; as arguments of one call they could run in either
    // order and swap the numbers.
    uint32_t pictureNumber = message->ReadDWord();
    uint32_t second = message->ReadDWord();
    _trackLayout.WriteTrackReport(static_cast<int32_t>(pictureNumber), static_cast<int32_t>(second));
}

// The setting travels as a float: 0 is off and any other value is on.
void ServerShell::OnMusicSetting(ClientHandle, EngineMessage* message) {
    _musicOn = g_serverInterface->MessageReadFloat(message) != 0.0f;
}

// The shell, the track layout, the train manager and the accessory layout each keep their own copy
// of the setting, so all four must be written together or some sounds would ignore it.
void ServerShell::OnSoundSetting(ClientHandle, EngineMessage* message) {
    bool on = g_serverInterface->MessageReadFloat(message) != 0.0f;
    _soundsOn = on;
    _trackLayout._soundsOn = on;
    _trackLayout._trainManager._soundsOn = on;
    _accessoryLayout._soundsOn = on;
}

// The first object in the message is the addressee and the second is the payload, which is sent on
// alone in a new message. If that message cannot be created, nothing is sent; otherwise it is
// released here after the send.
void ServerShell::OnRelayToObject(ClientHandle, EngineMessage* message) {
    ServerInterface* server = g_serverInterface;
    ObjectHandle target = message->ReadObject();
    EngineMessage* relay = server->CreateMessage();
    ObjectHandle payload = message->ReadObject();
    if (!relay) {
        return;
    }
    relay->WriteObject(payload);
    server->SendToObject(relay, OBJMSG_RELAYED_OBJECT, 0, target, MESSAGE_GUARANTEED);
    relay->Release();
}

void ServerShell::OnBaseHeight(ClientHandle, EngineMessage* message) {
    _baseHeight = message->ReadFloat();
    _accessoryLayout.OnBaseHeight(); // places the accessories of a layout loaded before it came
}

// Has the same effect as leaving the id out of the table, but shows that the id is known.
void ServerShell::OnIgnoredMessage(ClientHandle, EngineMessage*) {
}

void ServerShell::OnBuyRollingStock(ClientHandle, EngineMessage* message) {
    uint32_t id = g_serverInterface->MessageReadDWord(message);
    ObjectHandle piece = g_serverInterface->MessageReadObject(message);
    BuyRollingStock(id, piece);
}

// Track, then scripted objects, then accessories; what none of them holds stops the train and
// may be a vehicle.
void ServerShell::OnRemoveObject(ClientHandle, EngineMessage* message) {
    ObjectHandle object = g_serverInterface->MessageReadObject(message);
    // The chain stops at the first owner that reports a removal, so the later ones are not asked
    // about an object that is already gone.
    if (_trackLayout.RemoveTrack(object) || g_scriptDatabase.RemoveObject(object) ||
        _accessoryLayout.RemoveAccessory(object)) {
        return;
    }
    // The train stops before the vehicle is looked for, and so it also stops when the object turns
    // out not to be a vehicle.
    _trackLayout._trainManager.StopAll();
    _trackLayout._trainManager.RemoveByObject(object);
}

// A track piece or an accessory turns a step; a vehicle shows its name.
void ServerShell::OnClickObject(ClientHandle, EngineMessage* message) {
    ObjectHandle object = g_serverInterface->MessageReadObject(message);
    // Only there because FindTrackByObject takes it; the index is not used afterwards.
    int32_t index = -1;
    if (TrackPiece* piece = _trackLayout.FindTrackByObject(object, &index)) {
        piece->RotateStep();
        return;
    }
    if (_accessoryLayout.RotateAccessory(object)) {
        return;
    }
    if (TrainCar* car = _trackLayout._trainManager.FindByObject(object)) {
        car->OnSelect();
    }
}

void ServerShell::OnTrainFaster(ClientHandle, EngineMessage*) {
    _trackLayout._trainManager.Faster();
}

void ServerShell::OnTrainSlower(ClientHandle, EngineMessage*) {
    _trackLayout._trainManager.Slower();
}

void ServerShell::OnTrainStop(ClientHandle, EngineMessage*) {
    _trackLayout._trainManager.StopAll();
}

// LoadLayout checks the path and reads the whole file before it clears anything, so a bad path or
// file leaves the current layout standing.
void ServerShell::OnLoadLayout(ClientHandle, EngineMessage* message) {
    char path[LAYOUT_MESSAGE_TEXT_SIZE];
    message->ReadString(path, sizeof path);
    LoadLayout(path);
}

// Path, description, landscape, mode and cash are read in that order, each in its own statement.
// SaveLayout sends the saved notice only when the file was written, so on failure the clients get
// no notice.
void ServerShell::OnSaveLayout(ClientHandle, EngineMessage* message) {
    char path[LAYOUT_MESSAGE_TEXT_SIZE];
    char description[LAYOUT_MESSAGE_TEXT_SIZE];
    message->ReadString(path, sizeof path);
    message->ReadString(description, sizeof description);
    int32_t landscape = static_cast<int32_t>(message->ReadDWord());
    int32_t mode = static_cast<int32_t>(message->ReadDWord());
    float cash = message->ReadFloat();
    SaveLayout(path, description, landscape, mode, cash);
}
