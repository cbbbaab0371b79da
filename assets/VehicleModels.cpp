// Rolling stock: one model and one skin per engine and car type, in the shape of its kind (a steam
// engine's round boiler, smoke stack, dome, cab and driving wheels; a diesel's hoods or its
// streamlined nose; coaches with window rows and arched roofs; hoppers, tankers, boxcars,
// flatcars, tenders and a caboose), every one on trucks with wheels and with a coupler at each end.
// Each model is exactly as long as its vehicle: the couplers reach the ends of its box, which is
// 12 wide and 19 high round the car's origin. The front is at -z, where a car heads at yaw 0.
// Names and lengths come from the rolling-stock table itself.
#include <algorithm>
#include <cmath>

#include "assets/AssetWriter.h"
#include "assets/ModelShapes.h"
#include "object/trains/RollingStock.h"

using engine::ModelFile;

namespace {

enum class Shape {
    Steam,      // a tender engine: boiler, cab, driving wheels
    TankSteam,  // a steam engine carrying its water in side tanks and its coal in a bunker
    Tender,     // coal and water behind a steam engine
    RoadDiesel, // a cab between a long and a short hood, walkways round them
    CabDiesel,  // a streamlined carbody with a slanted nose
    Booster,    // the cabless unit that runs behind a streamlined one
    Coach,
    Diner,       // a coach with fewer, wider windows
    Dome,        // a coach with a glass dome on its roof
    Observation, // a coach with an open platform at the back
    RoundEnd,    // an observation coach with a tapered, streamlined tail
    OpenHopper,  // a coal hopper with its load heaped up
    BayHopper,   // a covered hopper with sloped bays
    Flatcar,
    Trailer, // a flatcar carrying a road trailer
    Boxcar,
    Tanker,
    Caboose
};

struct VehicleLook {
    int32_t _type;
    Shape _shape;
    Vector3 _colour;
    Vector3 _accent; // stripes, buffer beams, window bands
};

constexpr Vector3 BLACK{0.13f, 0.13f, 0.15f};
constexpr Vector3 MAROON{0.55f, 0.12f, 0.10f};
constexpr Vector3 GREEN{0.15f, 0.40f, 0.22f};
constexpr Vector3 SILVER{0.72f, 0.74f, 0.78f};
constexpr Vector3 YELLOW{0.85f, 0.65f, 0.10f};
constexpr Vector3 BROWN{0.40f, 0.24f, 0.14f};
constexpr Vector3 BLUE{0.16f, 0.26f, 0.55f};
constexpr Vector3 RED{0.70f, 0.14f, 0.12f};
constexpr Vector3 CREAM{0.88f, 0.82f, 0.62f};
constexpr Vector3 BRASS{0.78f, 0.62f, 0.26f};

constexpr VehicleLook LOOKS[] = {
    {0, Shape::Steam, BLACK, RED},           {1, Shape::RoadDiesel, YELLOW, BLACK},
    {2, Shape::RoadDiesel, RED, CREAM},      {3, Shape::TankSteam, GREEN, BRASS},
    {4, Shape::CabDiesel, SILVER, RED},      {5, Shape::CabDiesel, BLUE, YELLOW},
    {6, Shape::RoadDiesel, MAROON, CREAM},   {7, Shape::Steam, BLACK, RED},
    {50, Shape::Coach, MAROON, CREAM},       {51, Shape::Tender, BLACK, RED},
    {52, Shape::Observation, MAROON, CREAM}, {53, Shape::Flatcar, BROWN, BLACK},
    {54, Shape::BayHopper, YELLOW, BLACK},   {55, Shape::Trailer, BROWN, SILVER},
    {56, Shape::OpenHopper, RED, BLACK},     {57, Shape::Coach, SILVER, RED},
    {58, Shape::Diner, SILVER, RED},         {59, Shape::RoundEnd, SILVER, RED},
    {60, Shape::Coach, BLUE, YELLOW},        {61, Shape::Booster, BLUE, YELLOW},
    {62, Shape::Coach, MAROON, CREAM},       {63, Shape::Dome, MAROON, CREAM},
    {64, Shape::RoundEnd, MAROON, CREAM},    {65, Shape::Boxcar, BROWN, BLACK},
    {66, Shape::Caboose, RED, CREAM},        {67, Shape::Tender, BLACK, RED},
    {68, Shape::Tanker, SILVER, BLACK},
};

// Heights above the car's origin, which rides 5 units above its piece (whose top is 1.4 up).
constexpr float RAIL_TOP = -3.6f;
constexpr float FLOOR = -0.8f; // the bottom of a car's body
constexpr float HALF_WIDTH = 6.0f;
constexpr float HALF_HEIGHT = 9.5f;
constexpr float TOP = HALF_HEIGHT;
constexpr float WHEEL_FACE = 3.4f; // the wheels' outer faces, just outside the rails

constexpr Vector3 DARK{0.10f, 0.10f, 0.11f};
constexpr Vector3 WHEEL{0.22f, 0.21f, 0.20f};
constexpr Vector3 STEEL{0.62f, 0.62f, 0.64f};
constexpr Vector3 GLASS{0.15f, 0.19f, 0.25f};
constexpr Vector3 DOME_GLASS{0.50f, 0.66f, 0.78f};
constexpr Vector3 LAMP{1.0f, 0.93f, 0.62f};
constexpr Vector3 COAL{0.07f, 0.07f, 0.08f};

Vector3 Shade(const Vector3& colour, float k) {
    return {colour.x * k, colour.y * k, colour.z * k};
}

// The vehicle being built: its builder and half length.
struct Vehicle {
    ModelBuilder& _b;
    float _half;
};

// A wheel on both sides at z, its lowest corner or edge on the rail top (as Disc turns it).
void WheelPair(Vehicle& v, float z, float radius, int sides, const Vector3& colour) {
    float lowest = 0.0f;
    sides = v._b.Sides(sides, radius); // as Disc draws it in this form
    for (const auto& corner : Circle(0.0f, 0.0f, radius, sides, 3.1415927f / float(sides))) {
        lowest = std::min(lowest, corner.second);
    }
    const float centre = RAIL_TOP - lowest;
    v._b.KeepSmall(true);
    for (float side : {-1.0f, 1.0f}) {
        v._b.Disc(Axis::X, side * WHEEL_FACE, z, centre, radius, sides, side, colour);
    }
    v._b.KeepSmall(false);
}

// A truck: its frame between the wheels and `axles` pairs of wheels.
void Truck(Vehicle& v, float z, int axles) {
    const float spacing = 3.0f, radius = 1.25f;
    const float reach = spacing * float(axles - 1) * 0.5f + radius + 0.3f;
    v._b.Box({-WHEEL_FACE + 0.1f, RAIL_TOP + 0.6f, z - reach}, {WHEEL_FACE - 0.1f, FLOOR - 0.6f, z + reach},
             DARK);
    for (int k = 0; k < axles; ++k) {
        WheelPair(v, z + (float(k) - float(axles - 1) * 0.5f) * spacing, radius, 6, WHEEL);
    }
}

// The couplers: a knuckle at each end whose tip is the end of the vehicle's box.
void Couplers(Vehicle& v) {
    v._b.KeepSmall(true);
    for (float side : {-1.0f, 1.0f}) {
        const float z0 = side * (v._half - 1.6f), z1 = side * v._half;
        v._b.Box({-0.7f, -2.0f, std::min(z0, z1)}, {0.7f, -1.1f, std::max(z0, z1)}, DARK);
    }
    v._b.KeepSmall(false);
}

// A car's running gear: the sole bar under the body, two trucks, the couplers.
void CarGear(Vehicle& v, int axles = 2) {
    const float h = v._half;
    v._b.Box({-5.0f, FLOOR - 0.8f, -h + 1.0f}, {5.0f, FLOOR, h - 1.0f}, DARK);
    const float truck = std::max(h - 4.5f, h * 0.55f);
    Truck(v, -truck, axles);
    Truck(v, truck, axles);
    Couplers(v);
}

// Flat panels on both sides at |x| = `at`, from y0 to y1 and z0 to z1.
void SidePanels(Vehicle& v, float at, float y0, float y1, float z0, float z1, const Vector3& colour) {
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * at;
        v._b.Panel({{x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}}, {side, 0, 0}, colour);
    }
}

// A panel on an end face at z (facing `facing` along z).
void EndPanel(Vehicle& v, float z, float facing, float x0, float x1, float y0, float y1,
              const Vector3& colour) {
    v._b.Panel({{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, {0, 0, facing}, colour);
}

// A row of `count` windows on both sides, evenly spread between z0 and z1.
void WindowRow(Vehicle& v, float at, float y0, float y1, float z0, float z1, int count, float width) {
    if (count <= 0) {
        return;
    }
    const float step = (z1 - z0) / float(count);
    for (int k = 0; k < count; ++k) {
        const float c = z0 + step * (float(k) + 0.5f);
        SidePanels(v, at, y0, y1, c - width * 0.5f, c + width * 0.5f, GLASS);
    }
}

// An arched roof along z over a body `halfWidth` wide whose walls end at `eaves`.
void ArchedRoof(Vehicle& v, float halfWidth, float eaves, float top, float z0, float z1,
                const Vector3& colour) {
    const float rise = top - eaves;
    v._b.Prism({{-halfWidth, eaves},
                {halfWidth, eaves},
                {halfWidth * 0.85f, eaves + rise * 0.6f},
                {halfWidth * 0.45f, top},
                {-halfWidth * 0.45f, top},
                {-halfWidth * 0.85f, eaves + rise * 0.6f}},
               Axis::Z, z0, z1, colour);
}

// --- Steam ---------------------------------------------------------------------------------------

// Boiler, smokebox, stack, dome and lamp from the front to `cabFront`.
void Boiler(Vehicle& v, float cabFront, const Vector3& colour, const Vector3& accent) {
    const float h = v._half, axis = 4.2f, radius = 3.0f;
    v._b.Cylinder(Axis::Z, 0.0f, axis, radius + 0.15f, -h + 1.6f, -h + 4.6f, 10, DARK, true, false);
    v._b.Cylinder(Axis::Z, 0.0f, axis, radius, -h + 4.6f, cabFront, 10, colour, false, false);
    // A brass band round the middle of the boiler.
    const float band = (-h + 4.6f + cabFront) * 0.5f;
    v._b.Cylinder(Axis::Z, 0.0f, axis, radius + 0.06f, band, band + 0.35f, 10, accent, false, false);
    const float stack = -h + 3.1f;
    v._b.Prism(v._b.Round(0.0f, stack, 0.85f, 8, 0.0f), Axis::Y, axis + radius - 0.3f, TOP, DARK, false, true,
               1.35f, 0.0f, stack);
    const float dome = (-h + 4.6f + cabFront) * 0.5f - 1.5f;
    v._b.Prism(v._b.Round(0.0f, dome, 1.15f, 8, 0.0f), Axis::Y, axis + radius - 0.3f, axis + radius + 1.3f,
               BRASS, false, true, 0.75f, 0.0f, dome);
    v._b.Box({-0.6f, axis + 0.9f, -h + 1.2f}, {0.6f, axis + 2.0f, -h + 1.6f}, LAMP);
}

// Footplate, buffer beams, frames, cylinders, the leading truck and the driving wheels with their rod.
void SteamChassis(Vehicle& v, int drivers, const Vector3& accent) {
    const float h = v._half;
    v._b.Box({-5.2f, 0.6f, -h + 1.4f}, {5.2f, 1.2f, h - 0.6f}, DARK);
    v._b.Box({-5.4f, -1.6f, -h + 0.9f}, {5.4f, 1.2f, -h + 1.6f}, accent);
    v._b.Box({-5.0f, -1.6f, h - 1.4f}, {5.0f, 0.6f, h - 0.6f}, accent);
    v._b.Box({-2.6f, -2.2f, -h + 1.6f}, {2.6f, 0.6f, h - 1.4f}, DARK);
    for (float side : {-1.0f, 1.0f}) {
        v._b.Cylinder(Axis::Z, side * 3.9f, -0.4f, 1.0f, -h + 2.4f, -h + 5.6f, 6, DARK);
    }
    WheelPair(v, -h + 4.0f, 1.1f, 6, WHEEL);
    const float radius = 1.9f, spacing = 4.1f;
    const float first = h - 2.6f - radius - spacing * float(drivers - 1);
    for (int k = 0; k < drivers; ++k) {
        const float z = first + spacing * float(k);
        WheelPair(v, z, radius, 8, Shade(accent, 0.75f));
        for (float side : {-1.0f, 1.0f}) {
            v._b.Disc(Axis::X, side * (WHEEL_FACE + 0.05f), z, RAIL_TOP + radius, 0.55f, 6, side, STEEL);
        }
    }
    const float rodY = RAIL_TOP + radius - 0.9f;
    SidePanels(v, WHEEL_FACE + 0.1f, rodY - 0.25f, rodY + 0.25f, first - 0.6f,
               first + spacing * float(drivers - 1) + 0.6f, STEEL);
    Couplers(v);
}

// The cab from cabFront to cabBack: walls, windows, an arched roof.
void SteamCab(Vehicle& v, float cabFront, float cabBack, const Vector3& colour) {
    v._b.Box({-5.0f, 1.2f, cabFront}, {5.0f, 7.8f, cabBack}, colour);
    SidePanels(v, 5.02f, 4.6f, 6.9f, cabFront + 0.8f, cabFront + (cabBack - cabFront) * 0.55f, GLASS);
    for (float side : {-1.0f, 1.0f}) {
        EndPanel(v, cabFront - 0.02f, -1.0f, side * 3.4f, side * 4.5f, 5.2f, 7.0f, GLASS);
    }
    ArchedRoof(v, 5.5f, 7.8f, 9.0f, cabFront - 0.5f, cabBack + 0.4f, DARK);
}

void AddSteam(Vehicle& v, const VehicleLook& look) {
    const float h = v._half;
    const int drivers = h * 2.0f >= 24.0f ? 3 : 2;
    SteamChassis(v, drivers, look._accent);
    const float cabFront = h - 6.6f;
    Boiler(v, cabFront, look._colour, BRASS);
    SteamCab(v, cabFront, h - 0.9f, look._colour);
}

void AddTankSteam(Vehicle& v, const VehicleLook& look) {
    const float h = v._half;
    SteamChassis(v, 3, RED);
    const float cabFront = h - 9.0f, bunker = h - 3.6f;
    Boiler(v, cabFront, look._colour, look._accent);
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side * 2.4f, x1 = side * 5.0f;
        v._b.Box({std::min(x0, x1), 1.2f, -h + 7.0f}, {std::max(x0, x1), 5.6f, cabFront}, look._colour);
    }
    SidePanels(v, 5.02f, 2.6f, 3.0f, -h + 7.4f, cabFront - 0.4f, look._accent);
    SteamCab(v, cabFront, bunker, look._colour);
    v._b.Box({-4.6f, 1.2f, bunker}, {4.6f, 5.4f, h - 0.9f}, look._colour);
    v._b.Prism({{-4.0f, 5.4f}, {4.0f, 5.4f}, {2.4f, 6.4f}, {-2.4f, 6.4f}}, Axis::Z, bunker + 0.3f, h - 1.2f,
               COAL);
}

void AddTender(Vehicle& v, const VehicleLook& look) {
    const float h = v._half;
    CarGear(v);
    v._b.Box({-5.0f, FLOOR, -h + 1.0f}, {5.0f, 5.6f, h - 1.0f}, look._colour);
    SidePanels(v, 5.02f, 4.8f, 5.2f, -h + 1.3f, h - 1.3f, look._accent);
    v._b.Prism({{-4.4f, 5.6f}, {4.4f, 5.6f}, {2.6f, 7.4f}, {-2.6f, 7.4f}}, Axis::Z, -h + 1.4f, h - 5.0f,
               COAL);
    v._b.Box({-1.2f, 5.6f, h - 3.8f}, {1.2f, 6.2f, h - 1.8f}, DARK); // the water hatch
}

// --- Diesels ---------------------------------------------------------------------------------------

// A hood along z, its top edges bevelled.
void Hood(Vehicle& v, float halfWidth, float top, float z0, float z1, const Vector3& colour) {
    v._b.Prism({{-halfWidth, -0.2f},
                {halfWidth, -0.2f},
                {halfWidth, top - 0.8f},
                {halfWidth - 0.8f, top},
                {-halfWidth + 0.8f, top},
                {-halfWidth, top - 0.8f}},
               Axis::Z, z0, z1, colour);
}

void AddRoadDiesel(Vehicle& v, const VehicleLook& look) {
    const float h = v._half;
    const int axles = h * 2.0f >= 32.0f ? 3 : 2;
    const float truck = h - 5.5f;
    Truck(v, -truck, axles);
    Truck(v, truck, axles);
    Couplers(v);
    v._b.Box({-5.6f, -1.8f, -h + 0.6f}, {5.6f, -0.2f, h - 0.6f}, DARK);         // frame and walkways
    v._b.Box({-3.2f, -3.0f, -truck + 3.6f}, {3.2f, -1.8f, truck - 3.6f}, DARK); // fuel tank
    const float cab0 = -h + 4.2f, cab1 = -h + 10.0f;
    Hood(v, 3.6f, 5.0f, -h + 1.0f, cab0, look._colour);
    Hood(v, 3.8f, 6.8f, cab1, h - 1.0f, look._colour);
    SidePanels(v, 3.82f, 2.2f, 2.9f, cab1 + 0.5f, h - 1.5f, look._accent);
    v._b.Box({-5.0f, -0.2f, cab0}, {5.0f, 8.2f, cab1}, look._colour);
    ArchedRoof(v, 5.3f, 8.2f, 9.1f, cab0 - 0.3f, cab1 + 0.3f, Shade(look._colour, 0.55f));
    SidePanels(v, 5.02f, 4.8f, 7.2f, cab0 + 0.7f, cab1 - 0.7f, GLASS);
    for (float side : {-1.0f, 1.0f}) {
        EndPanel(v, cab0 - 0.02f, -1.0f, side * 0.6f, side * 4.3f, 5.2f, 7.4f, GLASS);
    }
    EndPanel(v, h - 0.98f, 1.0f, -2.8f, 2.8f, 0.6f, 5.6f, DARK); // radiator
    EndPanel(v, -h + 0.98f, -1.0f, -0.8f, 0.8f, 3.4f, 4.4f, LAMP);
    for (float z : {h - 4.0f, h - 8.0f}) {
        v._b.Disc(Axis::Y, 6.82f, 0.0f, z, 1.2f, 8, 1.0f, DARK); // fans
    }
    v._b.Box({-0.5f, 6.8f, cab1 + 2.0f}, {0.5f, 7.8f, cab1 + 3.0f}, DARK); // exhaust
}

// The side profile of a streamlined carbody (z, y), its nose `nose` long at the front.
Outline CarbodyProfile(float h, float nose) {
    const float f = -h + 0.6f, b = h - 0.6f;
    if (nose <= 0.0f) {
        return {{f, FLOOR}, {b, FLOOR}, {b, 8.9f}, {f, 8.9f}};
    }
    return {{f, FLOOR}, {b, FLOOR}, {b, 8.9f}, {f + nose, 8.9f}, {f + nose * 0.55f, 6.6f}, {f, 3.4f}};
}

void AddCabDiesel(Vehicle& v, const VehicleLook& look, bool cab) {
    const float h = v._half;
    const float truck = h - 5.0f;
    Truck(v, -truck, 2);
    Truck(v, truck, 2);
    Couplers(v);
    const float nose = cab ? 8.0f : 0.0f;
    v._b.Prism(CarbodyProfile(h, nose), Axis::X, -5.2f, 5.2f, look._colour);
    ArchedRoof(v, 5.2f, 8.9f, TOP, -h + 0.6f + nose, h - 0.6f, Shade(look._colour, 0.8f));
    SidePanels(v, 5.22f, 1.0f, 2.2f, -h + 1.0f, h - 1.0f, look._accent);
    WindowRow(v, 5.22f, 5.2f, 6.6f, -h + 1.0f + std::max(nose, 3.0f) + 1.0f, h - 2.0f, cab ? 4 : 5, 1.4f);
    if (cab) {
        // The windscreen on the upper slope of the nose and the headlight on the lower one, each
        // just off its face.
        const float f = -h + 0.6f;
        auto onSlope = [&](float za, float ya, float zb, float yb, float t0, float t1, float x0, float x1,
                           const Vector3& colour) {
            const float nz = -(yb - ya), ny = zb - za, n = std::sqrt(nz * nz + ny * ny);
            const float oz = nz / n * 0.06f, oy = ny / n * 0.06f;
            auto at = [&](float x, float t) {
                return Vector3{x, ya + t * (yb - ya) + oy, za + t * (zb - za) + oz};
            };
            v._b.Panel({at(x0, t0), at(x1, t0), at(x1, t1), at(x0, t1)}, {0, ny, nz}, colour);
        };
        for (float side : {-1.0f, 1.0f}) {
            onSlope(f + nose * 0.55f, 6.6f, f + nose, 8.9f, 0.12f, 0.85f, side * 0.5f, side * 4.4f, GLASS);
        }
        onSlope(f, 3.4f, f + nose * 0.55f, 6.6f, 0.3f, 0.6f, -1.0f, 1.0f, LAMP);
        EndPanel(v, f - 0.02f, -1.0f, -5.0f, 5.0f, 1.0f, 2.2f, look._accent);
    }
}

// --- Passenger cars --------------------------------------------------------------------------------

// Body, roof, window row, doors and the end diaphragms of a coach from z0 to z1.
void CoachBody(Vehicle& v, const VehicleLook& look, float z0, float z1, float eaves, float top, int windows,
               float windowWidth) {
    v._b.Box({-5.4f, FLOOR, z0}, {5.4f, eaves, z1}, look._colour);
    ArchedRoof(v, 5.6f, eaves, top, z0 - 0.2f, z1 + 0.2f, Shade(look._colour, 0.5f));
    SidePanels(v, 5.42f, 2.4f, 2.9f, z0 + 0.3f, z1 - 0.3f, look._accent);
    WindowRow(v, 5.42f, 3.5f, eaves - 1.2f, z0 + 2.6f, z1 - 2.6f, windows, windowWidth);
    SidePanels(v, 5.42f, -0.3f, eaves - 0.9f, z0 + 0.6f, z0 + 1.9f, Shade(look._colour, 0.6f));
    SidePanels(v, 5.42f, -0.3f, eaves - 0.9f, z1 - 1.9f, z1 - 0.6f, Shade(look._colour, 0.6f));
}

void Diaphragm(Vehicle& v, float z0, float z1) {
    v._b.Box({-2.2f, FLOOR + 0.4f, std::min(z0, z1)}, {2.2f, 7.0f, std::max(z0, z1)}, DARK);
}

int WindowsFor(float length, float pitch) {
    return std::max(2, int((length - 5.2f) / pitch));
}

void AddCoach(Vehicle& v, const VehicleLook& look, Shape shape) {
    const float h = v._half;
    CarGear(v);
    const float z0 = -h + 0.8f, z1 = h - 0.8f;
    Diaphragm(v, -h + 0.2f, z0);
    switch (shape) {
    case Shape::Dome: {
        CoachBody(v, look, z0, z1, 7.0f, 8.3f, WindowsFor(2 * h, 3.4f), 2.2f);
        v._b.Prism({{-4.6f, 7.6f}, {4.6f, 7.6f}, {4.6f, 8.4f}, {2.8f, TOP}, {-2.8f, TOP}, {-4.6f, 8.4f}},
                   Axis::Z, -h * 0.4f, h * 0.4f, DOME_GLASS);
        Diaphragm(v, z1, h - 0.2f);
        break;
    }
    case Shape::Observation: {
        const float body = h - 4.6f;
        CoachBody(v, look, z0, body, 7.4f, 9.3f, WindowsFor(2 * h - 4.0f, 3.4f), 2.2f);
        ArchedRoof(v, 5.6f, 7.4f, 8.6f, body, h - 0.6f, Shade(look._colour, 0.5f)); // over the platform
        v._b.Box({-5.2f, FLOOR - 0.4f, body}, {5.2f, FLOOR, h - 0.7f}, DARK);
        EndPanel(v, body + 0.02f, 1.0f, -1.2f, 1.2f, -0.3f, 6.2f, GLASS);
        // The railing round the platform: top rails on corner posts.
        v._b.Box({-5.1f, 2.4f, h - 1.1f}, {5.1f, 2.8f, h - 0.7f}, BRASS);
        for (float side : {-1.0f, 1.0f}) {
            const float x0 = side * 4.7f, x1 = side * 5.1f;
            v._b.Box({std::min(x0, x1), 2.4f, body}, {std::max(x0, x1), 2.8f, h - 0.7f}, BRASS);
            v._b.Box({std::min(x0, x1), FLOOR, h - 1.1f}, {std::max(x0, x1), 2.4f, h - 0.7f}, BRASS);
        }
        break;
    }
    case Shape::RoundEnd: {
        const float body = h - 6.5f;
        CoachBody(v, look, z0, body, 7.4f, 9.3f, WindowsFor(2 * h - 6.0f, 3.4f), 2.2f);
        const Outline tail{{-5.4f, FLOOR}, {5.4f, FLOOR}, {5.4f, 7.4f},
                           {4.6f, 8.8f},   {-4.6f, 8.8f}, {-5.4f, 7.4f}};
        v._b.Prism(tail, Axis::Z, body, h - 0.8f, look._colour, false, true, 0.62f, 0.0f, FLOOR);
        EndPanel(v, h - 0.78f, 1.0f, -1.4f, 1.4f, 1.6f, 3.4f, LAMP); // the tail sign
        break;
    }
    default: {
        const bool diner = shape == Shape::Diner;
        CoachBody(v, look, z0, z1, 7.4f, 9.3f, WindowsFor(2 * h, diner ? 5.0f : 3.4f), diner ? 3.8f : 2.2f);
        Diaphragm(v, z1, h - 0.2f);
        break;
    }
    }
}

// --- Freight cars ----------------------------------------------------------------------------------

// Vertical ribs along both sides between z0 and z1.
void Ribs(Vehicle& v, float at, float y0, float y1, float z0, float z1, int count, const Vector3& colour) {
    const float step = (z1 - z0) / float(count);
    for (int k = 1; k < count; ++k) {
        const float z = z0 + step * float(k);
        SidePanels(v, at, y0, y1, z - 0.2f, z + 0.2f, colour);
    }
}

void AddHopper(Vehicle& v, const VehicleLook& look, bool covered) {
    const float h = v._half;
    CarGear(v);
    const float f = -h + 0.8f, b = h - 0.8f, top = covered ? 8.2f : 7.2f;
    // Side profile: straight sides, the ends sloping down into the bays.
    v._b.Prism({{f, top}, {f, 3.4f}, {f + 4.0f, FLOOR}, {b - 4.0f, FLOOR}, {b, 3.4f}, {b, top}}, Axis::X,
               -5.3f, 5.3f, look._colour);
    const int bays = covered ? 3 : 2;
    const float span = (b - f - 10.0f) / float(bays);
    for (int k = 0; k < bays; ++k) {
        const float c = f + 5.0f + span * (float(k) + 0.5f);
        v._b.Prism(
            {{c - span * 0.45f, FLOOR}, {c + span * 0.45f, FLOOR}, {c + 0.8f, -2.9f}, {c - 0.8f, -2.9f}},
            Axis::X, -3.0f, 3.0f, Shade(look._colour, 0.7f));
    }
    Ribs(v, 5.32f, FLOOR + 1.0f, top - 0.2f, f, b, covered ? 8 : 6, Shade(look._colour, 0.7f));
    if (covered) {
        v._b.Box({-0.8f, top, f + 0.6f}, {0.8f, top + 0.4f, b - 0.6f}, DARK); // roof walk
        for (float z : {-h * 0.5f, 0.0f, h * 0.5f}) {
            v._b.Box({-2.8f, top, z - 1.0f}, {-1.0f, top + 0.6f, z + 1.0f},
                     Shade(look._colour, 0.8f)); // hatches
            v._b.Box({1.0f, top, z - 1.0f}, {2.8f, top + 0.6f, z + 1.0f}, Shade(look._colour, 0.8f));
        }
    } else {
        v._b.Prism({{-5.0f, top}, {5.0f, top}, {3.2f, top + 1.1f}, {-3.2f, top + 1.1f}}, Axis::Z, f + 0.4f,
                   b - 0.4f, COAL);
    }
}

void AddFlatcar(Vehicle& v, const VehicleLook& look, bool trailer) {
    const float h = v._half;
    CarGear(v);
    v._b.Box({-5.6f, FLOOR - 0.6f, -h + 0.9f}, {5.6f, FLOOR + 0.4f, h - 0.9f}, look._colour);
    const float deck = FLOOR + 0.4f;
    if (!trailer) {
        // Bulkheads at both ends, and a load of timber between them.
        for (float side : {-1.0f, 1.0f}) {
            const float z0 = side * (h - 1.7f), z1 = side * (h - 0.9f);
            v._b.Box({-5.4f, deck, std::min(z0, z1)}, {5.4f, 5.8f, std::max(z0, z1)},
                     Shade(look._colour, 0.7f));
        }
        for (float x : {-3.4f, 0.0f, 3.4f}) {
            v._b.Cylinder(Axis::Z, x, deck + 1.6f, 1.6f, -h + 2.0f, h - 2.0f, 6, {0.62f, 0.46f, 0.28f});
        }
        return;
    }
    // A road trailer: its box, its wheels at the back and its legs at the front.
    const float t0 = -h + 1.8f, t1 = h - 1.6f;
    v._b.Box({-4.6f, deck + 1.6f, t0}, {4.6f, TOP - 0.4f, t1}, look._accent);
    Ribs(v, 4.62f, deck + 1.8f, TOP - 0.6f, t0, t1, 7, Shade(look._accent, 0.8f));
    for (float z : {t1 - 2.2f, t1 - 4.6f}) {
        for (float side : {-1.0f, 1.0f}) {
            v._b.Disc(Axis::X, side * 4.0f, z, deck + 1.0f, 1.0f, 8, side, DARK);
        }
    }
    v._b.Box({-3.6f, deck, t0 + 3.0f}, {3.6f, deck + 1.6f, t0 + 3.6f}, DARK);
}

void AddBoxcar(Vehicle& v, const VehicleLook& look) {
    const float h = v._half;
    CarGear(v);
    const float z0 = -h + 0.9f, z1 = h - 0.9f;
    v._b.Box({-5.4f, FLOOR, z0}, {5.4f, 8.0f, z1}, look._colour);
    ArchedRoof(v, 5.6f, 8.0f, 8.8f, z0 - 0.1f, z1 + 0.1f, Shade(look._colour, 0.75f));
    v._b.Box({-0.9f, 8.8f, z0 + 0.3f}, {0.9f, 9.2f, z1 - 0.3f}, DARK); // roof walk
    Ribs(v, 5.42f, FLOOR + 0.3f, 7.7f, z0, z1, 9, Shade(look._colour, 0.8f));
    SidePanels(v, 5.44f, -0.4f, 7.2f, -2.8f, 2.8f, Shade(look._colour, 0.65f)); // sliding doors
    SidePanels(v, 5.46f, 7.2f, 7.6f, -5.6f, 2.8f, DARK);                        // the door rail
    SidePanels(v, 5.44f, 0.0f, 7.6f, z1 - 1.4f, z1 - 0.8f, DARK);               // a ladder
}

void AddTanker(Vehicle& v, const VehicleLook& look) {
    const float h = v._half;
    CarGear(v);
    v._b.Box({-5.2f, FLOOR - 0.4f, -h + 0.9f}, {5.2f, FLOOR + 0.2f, h - 0.9f}, DARK); // running boards
    const float axis = 3.5f, radius = 3.8f, end = h - 2.4f;
    v._b.Cylinder(Axis::Z, 0.0f, axis, radius, -end, end, 10, look._colour, false, false);
    for (float side : {-1.0f, 1.0f}) {
        // The rounded heads of the barrel.
        const Outline head = v._b.Round(0.0f, axis, radius, 10, 3.1415927f / float(v._b.Sides(10, radius)));
        v._b.Prism(head, Axis::Z, side * end, side * (h - 1.0f), look._colour, false, true, 0.7f, 0.0f, axis);
        v._b.Cylinder(Axis::Z, 0.0f, axis, radius + 0.06f, side * (end - 2.5f), side * (end - 2.1f), 10, DARK,
                      false, false);
    }
    v._b.Cylinder(Axis::Y, 0.0f, 0.0f, 1.5f, axis + radius - 0.4f, TOP - 0.6f, 8, look._colour, false, true);
}

void AddCaboose(Vehicle& v, const VehicleLook& look) {
    const float h = v._half;
    CarGear(v);
    const float z0 = -h + 3.0f, z1 = h - 3.0f;
    v._b.Box({-5.2f, FLOOR - 0.4f, -h + 0.7f}, {5.2f, FLOOR, h - 0.7f}, DARK); // the platforms
    v._b.Box({-5.0f, FLOOR, z0}, {5.0f, 7.0f, z1}, look._colour);
    ArchedRoof(v, 5.4f, 7.0f, 7.8f, z0 - 2.0f, z1 + 2.0f, Shade(look._colour, 0.6f));
    WindowRow(v, 5.02f, 3.6f, 5.8f, z0 + 0.5f, z1 - 0.5f, 2, 2.0f);
    for (float facing : {-1.0f, 1.0f}) {
        const float z = facing > 0 ? z1 + 0.02f : z0 - 0.02f;
        EndPanel(v, z, facing, -1.2f, 1.2f, -0.4f, 5.8f, Shade(look._colour, 0.6f)); // end doors
        // A low railing round the end platform: its top rail on a solid lower panel.
        const float z0 = facing * (h - 1.1f), z1 = facing * (h - 0.7f);
        v._b.Box({-5.0f, FLOOR, std::min(z0, z1)}, {5.0f, 2.8f, std::max(z0, z1)}, Shade(look._colour, 0.5f));
    }
    v._b.Box({-3.6f, 7.8f, -2.8f}, {3.6f, 9.1f, 2.8f}, look._colour); // the cupola
    v._b.Box({-3.9f, 9.1f, -3.1f}, {3.9f, TOP, 3.1f}, Shade(look._colour, 0.6f));
    SidePanels(v, 3.62f, 8.1f, 8.9f, -2.2f, 2.2f, GLASS);
    v._b.Cylinder(Axis::Y, -2.0f, z1 - 1.0f, 0.35f, 7.6f, TOP - 0.3f, 6, DARK, false, true); // the stove pipe
}

void AddShape(Vehicle& v, const VehicleLook& look) {
    switch (look._shape) {
    case Shape::Steam:
        AddSteam(v, look);
        break;
    case Shape::TankSteam:
        AddTankSteam(v, look);
        break;
    case Shape::Tender:
        AddTender(v, look);
        break;
    case Shape::RoadDiesel:
        AddRoadDiesel(v, look);
        break;
    case Shape::CabDiesel:
        AddCabDiesel(v, look, true);
        break;
    case Shape::Booster:
        AddCabDiesel(v, look, false);
        break;
    case Shape::Coach:
    case Shape::Diner:
    case Shape::Dome:
    case Shape::Observation:
    case Shape::RoundEnd:
        AddCoach(v, look, look._shape);
        break;
    case Shape::OpenHopper:
        AddHopper(v, look, false);
        break;
    case Shape::BayHopper:
        AddHopper(v, look, true);
        break;
    case Shape::Flatcar:
        AddFlatcar(v, look, false);
        break;
    case Shape::Trailer:
        AddFlatcar(v, look, true);
        break;
    case Shape::Boxcar:
        AddBoxcar(v, look);
        break;
    case Shape::Tanker:
        AddTanker(v, look);
        break;
    case Shape::Caboose:
        AddCaboose(v, look);
        break;
    }
}

// One form of a vehicle: the full one, or one built coarse (see ModelBuilder::Coarse).
ModelFile VehicleForm(const RollingStockInfo& info, const VehicleLook& look, float smallest) {
    ModelFile model;
    model._halfExtents = {HALF_WIDTH, HALF_HEIGHT, info._length * 0.5f};
    ModelBuilder builder(&model);
    builder.Coarse(smallest);
    Vehicle vehicle{builder, info._length * 0.5f};
    AddShape(vehicle, look);
    DropDownwardFaces(&model);
    return model;
}

// The full vehicle and its lower-detail forms: drawn below `_pixels`, each leaves out the parts
// under a pixel across there and rounds off with fewer sides (within about half a pixel).
ModelFile VehicleModel(const RollingStockInfo& info, const VehicleLook& look) {
    return WithPixelForms([&](float smallest) { return VehicleForm(info, look, smallest); });
}

void WriteVehicleModels(AssetWriter& writer) {
    auto channel = [](float c) { return static_cast<uint8_t>(c * 255.0f); };
    for (const VehicleLook& look : LOOKS) {
        const RollingStockInfo* info = FindRollingStock(look._type);
        if (!info) {
            continue;
        }
        writer.Model("models/" + std::string(info->_modelStem) + ".ltb", VehicleModel(*info, look));
        writer.Texture(
            "textures/" + std::string(info->_skin) + ".dtx",
            PlainTexture(channel(look._colour.x), channel(look._colour.y), channel(look._colour.z)));
    }
}

} // namespace

FERROLAN_ASSET_FAMILY(Vehicles, WriteVehicleModels);
