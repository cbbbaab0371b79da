/*
 * Places models in a scene and renders them to a picture. ModelPoints gives a model's vertices in
 * world space, FrameShot fits a camera round such points, and Shoot draws the objects through that
 * camera into an oversized surface that Shrink averages down. FrameShot and Shoot should get the
 * same width and height, because the camera's two tangents are derived from them. The stage keeps
 * only the archive's resources; each shot builds its own scene.
 */
#include "assets/PictureStage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/ModelFile.h"
#include "engine/core/ServerMath.h"
#include "engine/core/render/ClientWorld.h"

using media::PackPixel;
using media::Surface;

using engine::ClientWorld;
using engine::MirrorObject;
using engine::ModelFile;
using engine::ParseModelFile;
using engine::ServerMath;
using engine::WorldFile;

namespace {

struct Basis {
    Vector3 _right, _up, _forward;
};

// EulerToRotation takes pitch before yaw, and GetRotationVectors fills up before right. Shoot
// turns the real camera with the same call, so the framing and the rendered view agree.
Basis CameraBasis(float yaw, float pitch) {
    ServerMath math;
    Basis basis;
    math.GetRotationVectors(math.EulerToRotation(pitch, yaw, 0.0f), &basis._up, &basis._right,
                            &basis._forward);
    return basis;
}

// Averages each block of k x k pixels into one.
Surface Shrink(const Surface& big, int k) {
    Surface small(big.Width() / k, big.Height() / k);
    const uint32_t n = uint32_t(k * k);
    for (int y = 0; y < small.Height(); ++y) {
        for (int x = 0; x < small.Width(); ++x) {
            uint32_t r = 0, g = 0, b = 0;
            for (int dy = 0; dy < k; ++dy) {
                const uint32_t* row = big.Row(y * k + dy) + x * k;
                for (int dx = 0; dx < k; ++dx) {
                    r += row[dx] >> 16 & 0xFF;
                    g += row[dx] >> 8 & 0xFF;
                    b += row[dx] & 0xFF;
                }
            }
            // Adding n / 2 rounds to nearest: with k = 2, a channel sum of 10 gives (10 + 2) / 4 =
            // 3. A block of one colour comes back unchanged, which keeps a plain background exact.
            small.SetPixel(
                x, y,
                PackPixel(uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n)));
        }
    }
    return small;
}

} // namespace

StageCamera FrameShot(const std::vector<Vector3>& points, float yaw, float pitch, float distance, int width,
                      int height, float margin, bool bottom) {
    StageCamera camera;
    camera._yaw = yaw;
    camera._pitch = pitch;
    if (points.empty()) {
        return camera;
    }
    const Basis basis = CameraBasis(yaw, pitch);
    Vector3 centre;
    for (const Vector3& p : points) {
        centre += p * (1.0f / float(points.size()));
    }
    camera._position = centre - basis._forward * distance;
    float halfU = 0.0f, halfV = 0.0f;
    // Moving the camera across its view centres the points; a few rounds settle it.
    for (int round = 0; round < 6; ++round) {
        float u0 = 1e30f, u1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
        for (const Vector3& p : points) {
            const Vector3 d = p - camera._position;
            // The floor stops points level with or behind the camera from dividing by zero or
            // flipping sign.
            const float z = std::max(d.Dot(basis._forward), 1e-3f);
            const float u = d.Dot(basis._right) / z, v = d.Dot(basis._up) / z;
            u0 = std::min(u0, u);
            u1 = std::max(u1, u);
            v0 = std::min(v0, v);
            v1 = std::max(v1, v);
        }
        // u and v are slopes, so multiplying by distance gives the move for a point at that depth:
        // slopes from -0.1 to 0.3 at distance 100 move the camera 10 to the right. Points at other
        // depths shift by other amounts, hence the rounds.
        camera._position +=
            basis._right * ((u0 + u1) * 0.5f * distance) + basis._up * ((v0 + v1) * 0.5f * distance);
        halfU = (u1 - u0) * 0.5f;
        halfV = (v1 - v0) * 0.5f;
    }
    // Square pixels: one scale for both axes, the tighter of the two fits.
    const float scale = std::min((float(width) * 0.5f - margin) / std::max(halfU, 1e-6f),
                                 (float(height) * 0.5f - margin) / std::max(halfV, 1e-6f));
    // scale is pixels per unit of slope. For 200 x 100, margin 10, halfU 0.45 and halfV 0.1, the
    // fits are 200 and 400; 200 wins and the tangents are 0.5 and 0.25.
    camera._tanHalfX = float(width) * 0.5f / scale;
    camera._tanHalfY = float(height) * 0.5f / scale;
    if (bottom) {
        // Raising the camera lowers the points in the picture. With the numbers above the spare
        // slope is 0.25 - 0.05 - 0.1 = 0.1, times distance.
        camera._position += basis._up * ((camera._tanHalfY - margin / scale - halfV) * distance);
    }
    return camera;
}

PictureStage::PictureStage(const std::filesystem::path& archive) {
    _resources.AddArchive(archive);
}

std::vector<Vector3> PictureStage::ModelPoints(const StageObject& object) const {
    std::string text, error;
    ModelFile model;
    std::vector<Vector3> points;
    if (!Read(object._model, &text) || !ParseModelFile(text, &model, &error)) {
        return points;
    }
    ServerMath math;
    const Rotation turn = math.EulerToRotation(0.0f, object._yaw, 0.0f);
    for (const Vector3& v : model._vertices) {
        // Scale, then turn, then move, with the same yaw-only rotation Shoot gives the object, so
        // the framed points match the drawn model.
        points.push_back(object._position + ServerMath::Rotate(turn, v * object._scale));
    }
    return points;
}

Surface PictureStage::Shoot(const WorldFile* world, const Vector3& background,
                            const std::vector<StageObject>& objects, const StageCamera& camera, int width,
                            int height, int supersample) const {
    ClientWorld scene;
    scene.SetResources(
        [this](const std::string& name, std::vector<uint8_t>* bytes) {
            std::string text;
            if (!_resources.Read(name, &text)) {
                return false;
            }
            bytes->assign(text.begin(), text.end());
            return true;
        },
        [](const std::string& line) { std::fprintf(stderr, "assets: %s\n", line.c_str()); });
    // Copied because the sky colour is replaced and the caller's world is const.
    WorldFile ground = world ? *world : WorldFile();
    ground._skyColour = background;
    std::string error;
    // A failed load does not stop the shot, and it is reported only if the caller passed a world.
    if (!scene.LoadWorld(ground, &error) && world) {
        std::fprintf(stderr, "assets: the world for a picture has no ground: %s\n", error.c_str());
    }
    std::vector<MirrorObject> mirrored;
    for (const StageObject& object : objects) {
        MirrorObject o;
        o._handle = ObjectHandle(mirrored.size() + 1);
        o._flags = OBJFLAG_VISIBLE;
        o._position = object._position;
        o._rotation = scene.Math().EulerToRotation(0.0f, object._yaw, 0.0f);
        o._scale = {object._scale, object._scale, object._scale};
        o._modelFile = object._model;
        o._skin = object._skin;
        mirrored.push_back(o);
    }
    scene.MirrorObjects(mirrored, 0);
    ObjectCreateRecord record{};
    ResetCreateRecord(&record);
    record._objectType = OBJTYPE_CAMERA;
    const ObjectHandle eye = scene.CreateLocalObject(&record);
    scene.SetPlacement(eye, camera._position, scene.Math().EulerToRotation(camera._pitch, camera._yaw, 0.0f));
    // The tangents are of half angles, so each is doubled: 1.0 gives 90 degrees.
    scene.SetCameraFOV(eye, 2.0f * std::atan(camera._tanHalfX), 2.0f * std::atan(camera._tanHalfY));
    // An exact multiple, so Shrink's integer division leaves no pixels over.
    Surface big(width * supersample, height * supersample);
    scene.RenderCamera(eye, big);
    return Shrink(big, supersample);
}
