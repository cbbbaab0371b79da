// Scenery accessories: static models that stand beside the track. One subclass per accessory type;
// each only supplies its row of the type table to the shared creation steps.
#pragma once

#include <cstdint>

#include "engine/sdk/Types.h"
#include "object/scenery/AccessoryTypes.h"

// Pairs one piece of scenery on the server with the engine object that shows it. A caller gets an
// instance from NewAccessory, calls Create, sets _yaw and then calls ApplyRotation; the fields are
// public because AccessoryLayout reads and changes them directly. The subclasses are generated
// from the type list further down and differ only in the id they hand to CreateAs, which looks up
// everything else in the type table. The instance holds the engine object by handle only, so
// deleting it leaves that object in the world.
class Accessory {
public:
    // Virtual because AccessoryLayout deletes every subclass through an Accessory pointer.
    virtual ~Accessory() = default; // removes nothing: the owner removes _object first

    // Creates the engine object so that the model stands on (x, y, z). True when there is one.
    virtual bool Create(float x, float y, float z) = 0;
    // Turns the engine object to the absolute heading _yaw.
    void ApplyRotation();

    // The type id from the list below, 2000 to 2037; 0 until CreateAs has got an object from the
    // engine.
    int32_t _type = 0;
    // Stays 0 until creation succeeds. It is also the key by which AccessoryLayout finds an
    // accessory to turn or remove.
    ObjectHandle _object = 0;
    // Heading in radians. RotateAccessory adds pi/8 at a time without wrapping, so 16 turns add
    // about 6.283, one full circle. Changing it shows nothing until ApplyRotation runs.
    float _yaw = 0.0f;
    // Filled in by CreateAs; x and z decide how much ground the accessory claims in the layout's
    // overlap test.
    Vector3 _halfExtents; // the model's half extents times the type's scale

protected:
    // The shared creation steps behind each subclass's Create. The id must be in the type table,
    // because its row is used without a null check; the subclasses meet this by passing their own
    // TYPE. On false the accessory is of no use and AddAccessory deletes it.
    bool CreateAs(int32_t id, float x, float y, float z);
};

// Builds the accessory of type id (not yet created in the engine), or null outside 2000-2037.
Accessory* NewAccessory(int32_t id);

// The 38 types, in id order.
#define FERROLAN_ACCESSORY_TYPES(X)                                                                          \
    X(Bush1, 2000)                                                                                           \
    X(Bush2, 2001)                                                                                           \
    X(ForestSmall, 2002)                                                                                     \
    X(ForestMedium, 2003)                                                                                    \
    X(ForestLarge, 2004)                                                                                     \
    X(Shrub1, 2005)                                                                                          \
    X(Shrub2, 2006)                                                                                          \
    X(Shrub3, 2007)                                                                                          \
    X(Tree1, 2008)                                                                                           \
    X(Tree2, 2009)                                                                                           \
    X(Tree3, 2010)                                                                                           \
    X(Tree4, 2011)                                                                                           \
    X(Tree5, 2012)                                                                                           \
    X(Tree6, 2013)                                                                                           \
    X(Tree7, 2014)                                                                                           \
    X(Cactus1, 2015)                                                                                         \
    X(Cactus2, 2016)                                                                                         \
    X(Cactus3, 2017)                                                                                         \
    X(Cactus4, 2018)                                                                                         \
    X(Cactus5, 2019)                                                                                         \
    X(Pine, 2020)                                                                                            \
    X(Farm1, 2021)                                                                                           \
    X(Farm2, 2022)                                                                                           \
    X(House1, 2023)                                                                                          \
    X(House2, 2024)                                                                                          \
    X(House3, 2025)                                                                                          \
    X(PostOffice, 2026)                                                                                      \
    X(Station1, 2027)                                                                                        \
    X(Station2, 2028)                                                                                        \
    X(WaterTower1, 2029)                                                                                     \
    X(WaterTower2, 2030)                                                                                     \
    X(CrossingGate1, 2031)                                                                                   \
    X(CrossingGate2, 2032)                                                                                   \
    X(StopSignal1, 2033)                                                                                     \
    X(StopSignal2, 2034)                                                                                     \
    X(CrossingSign1, 2035)                                                                                   \
    X(CrossingSign2, 2036)                                                                                   \
    X(CrossingSign3, 2037)

// Writes one subclass per entry of the list: X(Pine, 2020) becomes class Pine with TYPE 2020 and a
// Create that passes 2020 on. NewAccessory expands the same list into its switch, so a new entry
// gets its class and its case together, but it still needs a row in the type table and a matching
// last id.
#define FERROLAN_DECLARE_ACCESSORY(NAME, ID)                                                                 \
    class NAME final : public Accessory {                                                                    \
    public:                                                                                                  \
        static constexpr int32_t TYPE = ID;                                                                  \
        bool Create(float x, float y, float z) override { return CreateAs(TYPE, x, y, z); }                  \
    };
// The list's names become class names in the global namespace, so an entry may not reuse the name
// of another type that is visible wherever this header is included.
FERROLAN_ACCESSORY_TYPES(FERROLAN_DECLARE_ACCESSORY)
#undef FERROLAN_DECLARE_ACCESSORY
