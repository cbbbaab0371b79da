/*
 * Keeps the client's own picture of the game and draws it: local cameras and particle systems
 * created by handle, the terrain of the loaded world, and a mirrored copy of the scene's objects.
 * LoadWorld turns the height field into lit colours, board edges and cullable blocks;
 * MirrorObjects works out each object's model, axes and bounds. IntersectSegment and RenderCamera
 * then read those results without recomputing them, so both see the scene as of the last
 * mirroring. RenderCamera splits a frame into parts that may run on several threads, each writing
 * its own draw list and scratch memory. Models and textures are looked up by name once and
 * remembered until SetResources replaces the reader.
 */
#include "engine/core/render/ClientWorld.h"

#include <algorithm>
#include <cmath>
#include <latch>

#include "engine/media/Surface.h"

namespace engine {

using media::PackPixel;

namespace {

// Passed to Find to skip the type check. It works as a wildcard because CreateLocalObject admits
// just cameras and particle systems, so no stored object has this type.
constexpr uint16_t ANY_TYPE = 0xFFFF;
constexpr int TERRAIN_BLOCK_CELLS = 16;
// The terrain's set-up is cut into this many jobs (a fixed number, so the order of its draws does
// not depend on the thread count).
constexpr int32_t TERRAIN_JOBS = 4;
// A radius, so half a pixel means a model about one pixel across; ObjectInView drops anything
// smaller.
constexpr float MIN_PIXEL_RADIUS = 0.5f;
// Ambient and diffuse add up to 1, so a surface facing the light squarely keeps its full colour
// and one turned away keeps 0.4 of it.
constexpr float AMBIENT = 0.4f;
constexpr float DIFFUSE = 0.6f;
const Vector3 GRASS{0.30f, 0.56f, 0.22f};
const Vector3 ROCK{0.52f, 0.47f, 0.40f};
// The ground's colours, one texel per grid point and repeated over the field, when the
// resources have this texture; plain grass without it.
const char* const GROUND_TEXTURE = "textures/terrain/grass.dtx";
// Boards are a more even, warmer green than the land round them, like a mat laid over it: the
// texel drawn half way to the texture's mean colour, then warmed.
constexpr float BOARD_EVENNESS = 0.5f;
const Vector3 BOARD_WARMTH{1.08f, 1.05f, 0.88f};
// The wooden edge round each board: a strip over the board's border and a face down its side.
const Vector3 BOARD_EDGE{0.40f, 0.26f, 0.14f};
// The strip reaches this far to both sides of the border, which makes it 5 units wide.
constexpr float EDGE_HALF_WIDTH = 2.5f;
constexpr float EDGE_RISE = 0.3f;
constexpr float EDGE_DEPTH = 12.0f;

// The one light: from above, a little to the right and behind the default view.
Vector3 LightDirection() {
    // The length of this vector is about 1.0025, so it is scaled to exactly one unit before use;
    // Lighting relies on that for its dot product to be a cosine.
    const Vector3 towards{0.35f, 0.85f, -0.40f};
    return towards * (1.0f / towards.Mag());
}

float Lighting(const Vector3& normal, const Vector3& light) {
    return AMBIENT + DIFFUSE * std::max(0.0f, normal.Dot(light));
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const Rotation& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w);
}

Vector3 Scaled(const Vector3& v, const Vector3& s) {
    return {v.x * s.x, v.y * s.y, v.z * s.z};
}

} // namespace

ClientWorld::ClientWorld() = default;

ClientWorld::~ClientWorld() {
    RemoveAll();
}

// Returns 0 for a null record or any other type, so callers can use 0 as "no object". Handles come
// from a counter raised before use, so the handle of a removed object is not given to a later one
// until the counter wraps.
ObjectHandle ClientWorld::CreateLocalObject(const ObjectCreateRecord* record) {
    if (!record || (record->_objectType != OBJTYPE_CAMERA && record->_objectType != OBJTYPE_PARTICLES)) {
        return 0;
    }
    LocalObject object;
    object._type = record->_objectType;
    object._flags = record->_flags;
    object._flags2 = record->_flags2;
    object._position = record->_position;
    object._rotation = record->_rotation;
    if (object._type == OBJTYPE_PARTICLES) {
        // Held by pointer because the list is a ring through _head: the head must keep its address
        // when the LocalObject is moved into the map below, or the links to it would dangle.
        object._particles = std::make_unique<ParticleSystem>();
        // An empty ring is a head linked to itself. Every walk stops on reaching the head again,
        // so these links must be set before anything else touches the list.
        object._particles->_head._next = object._particles->_head._prev = &object._particles->_head;
    }
    const ObjectHandle handle = ++_lastHandle;
    _objects.emplace(handle, std::move(object));
    return handle;
}

// Deletes the particles but not the head, and leaves a valid empty ring, so the system could be
// filled again afterwards.
void ClientWorld::FreeParticles(ParticleSystem& system) {
    Particle* p = system._head._next;
    while (p != &system._head) {
        // Read before the delete, since the link lives inside the particle being freed.
        Particle* next = p->_next;
        delete p;
        p = next;
    }
    system._head._next = system._head._prev = &system._head;
    system._count = 0;
}

LTRESULT ClientWorld::RemoveObject(ObjectHandle object) {
    auto found = _objects.find(object);
    if (found == _objects.end()) {
        return LT_INVALIDPARAMS;
    }
    // The particles are separate allocations linked by raw pointers, so they are freed while the
    // head that leads to them still exists.
    if (found->second._particles) {
        FreeParticles(*found->second._particles);
    }
    _objects.erase(found);
    return LT_OK;
}

void ClientWorld::RemoveAll() {
    // Goes through RemoveObject rather than clearing the map so that the particles are freed too.
    // Each round removes the first entry, so the loop ends.
    while (!_objects.empty()) {
        RemoveObject(_objects.begin()->first);
    }
}

// Gives null both for an unknown handle and for an object of the wrong type, which lets the camera
// and particle calls reject foreign handles with one test. The pointer is good only while the
// object exists.
ClientWorld::LocalObject* ClientWorld::Find(ObjectHandle object, uint16_t type) {
    auto found = _objects.find(object);
    if (found == _objects.end() || (type != ANY_TYPE && found->second._type != type)) {
        return nullptr;
    }
    return &found->second;
}

const ClientWorld::LocalObject* ClientWorld::Find(ObjectHandle object, uint16_t type) const {
    // Casting const away is harmless here because the other overload changes nothing, and the
    // result is const again for the caller.
    return const_cast<ClientWorld*>(this)->Find(object, type);
}

// Either output may be null. For an unknown handle the outputs are still written, with default
// values, so a caller that ignores the result does not read uninitialised memory.
LTRESULT ClientWorld::GetPlacement(ObjectHandle object, Vector3* position, Rotation* rotation) const {
    const LocalObject* found = Find(object, ANY_TYPE);
    if (position) {
        *position = found ? found->_position : Vector3();
    }
    if (rotation) {
        *rotation = found ? found->_rotation : Rotation();
    }
    return found ? LT_OK : LT_INVALIDPARAMS;
}

LTRESULT ClientWorld::SetPlacement(ObjectHandle object, const Vector3& position, const Rotation& rotation) {
    LocalObject* found = Find(object, ANY_TYPE);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    found->_position = position;
    found->_rotation = rotation;
    return LT_OK;
}

// The rectangle is stored as given and used only while the camera is not fullscreen. Right and
// bottom lie one past the last pixel: a full 640 by 480 screen is 0, 0, 640, 480.
LTRESULT ClientWorld::SetCameraRect(ObjectHandle camera, uint8_t fullscreen, int32_t left, int32_t top,
                                    int32_t right, int32_t bottom) {
    LocalObject* found = Find(camera, OBJTYPE_CAMERA);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    found->_fullscreen = fullscreen != 0;
    found->_left = left;
    found->_top = top;
    found->_right = right;
    found->_bottom = bottom;
    return LT_OK;
}

// The angles are full openings in radians; CameraPointToWorld takes the tangent of half of each.
LTRESULT ClientWorld::SetCameraFOV(ObjectHandle camera, float fovX, float fovY) {
    LocalObject* found = Find(camera, OBJTYPE_CAMERA);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    found->_fovX = fovX;
    found->_fovY = fovY;
    return LT_OK;
}

bool ClientWorld::GetCameraFOV(ObjectHandle camera, float* fovX, float* fovY) const {
    const LocalObject* found = Find(camera, OBJTYPE_CAMERA);
    if (!found) {
        return false;
    }
    *fovX = found->_fovX;
    *fovY = found->_fovY;
    return true;
}

// Gives the world point one unit in front of the camera, measured along its view axis, that shows
// at the centre of pixel x, y. It is a position, not a direction: a picking ray runs from the
// camera's position through this point. With a width of 640, pixel 0 maps to 0.5 / 640 * 2 - 1,
// about -0.998, and pixel 639 to about 0.998.
Vector3 ClientWorld::CameraPointToWorld(ObjectHandle camera, int32_t x, int32_t y, int32_t screenWidth,
                                        int32_t screenHeight) const {
    const LocalObject* c = Find(camera, OBJTYPE_CAMERA);
    if (!c) {
        return Vector3();
    }
    int32_t left = c->_left, top = c->_top, right = c->_right, bottom = c->_bottom;
    if (c->_fullscreen) {
        left = top = 0;
        right = screenWidth;
        bottom = screenHeight;
    }
    // The renderer projects with the same rectangle and pixel centres (see RenderCamera).
    const float width = float(std::max(right - left, 1)), height = float(std::max(bottom - top, 1));
    // Pixel centres mapped to [-1, 1], y up, on the plane one unit in front of the camera.
    const float nx = (float(x - left) + 0.5f) / width * 2.0f - 1.0f;
    const float ny = 1.0f - (float(y - top) + 0.5f) / height * 2.0f;
    const Vector3 local(nx * std::tan(c->_fovX * 0.5f), ny * std::tan(c->_fovY * 0.5f), 1.0f);
    return c->_position + ServerMath::Rotate(c->_rotation, local);
}

// A new gravity acts on living particles from the next AdvanceParticles, but a new radius reaches
// only particles added later, because AddParticle copies it into each one.
LTRESULT ClientWorld::SetupParticleSystem(ObjectHandle system, const char* texture, float gravity,
                                          uint32_t flags, float radius) {
    LocalObject* found = Find(system, OBJTYPE_PARTICLES);
    if (!found) {
        return LT_INVALIDPARAMS;
    }
    // A null name is stored as an empty one, which DrawParticles takes to mean no texture.
    found->_particles->_texture = texture ? texture : "";
    found->_particles->_gravity = gravity;
    found->_particles->_flags = flags;
    found->_particles->_radius = radius;
    return LT_OK;
}

// The system owns the returned particle. The pointer is good until its lifetime runs out in
// AdvanceParticles or the system is removed. The position is relative to the system's own, which
// DrawParticles adds.
Particle* ClientWorld::AddParticle(ObjectHandle system, const Vector3& position, const Vector3& velocity,
                                   const Vector3& colour, float lifetime) {
    LocalObject* found = Find(system, OBJTYPE_PARTICLES);
    if (!found) {
        return nullptr;
    }
    ParticleSystem& s = *found->_particles;
    auto* p = new Particle();
    p->_position = position;
    p->_velocity = velocity;
    p->_colour = colour;
    p->_size = s._radius;
    p->_lifetime = p->_totalLifetime = lifetime;
    // Appended at the end: the list runs from the oldest particle to the newest.
    p->_prev = s._head._prev;
    p->_next = &s._head;
    // The old last particle, or the head itself when the ring is empty, is reached through
    // _head._prev, so this line must come before _prev is moved on to the new particle.
    s._head._prev->_next = p;
    s._head._prev = p;
    ++s._count;
    return p;
}

// Hands out the ring as a range: walk from first along _next until end. The end is the head and
// not a particle, so it must not be changed or freed, and an empty system gives first equal to
// end.
int32_t ClientWorld::GetParticles(ObjectHandle system, Particle** first, Particle** end) {
    LocalObject* found = Find(system, OBJTYPE_PARTICLES);
    if (first) {
        *first = found ? found->_particles->_head._next : nullptr;
    }
    if (end) {
        *end = found ? &found->_particles->_head : nullptr;
    }
    return found ? 1 : 0;
}

// Ages and moves the particles of every system by one step. Velocity changes before position, so
// the new speed already counts in this step: with gravity 10 and a step of 0.1 s, a particle at
// rest gets a downward speed of 1 and drops 0.1.
void ClientWorld::AdvanceParticles(double seconds) {
    const float dt = float(seconds);
    for (auto& [handle, object] : _objects) {
        if (!object._particles) {
            continue;
        }
        ParticleSystem& s = *object._particles;
        Particle* p = s._head._next;
        while (p != &s._head) {
            // Taken now because the particle may be deleted below.
            Particle* next = p->_next;
            p->_lifetime -= dt;
            if (p->_lifetime <= 0.0f) {
                // The head stands in as neighbour at both ends, so taking out the first, the last
                // or the only particle needs no special case.
                p->_prev->_next = p->_next;
                p->_next->_prev = p->_prev;
                delete p;
                --s._count;
            } else {
                p->_velocity.y -= s._gravity * dt;
                p->_position += p->_velocity * dt;
            }
            p = next;
        }
    }
}

// --- The world ----------------------------------------------------------------------------------

void ClientWorld::SetResources(ResourceReader reader, ProblemSink problems) {
    // Copied first, since the next line moves the reader into the cache. ReadGroundTexture uses
    // this copy to read the raw file itself.
    _reader = reader;
    _cache.SetReader(std::move(reader), std::move(problems));
    // The remembered pointers were handed out by the cache under the old reader, and the names may
    // now lead to other data, so both tables start afresh.
    _modelByName.clear();
    _textureByName.clear();
}

// Looks a name up in the cache once and remembers the answer, including null. A missing model is
// therefore not asked for again each time MirrorObjects runs.
const RenderModel* ClientWorld::ModelNamed(const std::string& name) {
    auto found = _modelByName.find(name);
    if (found != _modelByName.end()) {
        return found->second;
    }
    const RenderModel* model = name.empty() ? nullptr : _cache.Model(name);
    _modelByName.emplace(name, model);
    return model;
}

// Remembers failures as ModelNamed does. It may add to the table and takes no lock, so two threads
// must not call it together; within a frame only the particle part does.
const RenderTexture* ClientWorld::TextureNamed(const std::string& name) {
    auto found = _textureByName.find(name);
    if (found != _textureByName.end()) {
        return found->second;
    }
    const RenderTexture* texture = _cache.Texture(name);
    _textureByName.emplace(name, texture);
    return texture;
}

// The old world is dropped before the new one is built, so a failed build leaves no stale ground
// behind. In that case the sky colour is already set and the world counts as loaded, although the
// result is false.
bool ClientWorld::LoadWorld(const WorldFile& world, std::string* error) {
    ClearWorld();
    _sky = world._skyColour;
    _hasWorld = true;
    if (!_terrain.Build(world._terrain, error)) {
        return false; // the world goes on without ground
    }
    PrepareTerrain();
    return true;
}

// Leaves the local cameras and particle systems alone, as well as the sky colour and the
// remembered models and textures.
void ClientWorld::ClearWorld() {
    _hasWorld = false;
    _terrain.Clear();
    _terrainColours.clear();
    _boardEdges.clear();
    _blocks.clear();
    _scene.clear();
    _anyHittable = false;
    _player = 0;
}

// True only when the file could be read and parsed and has a size above zero. PrepareTerrain
// depends on the last point, because it takes remainders by the width and height.
bool ClientWorld::ReadGroundTexture(TextureFile* texture) const {
    std::vector<uint8_t> bytes;
    std::string error;
    return _reader && _reader(GROUND_TEXTURE, &bytes) &&
           ParseTextureFile(std::string(bytes.begin(), bytes.end()), texture, &error) &&
           texture->_width > 0 && texture->_height > 0;
}

// Lit colours per grid point (the ground texture's grass, evener on the boards, turning to rock
// on steep ground), the boards' edges and the blocks of cells that are culled as one.
void ClientWorld::PrepareTerrain() {
    const int sx = _terrain.SizeX(), sz = _terrain.SizeZ();
    const float spacing = _terrain.Spacing();
    const Vector3 light = LightDirection();
    TextureFile ground;
    const bool textured = ReadGroundTexture(&ground);
    // Repeats the texture by taking remainders: with a width of 256, column 300 reads texel 44.
    // Texels hold red in the lowest byte, unlike the packed terrain colours, where
    // DrawTerrainBlock finds red in bits 16 to 23.
    auto texel = [&](int i, int j) {
        const uint32_t p =
            ground._pixels[size_t(j % int(ground._height)) * ground._width + size_t(i % int(ground._width))];
        return Vector3(float(p & 0xFF), float(p >> 8 & 0xFF), float(p >> 16 & 0xFF)) * (1.0f / 255.0f);
    };
    // Without a texture the mean equals the plain grass colour, so the evening-out on boards
    // changes nothing and only the warming shows.
    Vector3 mean = GRASS;
    if (textured) {
        mean = Vector3();
        for (uint32_t p : ground._pixels) {
            mean += Vector3(float(p & 0xFF), float(p >> 8 & 0xFF), float(p >> 16 & 0xFF)) *
                    (1.0f / 255.0f / float(ground._pixels.size()));
        }
    }
    _terrainColours.resize(size_t(sx) * size_t(sz));
    for (int j = 0; j < sz; ++j) {
        for (int i = 0; i < sx; ++i) {
            // Height differences between the neighbours on both sides. The indices are clamped, so
            // a point on the border uses its own height in place of the missing neighbour.
            const float hx =
                _terrain.Height(std::min(i + 1, sx - 1), j) - _terrain.Height(std::max(i - 1, 0), j);
            const float hz =
                _terrain.Height(i, std::min(j + 1, sz - 1)) - _terrain.Height(i, std::max(j - 1, 0));
            // The slope is the height difference over 2 * spacing; multiplying the normal (-slope
            // x, 1, -slope z) by 2 * spacing gives this without a division. Its y stays positive
            // for any positive spacing, so it can be scaled to unit length.
            Vector3 normal{-hx, 2.0f * spacing, -hz};
            normal = normal * (1.0f / normal.Mag());
            // Rock starts to show at a normal y of 0.95, a slope of about 18 degrees, and has
            // replaced the grass at 0.75, about 41 degrees. At 0.85 the mix is half and half.
            const float steep = std::clamp((0.95f - normal.y) * 5.0f, 0.0f, 1.0f);
            Vector3 grass = textured ? texel(i, j) : GRASS;
            if (_terrain.OnBoard(i, j)) {
                grass = grass + (mean - grass) * BOARD_EVENNESS;
                grass = {grass.x * BOARD_WARMTH.x, grass.y * BOARD_WARMTH.y, grass.z * BOARD_WARMTH.z};
            }
            const Vector3 colour = grass + (ROCK - grass) * steep;
            const float k = Lighting(normal, light) * 255.0f;
            _terrainColours[size_t(j) * size_t(sx) + size_t(i)] =
                PackPixel(uint8_t(std::min(colour.x * k, 255.0f)), uint8_t(std::min(colour.y * k, 255.0f)),
                          uint8_t(std::min(colour.z * k, 255.0f)));
        }
    }
    PrepareBoardEdges();
    // Neighbouring blocks share their border points, so no gap opens between them. A field 40
    // points wide gives blocks over points 0 to 16, 16 to 32 and 32 to 39; the last is simply
    // narrower.
    for (int j0 = 0; j0 < sz - 1; j0 += TERRAIN_BLOCK_CELLS) {
        for (int i0 = 0; i0 < sx - 1; i0 += TERRAIN_BLOCK_CELLS) {
            TerrainBlock block{{},
                               0.0f,
                               i0,
                               j0,
                               std::min(i0 + TERRAIN_BLOCK_CELLS, sx - 1),
                               std::min(j0 + TERRAIN_BLOCK_CELLS, sz - 1)};
            // The true height range is needed for the bounds: the two corner points used below
            // give only the block's extent in x and z.
            float low = _terrain.Height(i0, j0), high = low;
            for (int j = block._j0; j <= block._j1; ++j) {
                for (int i = block._i0; i <= block._i1; ++i) {
                    low = std::min(low, _terrain.Height(i, j));
                    high = std::max(high, _terrain.Height(i, j));
                }
            }
            const Vector3 a = _terrain.Point(block._i0, block._j0), b = _terrain.Point(block._i1, block._j1);
            block._centre = {(a.x + b.x) * 0.5f, (low + high) * 0.5f, (a.z + b.z) * 0.5f};
            // Half the diagonal of the block's box, so the sphere about its centre holds every
            // point and culling by it cannot drop visible ground.
            block._radius = Vector3(b.x - a.x, high - low, b.z - a.z).Mag() * 0.5f;
            _blocks.push_back(block);
        }
    }
}

// Each board's edge: a strip of wood over its border, just above it, with a face down the
// outside (hidden where the land round the board is higher) and a lip on the inside.
void ClientWorld::PrepareBoardEdges() {
    const Vector3 light = LightDirection();
    // Adds one four-sided face as two triangles sharing the diagonal from a to c. The corners must
    // go round in order, in either direction, as the winding is put right from the outward vector.
    // The light is worked out once here, so the edges cost no lighting when drawn.
    auto add = [&](const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                   const Vector3& outward) {
        const float k = Lighting(outward, light) * 255.0f;
        const Vector3 colour = BOARD_EDGE * k;
        // Wound counter-clockwise seen from the outward side, like every model face.
        const bool turn = (b - a).Cross(c - a).Dot(outward) > 0.0f;
        _boardEdges.push_back({{a, turn ? c : b, turn ? b : c}, colour});
        _boardEdges.push_back({{a, turn ? d : c, turn ? c : d}, colour});
    };
    for (const TerrainBoard& board : _terrain.Boards()) {
        const float y = board._height, top = y + EDGE_RISE;
        const float hx = board._width * 0.5f, hz = board._depth * 0.5f;
        // The four sides: their outward direction and their outer and inner corners, going round.
        for (int side = 0; side < 4; ++side) {
            const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
            const int next = (side + 1) % 4;
            // A positive inset moves the corner away from the board's middle and a negative one
            // towards it; with half a width of 50, the values 2.5 and -2.5 give 52.5 and 47.5.
            auto corner = [&](int k, float inset, float height) {
                return Vector3(board._x + sx[k] * (hx + inset), height, board._z + sz[k] * (hz + inset));
            };
            const Vector3 mid = (corner(side, 0, y) + corner(next, 0, y)) * 0.5f;
            Vector3 outward = mid - Vector3(board._x, y, board._z);
            outward.y = 0.0f;
            // The floor on the length avoids dividing by zero for a board without width or depth.
            outward = outward * (1.0f / std::max(outward.Mag(), 1e-6f));
            add(corner(side, -EDGE_HALF_WIDTH, top), corner(next, -EDGE_HALF_WIDTH, top),
                corner(next, EDGE_HALF_WIDTH, top), corner(side, EDGE_HALF_WIDTH, top), {0, 1, 0});
            add(corner(side, EDGE_HALF_WIDTH, top), corner(next, EDGE_HALF_WIDTH, top),
                corner(next, EDGE_HALF_WIDTH, y - EDGE_DEPTH), corner(side, EDGE_HALF_WIDTH, y - EDGE_DEPTH),
                outward);
            add(corner(side, -EDGE_HALF_WIDTH, top), corner(next, -EDGE_HALF_WIDTH, top),
                corner(next, -EDGE_HALF_WIDTH, y - 1.0f), corner(side, -EDGE_HALF_WIDTH, y - 1.0f),
                outward * -1.0f);
        }
    }
}

// Rebuilds the scene from the given list, replacing what was there. Everything that
// IntersectSegment and the drawing need per object is worked out here, once, so a moved or changed
// object is seen only after the next call.
void ClientWorld::MirrorObjects(const std::vector<MirrorObject>& objects, ObjectHandle player) {
    _player = player;
    _anyHittable = false;
    _scene.resize(objects.size());
    for (size_t k = 0; k < objects.size(); ++k) {
        SceneObject& o = _scene[k];
        o._state = objects[k];
        const MirrorObject& s = o._state;
        o._model = ModelNamed(s._modelFile);
        const RenderTexture* skin = s._skin.empty() ? nullptr : TextureNamed(s._skin);
        // Only the skin's mean colour is kept, since models are drawn in flat colours. White
        // stands in when there is no skin and leaves the object's tint unchanged.
        o._skinColour = skin ? skin->_mean : Vector3(1.0f, 1.0f, 1.0f);
        o._axes[0] = ServerMath::Rotate(s._rotation, {1.0f, 0.0f, 0.0f});
        o._axes[1] = ServerMath::Rotate(s._rotation, {0.0f, 1.0f, 0.0f});
        o._axes[2] = ServerMath::Rotate(s._rotation, {0.0f, 0.0f, 1.0f});
        // Absolute values, because a negative scale mirrors the model but must not give negative
        // extents or radius. The sign is still used by DrawObject.
        const Vector3 scale{std::fabs(s._scale.x), std::fabs(s._scale.y), std::fabs(s._scale.z)};
        // A model's own extents are scaled, while the object's plain dimensions serve unscaled
        // when it has no model. Such an object can still be hit, though it is not drawn.
        o._half = o._model ? Scaled(o._model->_halfExtents, scale) : s._dims;
        const float largest = std::max({scale.x, scale.y, scale.z});
        o._radius = o._model ? o._model->_radius * largest : o._half.Mag();
        // The box's extent along each world axis bounds the turned box.
        Vector3 extent;
        // Each half axis of the box adds its absolute reach along x, y and z. A box with half
        // sizes 10, 5, 10 turned 45 degrees about y gets about 14.1, 5, 14.1.
        for (int axis = 0; axis < 3; ++axis) {
            const Vector3 a = o._axes[axis] * (axis == 0 ? o._half.x : axis == 1 ? o._half.y : o._half.z);
            extent += Vector3(std::fabs(a.x), std::fabs(a.y), std::fabs(a.z));
        }
        o._boxMin = s._position - extent;
        o._boxMax = s._position + extent;
        // The player's own object is left out so that segments starting at the player do not end
        // on it. Boxes that are not finite are left out as well, since one would spoil the common
        // box below for all the others.
        o._hittable = s._handle != player && (s._flags & OBJFLAG_VISIBLE) && Finite(o._boxMin) &&
                      Finite(o._boxMax) && (s._flags & (OBJFLAG_SOLID | OBJFLAG_RAYHIT)) &&
                      o._half.Mag() > 0.0f;
        if (o._hittable) {
            // The first hittable object sets the common box and later ones widen it. The limits
            // mean nothing while _anyHittable is false, so it has to be tested before they are
            // read.
            _hittableMin = _anyHittable ? Vector3(std::min(_hittableMin.x, o._boxMin.x),
                                                  std::min(_hittableMin.y, o._boxMin.y),
                                                  std::min(_hittableMin.z, o._boxMin.z))
                                        : o._boxMin;
            _hittableMax = _anyHittable ? Vector3(std::max(_hittableMax.x, o._boxMax.x),
                                                  std::max(_hittableMax.y, o._boxMax.y),
                                                  std::max(_hittableMax.z, o._boxMax.z))
                                        : o._boxMax;
            _anyHittable = true;
        }
    }
}

// --- Segment tests ------------------------------------------------------------------------------

namespace {

// The part [enter, exit] of the segment inside an axis-aligned box; false when it misses.
bool SlabTest(const Vector3& from, const Vector3& delta, const Vector3& low, const Vector3& high,
              float* enter, float* exit, int* enterAxis) {
    const float start[3] = {from.x, from.y, from.z}, step[3] = {delta.x, delta.y, delta.z};
    const float lo[3] = {low.x, low.y, low.z}, hi[3] = {high.x, high.y, high.z};
    *enter = 0.0f;
    *exit = 1.0f;
    *enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // The segment runs parallel to these two faces, so dividing would be meaningless: it
        // either lies between them all the way or misses the box.
        if (std::fabs(step[axis]) < 1e-30f) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) {
                return false;
            }
            continue;
        }
        float a = (lo[axis] - start[axis]) / step[axis], b = (hi[axis] - start[axis]) / step[axis];
        // A segment running towards smaller values meets the high face first, so the two are put
        // in order.
        if (a > b) {
            std::swap(a, b);
        }
        if (a > *enter) {
            *enter = a;
            *enterAxis = axis;
        }
        *exit = std::min(*exit, b);
        // Also catches a box behind the start, whose exit is negative while enter is at least 0.
        if (*enter > *exit) {
            return false;
        }
    }
    return true;
}

} // namespace

// The object's turned box in its own frame. A segment that starts inside the box hits it at once.
bool ClientWorld::HitObject(const SceneObject& o, const Vector3& from, const Vector3& delta, float* t,
                            Vector3* normal) const {
    float enter = 0.0f, exit = 1.0f;
    int axis = -1;
    // A cheap test against the upright box first; the outputs are only placeholders, as the second
    // test resets all three.
    if (!SlabTest(from, delta, o._boxMin, o._boxMax, &enter, &exit, &axis)) {
        return false;
    }
    const Vector3 rel = from - o._state._position;
    // Projecting on the box's axes turns the segment into the box's frame. Turning keeps lengths,
    // so a fraction found there holds for the world segment as well.
    const Vector3 localFrom{rel.Dot(o._axes[0]), rel.Dot(o._axes[1]), rel.Dot(o._axes[2])};
    const Vector3 localDelta{delta.Dot(o._axes[0]), delta.Dot(o._axes[1]), delta.Dot(o._axes[2])};
    if (!SlabTest(localFrom, localDelta, -o._half, o._half, &enter, &exit, &axis)) {
        return false;
    }
    *t = enter;
    // The face hit is the one turned against the direction of travel: moving towards +x meets the
    // face whose normal is -x. When the start lies inside, no face was crossed, and the normal
    // points back along the segment; the floor on the length keeps a zero-length segment from
    // dividing by zero.
    if (axis >= 0) {
        const float side = (axis == 0   ? localDelta.x
                            : axis == 1 ? localDelta.y
                                        : localDelta.z) > 0
                               ? -1.0f
                               : 1.0f;
        *normal = o._axes[axis] * side;
    } else {
        *normal = -delta * (1.0f / std::max(delta.Mag(), 1e-20f));
    }
    return true;
}

// Finds the first thing the segment meets, ground or object. The result is reset before the query
// is checked, so after a miss or a bad query it holds default values and not those of an earlier
// hit.
bool ClientWorld::IntersectSegment(const IntersectQuery* query, IntersectResult* result) {
    if (!result) {
        return false;
    }
    *result = IntersectResult();
    if (!query || !Finite(query->_from) || !Finite(query->_to)) {
        return false;
    }
    const Vector3 from = query->_from, delta = query->_to - query->_from;
    // Hits lie between 0 and 1, so 2 means nothing found yet and lets the first hit win the
    // comparison.
    float best = 2.0f;
    IntersectResult hit;
    if (query->_flags & INTERSECT_WORLD) {
        float t = 0.0f;
        int32_t polygon = 0;
        Vector3 normal;
        if (_terrain.Intersect(from, query->_to, &t, &polygon, &normal)) {
            best = t;
            hit._object = 0;
            hit._polygonId = (query->_flags & INTERSECT_HPOLY) ? polygon : 0;
            hit._normal = normal;
        }
    }
    float enter = 0.0f, exit = 1.0f;
    int axis = 0;
    // Only the part of the segment inside the objects' common box, and short of any ground hit,
    // can hit an object; its box rules most objects out at once.
    if ((query->_flags & INTERSECT_OBJECTS) && _anyHittable &&
        SlabTest(from, delta, _hittableMin, _hittableMax, &enter, &exit, &axis)) {
        // The box round the usable part of the segment. The ends may come out reversed when the
        // ground hit lies before the common box, which the min and max below allow for; the
        // comparison with best then turns down any object beyond the ground.
        const Vector3 a = from + delta * enter, b = from + delta * std::min(exit, best);
        const Vector3 low{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
        const Vector3 high{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
        for (const SceneObject& o : _scene) {
            if (!o._hittable || o._boxMin.x > high.x || o._boxMax.x < low.x || o._boxMin.y > high.y ||
                o._boxMax.y < low.y || o._boxMin.z > high.z || o._boxMax.z < low.z) {
                continue;
            }
            float t = 0.0f;
            Vector3 normal;
            // Strictly nearer, so on a tie the ground keeps the hit, and between objects the one
            // earlier in the scene does.
            if (HitObject(o, from, delta, &t, &normal) && t < best) {
                best = t;
                hit._object = o._state._handle;
                hit._polygonId = INTERSECT_NO_POLYGON;
                hit._normal = normal;
            }
        }
    }
    if (best > 1.0f) {
        return false;
    }
    hit._point = from + delta * best;
    *result = hit;
    return true;
}

// --- Drawing ------------------------------------------------------------------------------------

LTRESULT ClientWorld::RenderCamera(ObjectHandle camera, Surface& screen) {
    const LocalObject* c = Find(camera, OBJTYPE_CAMERA);
    if (!c) {
        return LT_INVALIDPARAMS;
    }
    RenderView view;
    view._position = c->_position;
    _math.GetRotationVectors(c->_rotation, &view._up, &view._right, &view._forward);
    view._fovX = c->_fovX;
    view._fovY = c->_fovY;
    if (c->_fullscreen) {
        view._rectRight = screen.Width();
        view._rectBottom = screen.Height();
    } else {
        view._rectLeft = c->_left;
        view._rectTop = c->_top;
        view._rectRight = c->_right;
        view._rectBottom = c->_bottom;
    }
    view._far = _farZ;
    _pool.SetThreads(_renderThreads);
    // The set-up fills one list per part: the terrain in a few parts, the particles, then the
    // objects in runs of consecutive ones. The lists are rasterised in the order terrain, objects,
    // particles, which does not depend on the thread count.
    const int32_t threads = _pool.Threads();
    // Two runs per thread, so that a thread done early can take another one. A single thread gains
    // nothing from splitting and gets one run.
    const int32_t objectRuns = threads > 1 ? threads * 2 : 1;
    const int32_t particleList = TERRAIN_JOBS + objectRuns;
    if (!_renderer.BeginFrame(screen, view, _sky, particleList + 1, &_pool)) {
        return LT_OK; // nothing of the rectangle is on the screen
    }
    // A camera placed nowhere (not-a-number) shows the sky only.
    if (!Finite(view._position) || !Finite(c->_rotation)) {
        _renderer.Finish();
        return LT_OK;
    }
    // Sized before the parts start, because each part indexes these vectors from its own thread
    // and a resize would move the elements under the others.
    _scratch.resize(size_t(objectRuns));
    _terrainScratch.resize(size_t(TERRAIN_JOBS));
    // Part 0, on this thread: the model hook, in the objects' order. The terrain does not need it
    // and starts at once on the other threads; the particles and the object runs wait for it, as
    // the hook may touch what they read.
    std::latch hooked(1);
    // Called once for each part number. Every part but 0 writes only its own list and scratch
    // entry, so no locks are needed; the shared _objectDraws is filled by part 0 and read only
    // after the latch opens.
    auto setup = [&](int32_t part) {
        if (part == 0) {
            _objectDraws.clear();
            for (const SceneObject& object : _scene) {
                if (ObjectInView(object)) {
                    // Points into _scene, so the scene must not be mirrored or cleared until the
                    // frame is finished, and that includes calls made from the model hook.
                    _objectDraws.push_back({&object, ObjectTint(object)});
                }
            }
            hooked.count_down();
            return;
        }
        // Parts 1 to 4 are terrain lists 0 to 3, part 5 is the particles and later parts are the
        // object runs. With 4 threads there are 8 runs, lists 4 to 11, and the particles get list
        // 12; part 6 fills list 4 and part 13 fills list 11.
        const int32_t list = part <= TERRAIN_JOBS       ? part - 1
                             : part == TERRAIN_JOBS + 1 ? particleList
                                                        : part - 2;
        RenderList& into = _renderer.List(list);
        if (list < TERRAIN_JOBS) {
            DrawTerrain(list, TERRAIN_JOBS, into, _terrainScratch[size_t(list)]);
        } else if (list == particleList) {
            // On a single thread this would never return unless part 0 has already run, so the
            // parts must then be taken in ascending order.
            hooked.wait();
            DrawParticles(into);
        } else {
            hooked.wait();
            const size_t run = size_t(list - TERRAIN_JOBS), objects = _objectDraws.size();
            // Splits the draws into runs that differ by at most one and leave none out: 10 objects
            // in 4 runs begin at 0, 2, 5 and 7. Consecutive runs keep the objects' order across
            // the lists.
            for (size_t k = objects * run / size_t(objectRuns); k < objects * (run + 1) / size_t(objectRuns);
                 ++k) {
                DrawObject(_objectDraws[k], into, _scratch[run]);
            }
        }
        _renderer.Bin(into, threads > 1); // weighed for bands of even work
    };
    // One part more than there are lists, because part 0 fills none. The lambda refers to locals
    // of this call, so it must not be used after Finish returns.
    _renderer.Finish(particleList + 2, setup);
    return LT_OK;
}

// Tells whether the camera's picture hides the whole screen. An unknown camera covers nothing.
bool ClientWorld::CoversScreen(ObjectHandle camera, int32_t width, int32_t height) const {
    const LocalObject* c = Find(camera, OBJTYPE_CAMERA);
    return c &&
           (c->_fullscreen || (c->_left <= 0 && c->_top <= 0 && c->_right >= width && c->_bottom >= height));
}

// The four arrays grow together, so the size of one speaks for all. They never shrink, which saves
// allocations in later frames, and they may hold old values, so DrawObject writes an entry before
// reading it.
void ClientWorld::Scratch::Grow(size_t count) {
    if (_view.size() < count) {
        _view.resize(count);
        _screen.resize(count);
        _points.resize(count);
        _depths.resize(count);
    }
}

void ClientWorld::DrawTerrain(int32_t part, int32_t parts, RenderList& list, TerrainScratch& scratch) const {
    if (_terrain.Empty()) {
        return;
    }
    // Deals the blocks out in turn, so that near and far ground is spread over the parts: with 4
    // parts, part 1 takes blocks 1, 5, 9 and so on.
    for (size_t k = size_t(part); k < _blocks.size(); k += size_t(parts)) {
        if (_renderer.SphereVisible(_blocks[k]._centre, _blocks[k]._radius)) {
            DrawTerrainBlock(_blocks[k], list, scratch);
        }
    }
    // The board edges are few, 24 triangles a board, so the last part draws them all after its
    // blocks; drawing them in each part would repeat them.
    if (part != parts - 1) {
        return;
    }
    for (const EdgeTriangle& t : _boardEdges) {
        ViewVertex v[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = {_renderer.ToView(t._corners[k]), t._colour.x, t._colour.y, t._colour.z};
        }
        _renderer.Triangle(list, v[0], v[1], v[2], 1.0f, true);
    }
}

// The block's points are moved into camera space and projected once each; a cell that reaches no
// pixel centre (most far cells, flattened to slivers between two rows) is dropped before its
// triangles are set up. Rows are the fill's own rule; columns are a pixel wider each way, as the
// fill works out a row's ends along the edges.
void ClientWorld::DrawTerrainBlock(const TerrainBlock& block, RenderList& list,
                                   TerrainScratch& scratch) const {
    const int sx = _terrain.SizeX();
    const int width = block._i1 - block._i0 + 1, height = block._j1 - block._j0 + 1;
    const size_t count = size_t(width) * size_t(height);
    // At most 17 by 17 points for a full block. The arrays only grow, and narrower blocks use the
    // front of them, row after row.
    if (scratch._view.size() < count) {
        scratch._view.resize(count);
        scratch._screen.resize(count);
        scratch._column.resize(count);
        scratch._row.resize(count);
    }
    ViewVertex* view = scratch._view.data();
    Renderer::ScreenVertex* screen = scratch._screen.data();
    int32_t* column = scratch._column.data();
    int32_t* row = scratch._row.data();
    size_t at = 0;
    for (int j = block._j0; j <= block._j1; ++j) {
        const uint32_t* colours = _terrainColours.data() + size_t(j) * size_t(sx);
        for (int i = block._i0; i <= block._i1; ++i, ++at) {
            ViewVertex& v = view[at];
            v._p = _renderer.ToView(_terrain.Point(i, j));
            const uint32_t colour = colours[i];
            v._r = float((colour >> 16) & 0xFF);
            v._g = float((colour >> 8) & 0xFF);
            v._b = float(colour & 0xFF);
            screen[at] = _renderer.ProjectOne(v);
            column[at] = Renderer::FirstCentre(screen[at]._x);
            row[at] = Renderer::FirstCentre(screen[at]._y);
        }
    }
    for (int j = 0; j + 1 < height; ++j) {
        for (int i = 0; i + 1 < width; ++i) {
            const size_t p00 = size_t(j) * size_t(width) + size_t(i), p10 = p00 + 1,
                         p01 = p00 + size_t(width), p11 = p01 + 1;
            // Cells may be dropped by their projected corners only if all four lie in the depth
            // range; a cell reaching past it goes to MeshTriangle with its camera-space points.
            if (screen[p00]._inDepth && screen[p10]._inDepth && screen[p01]._inDepth &&
                screen[p11]._inDepth &&
                _renderer.NoCentres(std::min({column[p00], column[p10], column[p01], column[p11]}) - 1,
                                    std::max({column[p00], column[p10], column[p01], column[p11]}) + 1,
                                    std::min({row[p00], row[p10], row[p01], row[p11]}),
                                    std::max({row[p00], row[p10], row[p01], row[p11]}))) {
                continue;
            }
            // Both triangles use the diagonal from p00 to p11 and go round the same way. The null
            // colour makes them take the colours stored at their corners.
            _renderer.MeshTriangle(list, view[p00], view[p10], view[p11], screen[p00], screen[p10],
                                   screen[p11], nullptr, 1.0f);
            _renderer.MeshTriangle(list, view[p00], view[p11], view[p01], screen[p00], screen[p11],
                                   screen[p01], nullptr, 1.0f);
        }
    }
}

// The cheap tests come first. Objects whose position, turn or scale is not finite are dropped
// here, before any of it reaches the projection.
bool ClientWorld::ObjectInView(const SceneObject& o) const {
    if (!o._model || !(o._state._flags & OBJFLAG_VISIBLE) || !Finite(o._state._position) ||
        !Finite(o._state._rotation) || !Finite(o._state._scale) ||
        !_renderer.SphereVisible(o._state._position, o._radius)) {
        return false;
    }
    // A model that would cover less than a pixel is not drawn at all.
    const Vector3 centre = _renderer.ToView(o._state._position);
    // The size is judged only when the centre is farther away than the radius. Nearer than that,
    // the camera may be inside the sphere, and a projected radius would say nothing useful.
    return !(centre.z > o._radius && _renderer.PixelRadius(centre, o._radius) < MIN_PIXEL_RADIUS);
}

// Runs in part 0 only, so the hook is called from one thread and in scene order. The colour
// pointer leads to a local variable and must not be kept by the hook.
Vector3 ClientWorld::ObjectTint(const SceneObject& o) {
    // The hook sees the object's colour on a 0-255 scale and may change it for this draw only.
    Vector3 tint{o._state._colour[0] * 255.0f, o._state._colour[1] * 255.0f, o._state._colour[2] * 255.0f};
    if (_modelHook) {
        ModelHookData data;
        data._object = o._state._handle;
        data._colour = &tint;
        _modelHook(&data, _modelHookUser);
    }
    return tint * (1.0f / 255.0f);
}

void ClientWorld::DrawObject(const ObjectDraw& draw, RenderList& list, Scratch& scratch) const {
    const SceneObject& o = *draw._object;
    const RenderModel* model = o._model;
    const Vector3 tint = draw._tint;
    const float alpha = o._state._colour[3];
    // Written as a negation so that an alpha that is not a number is turned away too.
    if (!(alpha > 0.0f)) {
        return; // wholly transparent: nothing to draw
    }
    // Model space to camera space: the object's turned and scaled axes seen by the camera.
    const RenderView& view = _renderer.View();
    Vector3 axes[3];
    for (int k = 0; k < 3; ++k) {
        const Vector3 a = o._axes[k];
        // Right, up and forward become camera x, y and z. The scale is not included; it is applied
        // to the vertices instead.
        axes[k] = {a.Dot(view._right), a.Dot(view._up), a.Dot(view._forward)};
    }
    const Vector3 origin = _renderer.ToView(o._state._position);
    const Vector3 s = o._state._scale;
    // A lower-detail form where the model is small on the screen; the full one round the camera.
    const RenderMesh& mesh =
        origin.z > o._radius ? model->ForPixels(_renderer.PixelRadius(origin, o._radius)) : *model;
    scratch.Grow(mesh._vertices.size());
    // The light in the model's frame, so model-space normals can be used as they are.
    const Vector3 light = LightDirection();
    const Vector3 localLight{light.Dot(o._axes[0]), light.Dot(o._axes[1]), light.Dot(o._axes[2])};
    // A mirrored scale turns the winding over.
    const bool flipped = ((s.x < 0) != (s.y < 0)) != (s.z < 0);
    // One flat colour per triangle, on a 0-255 scale. It is called only for triangles that pass
    // the facing test or need clipping, which spares the lighting of hidden ones.
    auto colourOf = [&](const RenderTriangle& t) {
        const Vector3 base = t._takesSkin ? o._skinColour : t._colour;
        const float k = Lighting(t._normal, localLight) * 255.0f;
        return Vector3{base.x * tint.x * k, base.y * tint.y * k, base.z * tint.z * k};
    };
    // Most models lie wholly between the near and far planes (with a margin for rounding): their
    // vertices are projected as they are moved, and no triangle needs clipping.
    const float reach = o._radius * 1.001f + 0.01f;
    if (origin.z - reach >= view._near && origin.z + reach <= view._far) {
        Renderer::ScreenPoint* points = scratch._points.data();
        float* depths = scratch._depths.data();
        _renderer.ProjectInside(mesh._vertices.data(), mesh._vertices.size(), origin, axes, s, points,
                                depths);
        for (const RenderTriangle& t : mesh._triangles) {
            const uint32_t ia = t._vertices[0], ib = t._vertices[flipped ? 2 : 1],
                           ic = t._vertices[flipped ? 1 : 2];
            // Back faces and triangles between pixel centres are dropped before they are lit.
            float area = 0.0f;
            if (_renderer.FacesAndMayCover(points[ia], points[ib], points[ic], &area)) {
                _renderer.FlatTriangle(list, points[ia], points[ib], points[ic], depths[ia], depths[ib],
                                       depths[ic], area, colourOf(t), alpha);
            }
        }
        return;
    }
    ViewVertex* camera = scratch._view.data();
    Renderer::ScreenVertex* screen = scratch._screen.data();
    for (size_t k = 0; k < mesh._vertices.size(); ++k) {
        const Vector3& v = mesh._vertices[k];
        // Only the position is filled in. These vertices carry no colours, which is why
        // MeshTriangle below is given one for the whole triangle.
        camera[k]._p = origin + axes[0] * (v.x * s.x) + axes[1] * (v.y * s.y) + axes[2] * (v.z * s.z);
    }
    _renderer.ProjectAll(camera, mesh._vertices.size(), screen);
    for (const RenderTriangle& t : mesh._triangles) {
        const uint32_t ia = t._vertices[0], ib = t._vertices[flipped ? 2 : 1],
                       ic = t._vertices[flipped ? 1 : 2];
        const Renderer::ScreenVertex &sa = screen[ia], &sb = screen[ib], &sc = screen[ic];
        // The choice is made per triangle, so in a model that crosses a plane only the triangles
        // with a corner out of the depth range take the costlier path through camera space.
        if (sa._inDepth && sb._inDepth && sc._inDepth) {
            if (_renderer.FacesAndMayCover(sa, sb, sc)) {
                _renderer.FlatTriangle(list, sa, sb, sc, colourOf(t), alpha);
            }
        } else {
            const Vector3 colour = colourOf(t);
            _renderer.MeshTriangle(list, camera[ia], camera[ib], camera[ic], sa, sb, sc, &colour, alpha);
        }
    }
}

// Gathers the particles of all systems into one list before sorting, so that overlapping systems
// blend correctly with each other and not just within themselves.
void ClientWorld::DrawParticles(RenderList& list) {
    struct Item {
        float _depth;
        Vector3 _centre;
        const Particle* _particle;
        const RenderTexture* _texture;
    };
    std::vector<Item> items;
    for (auto& [handle, object] : _objects) {
        if (!object._particles) {
            continue;
        }
        ParticleSystem& s = *object._particles;
        const RenderTexture* texture = s._texture.empty() ? nullptr : TextureNamed(s._texture);
        for (const Particle* p = s._head._next; p != &s._head; p = p->_next) {
            // Only the system's position is added; its rotation does not turn the particles.
            const Vector3 centre = _renderer.ToView(object._position + p->_position);
            items.push_back({centre.z, centre, p, texture});
        }
    }
    // Farthest first, because each blended particle has to go over what lies behind it. The order
    // of particles at equal depth is not fixed.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a._depth > b._depth; });
    for (const Item& item : items) {
        _renderer.Billboard(list, item._centre, item._particle->_size, item._particle->_colour,
                            item._particle->_alpha, item._texture);
    }
}

} // namespace engine
