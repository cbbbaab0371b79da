// The server's set of placed scenery accessories: the only place where accessories are made,
// turned and destroyed. Placing, turning and removing cost nothing and tell the client nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sdk/Types.h"
#include "object/scenery/Accessory.h"

constexpr float ACCESSORY_OVERLAP_FACTOR = 0.4f;
constexpr float ACCESSORY_HEIGHT_LIMIT = 50.0f;
constexpr float ACCESSORY_TURN_STEP = 0.3926991f; // pi/8

class AccessoryLayout {
public:
    // baseHeight: the landscape's base height that the placements are tested against (the shell's
    // copy, read at each placement); null reads as 0.
    explicit AccessoryLayout(const float* baseHeight = nullptr);
    ~AccessoryLayout();
    AccessoryLayout(const AccessoryLayout&) = delete;
    AccessoryLayout& operator=(const AccessoryLayout&) = delete;

    // Places one accessory of type id: standing on position, or with exact its centre at position.
    // False when nothing was added (unknown id, no engine object, overlap, too high).
    bool AddAccessory(int32_t id, Vector3 position, float yaw, bool exact);
    bool RemoveAccessory(ObjectHandle object);
    bool RotateAccessory(ObjectHandle object);
    // Deletes every accessory, leaving their engine objects to the engine.
    void Clear();
    // Removes every accessory's engine object, then clears, while the world goes on. Records held
    // for a base height are dropped too.
    void RemoveAll();

    // A stored accessory of a loaded layout. Its height test needs the landscape's base height:
    // until one has arrived since the world started, the records are held and placed on arrival.
    void AddStored(int32_t id, Vector3 centre, float yaw);
    // The world started: no base height is known for it yet.
    void ForgetBaseHeight();
    // A base height arrived (already stored where the layout reads it): places held records.
    void OnBaseHeight();

    size_t HeldCount() const { return _held.size(); }

    uint8_t _soundsOn = 0;
    std::vector<Accessory*> _accessories;

private:
    struct HeldRecord {
        int32_t _type;
        Vector3 _centre;
        float _yaw;
    };

    Accessory* Find(ObjectHandle object, size_t* index) const;
    bool Overlaps(const Accessory& fresh, Vector3 position) const;
    bool Keep(Accessory* accessory);

    const float* _baseHeight;
    bool _baseHeightKnown = false;
    std::vector<HeldRecord> _held;
};

// An accessory's reach in the overlap test.
float OverlapRadius(const Accessory& accessory);
