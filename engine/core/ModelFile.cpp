/*
 * Reads and writes the line-based text form of a model. ParseModelFile splits the text into words,
 * checks the header line and then takes one entry per line, steering vertices and triangles into
 * the full form or the latest detail through two pointers. The first bad line stops the parse with
 * its line number in the error, and the model may then be partly filled. FormatModelFile writes
 * entries in an order the parser accepts, with vertices ahead of the triangles that use them.
 */
#include "engine/core/ModelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/TextTokens.h"

namespace engine {

namespace {

// Returns false so that a caller can report and leave in one statement; error must not be null.
bool Fail(const TextLine& line, const std::string& what, std::string* error) {
    *error = "line " + std::to_string(line._number) + ": " + what;
    return false;
}

// Reads count words starting at word first. The caller must have checked the line's word count,
// since the words are indexed without a test here. On failure the values before the bad word are
// already written.
bool ReadFloats(const TextLine& line, size_t first, float* values, size_t count, std::string* error) {
    for (size_t i = 0; i < count; ++i) {
        if (!ParseFloatWord(line._words[first + i], &values[i])) {
            return Fail(line, "not a number: '" + line._words[first + i] + "'", error);
        }
    }
    return true;
}

// Half the size of the bounding box on each axis, wherever the box lies: x from -1 to 3 gives 2.
// No vertices give a default Vector3.
Vector3 BoundsHalfExtents(const std::vector<Vector3>& vertices) {
    if (vertices.empty()) {
        return {};
    }
    Vector3 low = vertices[0];
    Vector3 high = vertices[0];
    for (const Vector3& v : vertices) {
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    return (high - low) * 0.5f;
}

bool ReadTriangle(const TextLine& line, const std::vector<Vector3>& vertices,
                  std::vector<ModelTriangle>* triangles, std::string* error) {
    // Seven words are the key, three vertex numbers and three colour parts, which is why the
    // colour is read from word 4.
    if (line._words.size() != 7) {
        return Fail(line, "'triangle' takes three vertex numbers and a colour", error);
    }
    ModelTriangle triangle;
    for (int i = 0; i < 3; ++i) {
        long index = 0;
        // The number is checked against the vertices read so far in the same form, so a vertex
        // line must come before the triangles that use it. With 8 vertices read, 0 to 7 are
        // accepted. The sign is tested before the cast, which would turn -1 into a huge number.
        if (!ParseIntWord(line._words[1 + i], &index) || index < 0 ||
            static_cast<size_t>(index) >= vertices.size()) {
            return Fail(line, "no such vertex: '" + line._words[1 + i] + "'", error);
        }
        triangle._vertices[i] = static_cast<uint32_t>(index);
    }
    float rgb[3];
    if (!ReadFloats(line, 4, rgb, 3, error)) {
        return false;
    }
    triangle._colour = {rgb[0], rgb[1], rgb[2]};
    triangles->push_back(triangle);
    return true;
}

} // namespace

bool ParseModelFile(const std::string& text, ModelFile* model, std::string* error) {
    *model = ModelFile{};
    std::vector<TextLine> lines;
    if (!SplitTextLines(text, &lines, error)) {
        return false;
    }
    if (lines.empty()) {
        // There is no line to point at, so an empty one numbered 1 is made up for the error text.
        return Fail(TextLine{1, {}}, "empty model file", error);
    }
    long version = 0;
    if (lines[0]._words.size() != 2 || lines[0]._words[0] != "ferrolan-model" ||
        !ParseIntWord(lines[0]._words[1], &version) || version != MODEL_FILE_VERSION) {
        return Fail(lines[0], "expected 'ferrolan-model 1'", error);
    }
    model->_version = static_cast<int>(version);
    bool dimsGiven = false;
    // Vertices and triangles go to the full form until the first "detail" line, then to the
    // lower-detail form that line starts.
    std::vector<Vector3>* vertices = &model->_vertices;
    std::vector<ModelTriangle>* triangles = &model->_triangles;
    for (size_t i = 1; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        // Relies on SplitTextLines giving no line without words.
        const std::string& key = line._words[0];
        float values[3];
        if (key == "dims" || key == "vertex") {
            if (line._words.size() != 4) {
                return Fail(line, "'" + key + "' takes three numbers", error);
            }
            if (!ReadFloats(line, 1, values, 3, error)) {
                return false;
            }
            Vector3 v{values[0], values[1], values[2]};
            if (key == "dims") {
                if (v.x < 0 || v.y < 0 || v.z < 0) {
                    return Fail(line, "dims are half extents and cannot be negative", error);
                }
                model->_halfExtents = v;
                // Remembered apart from the value, so that a given "dims 0 0 0" is kept and not
                // replaced by the bounds. When several dims lines appear, the last one holds.
                dimsGiven = true;
            } else if (vertices->size() >= MODEL_MAX_VERTICES) {
                return Fail(line, "more than " + std::to_string(MODEL_MAX_VERTICES) + " vertices", error);
            } else {
                vertices->push_back(v);
            }
        } else if (key == "triangle") {
            if (triangles->size() >= MODEL_MAX_TRIANGLES) {
                return Fail(line, "more than " + std::to_string(MODEL_MAX_TRIANGLES) + " triangles", error);
            }
            if (!ReadTriangle(line, *vertices, triangles, error)) {
                return false;
            }
        } else if (key == "detail") {
            if (line._words.size() != 2) {
                return Fail(line, "'detail' takes the pixels below which it is drawn", error);
            }
            float pixels = 0.0f;
            if (!ReadFloats(line, 1, &pixels, 1, error)) {
                return false;
            }
            // The first detail has nothing before it to stay below, so any finite positive size
            // passes. After a detail of 40, a second one of 40 or 60 is refused and 20 is
            // accepted.
            const float above = model->_details.empty() ? INFINITY : model->_details.back()._belowPixels;
            // Written as a negated "in range" test so that a NaN, which fails every comparison, is
            // refused too.
            if (!(pixels > 0.0f && pixels < above)) {
                return Fail(line, "a detail's pixels must be above 0 and below the previous detail's", error);
            }
            model->_details.push_back({pixels, {}, {}});
            // Both pointers must be set again after each push_back: it may move the details, and
            // the old pointers led into the previous one.
            vertices = &model->_details.back()._vertices;
            triangles = &model->_details.back()._triangles;
        } else {
            return Fail(line, "unknown entry '" + key + "'", error);
        }
    }
    if (!dimsGiven) {
        // Only the full form's vertices count here; those of the details do not widen the box.
        model->_halfExtents = BoundsHalfExtents(model->_vertices);
    }
    return true;
}

// The dims line is written in every case, so a model whose extents came from its bounds has them
// as given values when read back. Nine significant digits bring a finite float back exactly;
// colours are cut to four, so 0.123456 becomes 0.1235.
std::string FormatModelFile(const ModelFile& model) {
    std::string text = "ferrolan-model 1\n";
    char line[160];
    auto add = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        text += line;
    };
    add("dims %.9g %.9g %.9g\n", model._halfExtents.x, model._halfExtents.y, model._halfExtents.z);
    for (const Vector3& v : model._vertices) {
        add("vertex %.9g %.9g %.9g\n", v.x, v.y, v.z);
    }
    for (const ModelTriangle& t : model._triangles) {
        add("triangle %u %u %u %.4g %.4g %.4g\n", t._vertices[0], t._vertices[1], t._vertices[2], t._colour.x,
            t._colour.y, t._colour.z);
    }
    for (const ModelDetail& detail : model._details) {
        // Details go out in stored order, which must be falling in pixels for the parser to take
        // the text again.
        add("detail %.9g\n", detail._belowPixels);
        for (const Vector3& v : detail._vertices) {
            add("vertex %.9g %.9g %.9g\n", v.x, v.y, v.z);
        }
        for (const ModelTriangle& t : detail._triangles) {
            add("triangle %u %u %u %.4g %.4g %.4g\n", t._vertices[0], t._vertices[1], t._vertices[2],
                t._colour.x, t._colour.y, t._colour.z);
        }
    }
    return text;
}

} // namespace engine
