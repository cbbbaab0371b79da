// The client's 3-D side: its local objects (cameras, particle systems), particles, the world it
// draws and picks (the world file's terrain and sky, and the server's visible objects as copied
// each frame), segment tests, the model hook and camera rendering.
//
// Drawing a camera: the camera's rectangle is filled with the sky, then the terrain (Gouraud
// shaded), every model object whose bounding sphere is in view (flat shaded, one light from above;
// the model hook is called for each one drawn with its colour on a 0-255 scale and may change it
// for that draw), then the particles as billboards, farthest first.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ServerMath.h"
#include "engine/core/WorldFile.h"
#include "engine/core/render/ModelCache.h"
#include "engine/core/render/Renderer.h"
#include "engine/core/render/Terrain.h"
#include "engine/core/render/WorldMirror.h"
#include "engine/media/ResourceReader.h"
#include "engine/sdk/ClientRecords.h"
#include "engine/sdk/Records.h"

namespace media {
class Surface;
} // namespace media

namespace engine {

using media::ProblemSink;
using media::ResourceReader;
using media::Surface;

// The far plane when FarZ is not set.
constexpr float DEFAULT_FAR_Z = 10000.0f;

// Local object handles come from their own range, so they never meet a server object's handle.
constexpr ObjectHandle LOCAL_OBJECT_HANDLE_BASE = 0x80000000u;

class ClientWorld {
public:
    ClientWorld();
    ~ClientWorld();
    ClientWorld(const ClientWorld&) = delete;
    ClientWorld& operator=(const ClientWorld&) = delete;

    // 0 for a null record or a type other than OBJTYPE_CAMERA and OBJTYPE_PARTICLES.
    ObjectHandle CreateLocalObject(const ObjectCreateRecord* record);
    LTRESULT RemoveObject(ObjectHandle object);
    void RemoveAll(); // at world end
    bool IsLocal(ObjectHandle object) const { return _objects.count(object) != 0; }
    size_t LocalObjectCount() const { return _objects.size(); }

    LTRESULT GetPlacement(ObjectHandle object, Vector3* position, Rotation* rotation) const;
    LTRESULT SetPlacement(ObjectHandle object, const Vector3& position, const Rotation& rotation);

    LTRESULT SetCameraRect(ObjectHandle camera, uint8_t fullscreen, int32_t left, int32_t top, int32_t right,
                           int32_t bottom);
    LTRESULT SetCameraFOV(ObjectHandle camera, float fovX, float fovY);
    // The camera's fields of view as set; false (outputs left alone) for anything else.
    bool GetCameraFOV(ObjectHandle camera, float* fovX, float* fovY) const;
    // (0, 0, 0) for anything that is not a camera.
    Vector3 CameraPointToWorld(ObjectHandle camera, int32_t x, int32_t y, int32_t screenWidth,
                               int32_t screenHeight) const;

    LTRESULT SetupParticleSystem(ObjectHandle system, const char* texture, float gravity, uint32_t flags,
                                 float radius);
    Particle* AddParticle(ObjectHandle system, const Vector3& position, const Vector3& velocity,
                          const Vector3& colour, float lifetime);
    int32_t GetParticles(ObjectHandle system, Particle** first, Particle** end);
    // Moves every particle by its velocity (and the system's gravity), counts its life down and
    // drops it when it runs out.
    void AdvanceParticles(double seconds);

    // --- The world ---------------------------------------------------------------------------
    // Where models and textures come from, and where problems with them are reported.
    void SetResources(ResourceReader reader, ProblemSink problems);
    // Takes the world file's terrain and sky; false with a message when the terrain cannot be
    // made (the world is then drawn without ground).
    bool LoadWorld(const WorldFile& world, std::string* error);
    // At world end: the terrain and the copied objects go.
    void ClearWorld();
    bool HasWorld() const { return _hasWorld; }
    const Terrain& Ground() const { return _terrain; }
    // The server's visible objects as they are now. The player's body is never hit.
    void MirrorObjects(const std::vector<MirrorObject>& objects, ObjectHandle player);
    size_t MirroredCount() const { return _scene.size(); }
    void SetFarZ(float farZ) { _farZ = farZ > 0.0f ? farZ : DEFAULT_FAR_Z; }

    // The nearest hit of the segment: terrain (INTERSECT_WORLD; polygon id >= 0) or a hittable
    // object's box (INTERSECT_OBJECTS; polygon id -1 and its handle). A miss leaves the result
    // at its defaults.
    bool IntersectSegment(const IntersectQuery* query, IntersectResult* result);
    void SetModelHook(ModelHookFn hook, void* user) {
        _modelHook = hook;
        _modelHookUser = user;
    }
    // Draws the world as the camera sees it into its rectangle of the screen.
    LTRESULT RenderCamera(ObjectHandle camera, Surface& screen);
    // Whether RenderCamera of this camera paints every pixel of a screen of this size.
    bool CoversScreen(ObjectHandle camera, int32_t width, int32_t height) const;
    const Renderer& LastFrame() const { return _renderer; }
    // How many threads draw a frame: 0 (the default) one per core. The picture is the same for
    // every count.
    void SetRenderThreads(int32_t threads) { _renderThreads = threads; }
    int32_t RenderThreads() const { return _pool.Threads(); }

    ServerMath& Math() { return _math; }

private:
    struct SceneObject {
        MirrorObject _state;
        const RenderModel* _model = nullptr;
        Vector3 _skinColour{1.0f, 1.0f, 1.0f};
        Vector3 _axes[3]; // the object's right, up and forward in the world
        Vector3 _half;    // half extents of its box, scaled
        Vector3 _boxMin, _boxMax;
        float _radius = 0.0f;
        bool _hittable = false;
    };
    struct TerrainBlock {
        Vector3 _centre;
        float _radius = 0.0f;
        int _i0 = 0, _j0 = 0, _i1 = 0, _j1 = 0; // cells [i0, i1) x [j0, j1)
    };

    struct ParticleSystem {
        std::string _texture;
        float _gravity = 0.0f;
        uint32_t _flags = 0;
        float _radius = 0.0f;
        Particle _head; // sentinel: first = _head._next, end = &_head
        size_t _count = 0;
    };
    struct LocalObject {
        uint16_t _type = 0;
        uint32_t _flags = 0;
        uint32_t _flags2 = 0;
        Vector3 _position;
        Rotation _rotation;
        // Cameras.
        bool _fullscreen = true;
        int32_t _left = 0, _top = 0, _right = 0, _bottom = 0;
        float _fovX = 0.7853982f, _fovY = 0.7853982f;
        // Particle systems.
        std::unique_ptr<ParticleSystem> _particles;
    };

    LocalObject* Find(ObjectHandle object, uint16_t type);
    const LocalObject* Find(ObjectHandle object, uint16_t type) const;
    static void FreeParticles(ParticleSystem& system);
    void PrepareTerrain();
    void PrepareBoardEdges();
    bool ReadGroundTexture(TextureFile* texture) const;
    bool HitObject(const SceneObject& object, const Vector3& from, const Vector3& delta, float* t,
                   Vector3* normal) const;
    // The vertices of what one set-up job is drawing, in camera space and on the screen (with their
    // pixel cells). They only grow, so a frame of many models fills no fresh memory.
    struct Scratch {
        std::vector<ViewVertex> _view;
        std::vector<Renderer::ScreenVertex> _screen;
        std::vector<Renderer::ScreenPoint> _points; // a model wholly in depth: its vertices
        std::vector<float> _depths;                 // and their 1 / z
        void Grow(size_t count);
    };
    // An object that passed the view tests, with the tint the model hook left.
    struct ObjectDraw {
        const SceneObject* _object;
        Vector3 _tint; // 0-1
    };
    // The points of the terrain block a set-up job is drawing: in camera space, on the screen, and
    // the first pixel centre at or after each (column, row), for quick tests of empty cells.
    struct TerrainScratch {
        std::vector<ViewVertex> _view;
        std::vector<Renderer::ScreenVertex> _screen;
        std::vector<int32_t> _column, _row;
    };
    // The terrain's part `part` of `parts`: every parts-th block in view from block `part` on, and
    // the boards' edges with the last part.
    void DrawTerrain(int32_t part, int32_t parts, RenderList& list, TerrainScratch& scratch) const;
    void DrawTerrainBlock(const TerrainBlock& block, RenderList& list, TerrainScratch& scratch) const;
    bool ObjectInView(const SceneObject& object) const;
    Vector3 ObjectTint(const SceneObject& object);
    void DrawObject(const ObjectDraw& draw, RenderList& list, Scratch& scratch) const;
    void DrawParticles(RenderList& list);
    // The cache's answers by the names as given, so a frame's copy costs no name folding.
    const RenderModel* ModelNamed(const std::string& name);
    const RenderTexture* TextureNamed(const std::string& name);

    std::map<ObjectHandle, LocalObject> _objects;
    ObjectHandle _lastHandle = LOCAL_OBJECT_HANDLE_BASE;
    ServerMath _math;
    ModelHookFn _modelHook = nullptr;
    void* _modelHookUser = nullptr;

    ModelCache _cache;
    std::unordered_map<std::string, const RenderModel*> _modelByName; // names as given
    std::unordered_map<std::string, const RenderTexture*> _textureByName;
    bool _hasWorld = false;
    Terrain _terrain;
    Vector3 _sky{0.5f, 0.7f, 0.9f};
    std::vector<uint32_t> _terrainColours; // lit, 0x00RRGGBB per grid point
    // The wooden edges round the boards, in the world, lit (colour 0-255).
    struct EdgeTriangle {
        Vector3 _corners[3];
        Vector3 _colour;
    };
    std::vector<EdgeTriangle> _boardEdges;
    ResourceReader _reader; // for the ground's texture, which may be missing without a word
    std::vector<TerrainBlock> _blocks;
    std::vector<SceneObject> _scene;
    bool _anyHittable = false;
    Vector3 _hittableMin, _hittableMax; // the box round every hittable object
    ObjectHandle _player = 0;
    float _farZ = DEFAULT_FAR_Z;
    Renderer _renderer;
    WorkerPool _pool;
    int32_t _renderThreads = 0;
    std::vector<Scratch> _scratch;               // one per object job
    std::vector<TerrainScratch> _terrainScratch; // one per terrain job
    std::vector<ObjectDraw> _objectDraws;
};

} // namespace engine
