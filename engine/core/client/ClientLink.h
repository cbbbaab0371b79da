// What the client side needs of the rest of the host: the server world, the window and the
// screen. The host program implements it; tests implement it with a few lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/render/WorldMirror.h"
#include "engine/sdk/Types.h"

namespace media {
class Surface;
} // namespace media

namespace engine {

using media::Surface;
struct WorldFile;

class ClientLink {
public:
    // Asks for the world to start at the next frame boundary; false when no world resource of
    // this name exists. Client messages sent from now on are kept for that world.
    virtual bool RequestWorld(const std::string& name) = 0;
    // A client message as its bytes; false when it was dropped (no world running or requested).
    virtual bool PostToServer(uint8_t id, std::vector<uint8_t> bytes) = 0;
    // The player's object in the running world, 0 when none.
    virtual ObjectHandle ClientObject() = 0;
    // A server object's position and rotation; false for 0 or a stale handle.
    virtual bool ObjectPlacement(ObjectHandle object, Vector3* position, Rotation* rotation) = 0;
    // Shows a finished frame.
    virtual void Present(const Surface& screen) = 0;
    // Shows or hides the OS cursor over the window.
    virtual void ShowCursor(bool visible) = 0;
    // The running world's file (nullptr when none) and its visible objects as they are now; the
    // 3-D side copies them once a frame (ClientEngine::SyncWorld).
    virtual const WorldFile* RunningWorld() { return nullptr; }
    virtual void VisibleObjects(std::vector<MirrorObject>* objects) { objects->clear(); }

protected:
    virtual ~ClientLink() = default;
};

} // namespace engine
