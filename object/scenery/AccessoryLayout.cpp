/*
 * Keeps the set of placed accessories and decides which placements are accepted. AddAccessory
 * creates the engine object first, because the overlap test needs the measured model, and takes it
 * away again when a test fails. Stored accessories pass through AddStored, which holds them until
 * OnBaseHeight has supplied the ground level for the height test. Each accessory in the set is
 * owned here and is found again by its engine handle.
 */
#include "object/scenery/AccessoryLayout.h"

#include <cmath>
#include <new>

#include "engine/sdk/ServerInterface.h"
#include "object/track/TrackSound.h"

namespace {

constexpr const char* ACCESSORY_REMOVE_SOUND = "sounds/remove.wav";

} // namespace

// Half extents of 10 and 5 give 0.4 * 15 = 6, so two such accessories need more than 12 between
// their centres.
float OverlapRadius(const Accessory& accessory) {
    return ACCESSORY_OVERLAP_FACTOR * (accessory._halfExtents.x + accessory._halfExtents.z);
}

AccessoryLayout::AccessoryLayout(const float* baseHeight) : _baseHeight(baseHeight) {
}

AccessoryLayout::~AccessoryLayout() {
    Clear();
}

bool AccessoryLayout::AddAccessory(int32_t id, Vector3 position, float yaw, bool exact) {
    Accessory* accessory = NewAccessory(id);
    if (!accessory) {
        return false;
    }
    if (!accessory->Create(position.x, position.y, position.z)) {
        delete accessory;
        return false;
    }
    accessory->_yaw = yaw;
    if (exact) {
        // Create has raised the object by its half height; a position that already is the centre
        // must replace that.
        g_serverInterface->SetObjectPos(accessory->_object, position);
    }
    accessory->ApplyRotation();

    float baseHeight = _baseHeight ? *_baseHeight : 0.0f;
    // The limit itself is refused: with a base height of 10, y = 59.9 passes and y = 60 does not.
    bool tooHigh = position.y >= baseHeight + ACCESSORY_HEIGHT_LIMIT;
    // Keep runs last, so only an accessory that passed both tests joins the set, and the new one
    // is never compared with itself.
    if (Overlaps(*accessory, position) || tooHigh || !Keep(accessory)) {
        g_serverInterface->RemoveObject(accessory->_object);
        delete accessory;
        return false;
    }
    return true;
}

// Appends to the set; false (nothing kept) when memory runs out.
bool AccessoryLayout::Keep(Accessory* accessory) {
    try {
        _accessories.push_back(accessory);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool AccessoryLayout::Overlaps(const Accessory& fresh, Vector3 position) const {
    float reach = OverlapRadius(fresh);
    bool overlap = false;
    for (const Accessory* other : _accessories) {
        Vector3 centre;
        g_serverInterface->GetObjectPos(other->_object, &centre);
        // Only the ground distance counts; an accessory straight above another still overlaps it.
        float dx = position.x - centre.x;
        float dz = position.z - centre.z;
        if (reach + OverlapRadius(*other) >= std::sqrt(dx * dx + dz * dz)) {
            overlap = true;
        }
    }
    return overlap;
}

Accessory* AccessoryLayout::Find(ObjectHandle object, size_t* index) const {
    for (size_t i = 0; i < _accessories.size(); ++i) {
        if (_accessories[i]->_object == object) {
            *index = i;
            return _accessories[i];
        }
    }
    return nullptr;
}

bool AccessoryLayout::RemoveAccessory(ObjectHandle object) {
    size_t index = 0;
    Accessory* accessory = Find(object, &index);
    if (!accessory) {
        return false;
    }
    g_serverInterface->RemoveObject(accessory->_object);
    delete accessory;
    _accessories.erase(_accessories.begin() + static_cast<std::ptrdiff_t>(index));
    if (_soundsOn) {
        PlayTrackSound(ACCESSORY_REMOVE_SOUND); // the same gameplay sound as a removed piece
    }
    return true;
}

bool AccessoryLayout::RotateAccessory(ObjectHandle object) {
    size_t index = 0;
    Accessory* accessory = Find(object, &index);
    if (!accessory) {
        return false;
    }
    accessory->_yaw += ACCESSORY_TURN_STEP;
    accessory->ApplyRotation();
    return true;
}

void AccessoryLayout::Clear() {
    for (Accessory* accessory : _accessories) {
        delete accessory;
    }
    // Swapping with an empty vector also gives back the storage, which clear() would keep.
    std::vector<Accessory*>().swap(_accessories);
}

void AccessoryLayout::RemoveAll() {
    // The handles live in the accessories, so the engine objects have to go before Clear deletes
    // them.
    for (Accessory* accessory : _accessories) {
        g_serverInterface->RemoveObject(accessory->_object);
    }
    Clear();
    _held.clear();
}

void AccessoryLayout::AddStored(int32_t id, Vector3 centre, float yaw) {
    if (_baseHeightKnown) {
        AddAccessory(id, centre, yaw, true);
    } else {
        try {
            _held.push_back({id, centre, yaw});
        } catch (const std::bad_alloc&) {
            // Out of memory: the accessory is left out, as a refused one would be.
        }
    }
}

void AccessoryLayout::ForgetBaseHeight() {
    _baseHeightKnown = false;
}

void AccessoryLayout::OnBaseHeight() {
    _baseHeightKnown = true;
    std::vector<HeldRecord> held;
    // Emptying _held first means that a second base height does not place the same records again.
    held.swap(_held);
    for (const HeldRecord& record : held) {
        AddAccessory(record._type, record._centre, record._yaw, true);
    }
}
