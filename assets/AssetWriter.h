// The asset generator's framework. Each model family has a source file of its own that
// registers one function with FERROLAN_ASSET_FAMILY; the generator runs every family and writes
// what they make into the game folder's archives. Files whose contents did not change are left
// untouched, so rebuilds stay quick.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ModelFile.h"
#include "engine/core/TextureFile.h"
#include "engine/media/Surface.h"
#include "engine/sdk/Types.h"

class AssetWriter {
public:
    explicit AssetWriter(std::filesystem::path root) : _root(std::move(root)) {}

    // Names are archive names such as "models/flag.ltb"; they are written in lower case, as
    // lookups ignore case anyway.
    void Model(const std::string& name, const engine::ModelFile& model);
    void Texture(const std::string& name, const engine::TextureFile& texture);
    void Sound(const std::string& name, const std::vector<int16_t>& samples);
    void Text(const std::string& name, const std::string& contents);
    // An interface picture as 24-bit run-length PCX, through the engine's own encoder (colours
    // are kept exactly, so colour keys survive). Every picture is also kept, in the order
    // written, for the contact sheet.
    void Image(const std::string& name, const media::Surface& picture);

    struct WrittenImage {
        std::string _name;
        media::Surface _picture;
    };
    const std::vector<WrittenImage>& Images() const { return _images; }

    // The archive folder written into; rendered pictures read the models back from it.
    const std::filesystem::path& Root() const { return _root; }
    int Written() const { return _written; }
    bool Failed() const { return _failed; }

private:
    void Write(const std::string& name, const std::string& bytes);

    std::filesystem::path _root;
    std::vector<WrittenImage> _images;
    int _written = 0;
    bool _failed = false;
};

constexpr int SOUND_RATE = 22050; // mono 16-bit PCM

// Building blocks the families share.
// A box centred on the origin with the given half extents, one colour, twelve triangles.
engine::ModelFile BoxModel(const Vector3& halfExtents, const Vector3& colour);
// Adds a box centred at `centre` to a model (the model's dims are left to the caller).
void AddBox(engine::ModelFile* model, const Vector3& centre, const Vector3& halfExtents,
            const Vector3& colour);
// A small texture of one colour with a darker border, so edges show.
engine::TextureFile PlainTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

using AssetFamily = void (*)(AssetWriter& writer);
// Rendered families draw pictures from what the others wrote, so they run after all of them.
enum class FamilyPhase { Content, Rendered };
struct AssetFamilyRegistration {
    AssetFamilyRegistration(const char* name, AssetFamily family, FamilyPhase phase = FamilyPhase::Content);
};
struct RegisteredFamily {
    const char* _name;
    AssetFamily _family;
    FamilyPhase _phase;
};
// Every family in the order they are to run: content first, rendered pictures after.
std::vector<RegisteredFamily>& AssetFamilies();

#define FERROLAN_ASSET_FAMILY(NAME, FUNCTION) static AssetFamilyRegistration g_family##NAME(#NAME, FUNCTION)
#define FERROLAN_RENDERED_FAMILY(NAME, FUNCTION)                                                             \
    static AssetFamilyRegistration g_family##NAME(#NAME, FUNCTION, FamilyPhase::Rendered)
