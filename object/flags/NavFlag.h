// A navigation flag of a mission: a flag model standing at _position, red, yellow or green. The
// value is kept by the server shell and copied member by member; its engine object is held in the
// BaseClass part, and the engine never calls the flag itself.
#pragma once

#include <cstdint>
#include <list>

#include "engine/sdk/BaseClass.h"
#include "engine/sdk/Records.h"
#include "engine/sdk/Types.h"

constexpr const char* NAVFLAG_MODEL = "models/flag.ltb";
constexpr const char* NAVFLAG_SKIN_RED = "textures/flag_red.dtx";
constexpr const char* NAVFLAG_SKIN_YELLOW = "textures/flag_yellow.dtx";
constexpr const char* NAVFLAG_SKIN_GREEN = "textures/flag_green.dtx";
constexpr uint32_t NAVFLAG_OBJECT_FLAGS = 0x201; // OBJFLAG_VISIBLE and the engine's 0x200
constexpr float NAVFLAG_SCALE = 3.0f;
// A recoloured flag's object is of this class, a flag reset to red included.
constexpr const char* NAVFLAG_RECOLOURED_CLASS = "LTTrackObj";

class NavFlag : public BaseClass {
public:
    // A flag as the mission's flag file loads it: red, with an object of class "BaseClass".
    explicit NavFlag(const Vector3& position);

    // Fills a reset record with the flag object at _position wearing the given skin.
    void FillCreateRecord(ObjectCreateRecord* record, const char* skin) const;
    // Creates the flag object of the given class and skin and keeps its handle (0 when the
    // engine refuses it). The previous object is not touched.
    void CreateObject(const char* className, const char* skin);

    // Replace the flag's object with one of the colour and set the marks (NavFlagPasses.cpp).
    void SetRed();
    void SetYellow();
    void SetGreen();

    Vector3 _position;
    uint8_t _green = 0;
    uint8_t _yellow = 0;

private:
    void Recolour(const char* skin, uint8_t yellow, uint8_t green);
};

// The mission's round of flags: the shell's own flag list, pass count and completion mark, which
// the shell hands to the train manager so that the train's vehicles pass flags through their
// owner. Null members (a train no shell has wired) mean no flags.
struct NavFlagRound {
    std::list<NavFlag>* _flags = nullptr;
    uint32_t* _passes = nullptr;
    uint8_t* _complete = nullptr;
};

// A vehicle at position: every flag within reach turns yellow on a first visit, or green on a
// second once the round has passed every flag; a recolouring rings the bell (when sounds are on),
// each flag within reach sends notice 76, and all green completes the mission once. True when any
// flag was within reach.
bool PassNavFlags(NavFlagRound& round, const Vector3& position, const char* bellSound, bool soundsOn);

// Turns every yellow or green flag red again, clears the pass count and the completion mark and
// tells the client (notice 79). Taking a vehicle off a train that has been near a flag does this.
void ResetNavFlags(NavFlagRound& round);
