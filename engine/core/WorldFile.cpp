/*
 * Turns the text of a world file into sky colour, terrain and object records. The text is first
 * split into lines of words, then a reader walks them with one shared position: the top level
 * picks an entry by its first word, and terrain and object blocks consume the following lines up
 * to their own end. The first error stops the reading with a message. Terrain generator settings
 * are checked while parsing, by a function that can also be called on its own.
 */
#include "engine/core/WorldFile.h"

#include <cmath>

#include "engine/core/TextTokens.h"

namespace engine {

namespace {

// Reads one file and is used once. It owns the lines, while the world and the error text belong to
// the caller and must outlive it. The lines are not changed after construction, so references into
// them stay valid while nested blocks advance the position.
class WorldReader {
public:
    WorldReader(std::vector<TextLine> lines, WorldFile* world, std::string* error)
        : _lines(std::move(lines)), _world(world), _error(error) {}

    bool Read();

private:
    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const TextLine& line, const std::string& what) {
        *_error = "line " + std::to_string(line._number) + ": " + what;
        return false;
    }
    bool ReadFloats(const TextLine& line, size_t first, size_t count, float* values);
    bool ReadTerrain();
    bool ReadHeights(const TextLine& heightsLine);
    bool ReadObject(const TextLine& head);

    std::vector<TextLine> _lines;
    // Index of the next unread line, shared by all the read methods. Each takes its line and
    // advances before looking at it, so a nested block hands back the position just after its end.
    size_t _next = 0;
    // Index into the lines, not a line number in the file. It lets an error found at the terrain's
    // end point back to the generator entry.
    size_t _generatorLine = 0;
    WorldFile* _world;
    std::string* _error;
};

// Joins with single blanks, whatever spacing the file had between words; blanks inside quoted text
// survive. The words 1, 2 and 3 from index 1 on give "2 3".
std::string JoinWords(const std::vector<std::string>& words, size_t first) {
    std::string joined;
    for (size_t i = first; i < words.size(); ++i) {
        if (i > first) {
            joined += ' ';
        }
        joined += words[i];
    }
    return joined;
}

// The line must hold exactly first + count words, so extra numbers are refused as well as missing
// ones. On a bad number the values before it have already been stored.
bool WorldReader::ReadFloats(const TextLine& line, size_t first, size_t count, float* values) {
    if (line._words.size() != first + count) {
        return Fail(line, "'" + line._words[0] + "' takes " + std::to_string(count) + " numbers");
    }
    for (size_t i = 0; i < count; ++i) {
        if (!ParseFloatWord(line._words[first + i], &values[i])) {
            return Fail(line, "not a number: '" + line._words[first + i] + "'");
        }
    }
    return true;
}

bool WorldReader::Read() {
    if (_lines.empty()) {
        // There is no line to blame, so one with number 1 is made up for the message.
        return Fail(TextLine{1, {}}, "empty world file");
    }
    const TextLine& head = _lines[_next++];
    long version = 0;
    if (head._words.size() != 2 || head._words[0] != "ferrolan-world" ||
        !ParseIntWord(head._words[1], &version)) {
        return Fail(head, "expected 'ferrolan-world 1'");
    }
    if (version != WORLD_FILE_VERSION) {
        return Fail(head, "unsupported world version " + head._words[1]);
    }
    _world->_version = static_cast<int>(version);
    while (_next < _lines.size()) {
        const TextLine& line = _lines[_next++];
        // The splitter drops lines without words, so the first word exists here and in the blocks
        // below.
        const std::string& key = line._words[0];
        if (key == "sky") {
            float rgb[3];
            if (!ReadFloats(line, 1, 3, rgb)) {
                return false;
            }
            _world->_skyColour = {rgb[0], rgb[1], rgb[2]};
        } else if (key == "terrain") {
            if (line._words.size() != 1) {
                return Fail(line, "'terrain' takes nothing on its line");
            }
            if (!ReadTerrain()) {
                return false;
            }
        } else if (key == "object") {
            if (!ReadObject(line)) {
                return false;
            }
        } else {
            return Fail(line, "unknown entry '" + key + "'");
        }
    }
    return true;
}

// Reads entries up to 'end', in free order except that the size must precede the heights. What
// depends on several entries is checked only at the end, when all of them are known.
bool WorldReader::ReadTerrain() {
    HeightField& terrain = _world->_terrain;
    bool heightsGiven = false;
    while (_next < _lines.size()) {
        const TextLine& line = _lines[_next++];
        const std::string& key = line._words[0];
        float values[2];
        if (key == "end") {
            if (terrain._sizeX < 2 || terrain._sizeZ < 2) {
                return Fail(line, "terrain needs 'size' of at least 2 by 2");
            }
            if (terrain._spacing <= 0.0f) {
                return Fail(line, "terrain needs a positive 'spacing'");
            }
            // With neither heights nor a generator the terrain becomes flat: every height is 0.
            if (!heightsGiven && terrain._generator.empty()) {
                terrain._heights.assign(static_cast<size_t>(terrain._sizeX) * terrain._sizeZ, 0.0f);
            }
            // The generator is checked here so that a world it cannot make is refused before it starts.
            HillsParameters hills;
            std::string why;
            // The result is thrown away; only success and the reason for a failure matter here.
            if (!terrain._generator.empty() && !ReadHillsParameters(terrain, &hills, &why)) {
                return Fail(_lines[_generatorLine], why);
            }
            return true;
        } else if (key == "size") {
            if (!ReadFloats(line, 1, 2, values)) {
                return false;
            }
            // Range first: casting a float beyond int's range is undefined.
            if (values[0] < 2 || values[1] < 2 || values[0] > WORLD_MAX_SIZE || values[1] > WORLD_MAX_SIZE ||
                values[0] != static_cast<int>(values[0]) || values[1] != static_cast<int>(values[1])) {
                return Fail(line, "size must be whole numbers from 2 to " + std::to_string(WORLD_MAX_SIZE));
            }
            // The heights were counted against the old size, so a later size would no longer match
            // them.
            if (heightsGiven) {
                return Fail(line, "'size' must come before 'heights'");
            }
            terrain._sizeX = static_cast<int>(values[0]);
            terrain._sizeZ = static_cast<int>(values[1]);
        } else if (key == "spacing") {
            if (!ReadFloats(line, 1, 1, &terrain._spacing)) {
                return false;
            }
        } else if (key == "base") {
            if (!ReadFloats(line, 1, 1, &terrain._baseHeight)) {
                return false;
            }
        } else if (key == "generator") {
            if (line._words.size() < 2) {
                return Fail(line, "'generator' needs a name");
            }
            terrain._generator = line._words[1];
            _generatorLine = _next - 1;
            // Pairs start after the entry word and the generator's name. The bound skips a name
            // left without a value, which the check below then reports.
            for (size_t i = 2; i + 1 < line._words.size(); i += 2) {
                terrain._generatorParameters.push_back({line._words[i], line._words[i + 1]});
            }
            // Entry word, name and whole pairs make an even count: 'generator hills seed 7' has
            // four words.
            if (line._words.size() % 2 != 0) {
                return Fail(line, "generator parameters come in name value pairs");
            }
        } else if (key == "board") {
            float board[5];
            if (!ReadFloats(line, 1, 5, board)) {
                return false;
            }
            if (board[2] <= 0.0f || board[3] <= 0.0f) {
                return Fail(line, "a board needs a positive width and depth");
            }
            terrain._boards.push_back({board[0], board[1], board[2], board[3], board[4]});
        } else if (key == "heights") {
            if (!ReadHeights(line)) {
                return false;
            }
            heightsGiven = true;
        } else {
            return Fail(line, "unknown terrain entry '" + key + "'");
        }
    }
    return Fail(_lines.back(), "terrain without 'end'");
}

// The heights follow on the next lines, sizeX * sizeZ numbers in all.
bool WorldReader::ReadHeights(const TextLine& heightsLine) {
    HeightField& terrain = _world->_terrain;
    // An accepted size is at least 2, so 0 means that none has been read yet.
    if (terrain._sizeX == 0) {
        return Fail(heightsLine, "'size' must come before 'heights'");
    }
    if (heightsLine._words.size() != 1) {
        return Fail(heightsLine, "'heights' takes its numbers on the following lines");
    }
    size_t wanted = static_cast<size_t>(terrain._sizeX) * terrain._sizeZ;
    terrain._heights.clear();
    terrain._heights.reserve(wanted);
    // Numbers may be spread over the lines in any way: a size of 3 by 2 takes six, on one line or
    // on several. Reading stops after the line that completes the count, and the next line is
    // again a terrain entry.
    while (terrain._heights.size() < wanted) {
        if (_next >= _lines.size()) {
            return Fail(heightsLine, "fewer heights than size gives");
        }
        const TextLine& line = _lines[_next++];
        for (const std::string& word : line._words) {
            float value = 0.0f;
            if (!ParseFloatWord(word, &value)) {
                return Fail(line, "not a height: '" + word + "'");
            }
            // Tested before storing, so surplus numbers on the completing line are an error.
            if (terrain._heights.size() == wanted) {
                return Fail(line, "more heights than size gives");
            }
            terrain._heights.push_back(value);
        }
    }
    return true;
}

// The object joins the world only at its 'end', so a failed block adds nothing.
bool WorldReader::ReadObject(const TextLine& head) {
    if (head._words.size() != 2) {
        return Fail(head, "'object' takes one class name");
    }
    WorldObjectSpec object;
    object._className = head._words[1];
    object._line = head._number;
    while (_next < _lines.size()) {
        const TextLine& line = _lines[_next++];
        // Only a lone 'end' closes the block; with a value after it, it is a property of that
        // name.
        if (line._words[0] == "end" && line._words.size() == 1) {
            _world->_objects.push_back(std::move(object));
            return true;
        }
        if (line._words.size() < 2) {
            return Fail(line, "property '" + line._words[0] + "' has no value");
        }
        // Lookup by name returns the first match, so a second value would never be seen.
        if (object.Find(line._words[0])) {
            return Fail(line, "property '" + line._words[0] + "' given twice");
        }
        object._properties.push_back({line._words[0], JoinWords(line._words, 1)});
    }
    return Fail(head, "object without 'end'");
}

} // namespace

// The match is exact, including case. The pointer leads into this object's property list and is
// valid only until that list changes or the object goes away.
const WorldProperty* WorldObjectSpec::Find(const std::string& name) const {
    for (const WorldProperty& property : _properties) {
        if (property._name == name) {
            return &property;
        }
    }
    return nullptr;
}

// Clears the world first, so nothing from an earlier load remains. After a failure it may hold the
// entries read before the error and should not be used.
bool ParseWorldFile(const std::string& text, WorldFile* world, std::string* error) {
    *world = WorldFile{};
    std::vector<TextLine> lines;
    if (!SplitTextLines(text, &lines, error)) {
        return false;
    }
    WorldReader reader(std::move(lines), world, error);
    return reader.Read();
}

// Settings not named keep the values the caller passed in, and a repeated one takes its last
// value. Each range test is part of the name match, so a known name with a bad value, such as
// roughness 1.5, falls through to the final error.
bool ReadHillsParameters(const HeightField& field, HillsParameters* hills, std::string* error) {
    if (field._generator != "hills") {
        *error = "unknown terrain generator '" + field._generator + "'";
        return false;
    }
    for (const WorldProperty& parameter : field._generatorParameters) {
        float value = 0.0f;
        if (!ParseFloatWord(parameter._value, &value)) {
            *error = "generator parameter '" + parameter._name + "' is not a number";
            return false;
        }
        // A seed far outside 32 bits would not even convert.
        if (parameter._name == "seed" && std::fabs(value) < 4294967296.0f) {
            // Going through a signed 64-bit integer makes negative seeds well defined: they wrap
            // modulo 2^32, so -1 becomes 4294967295. A fraction is cut off.
            hills->_seed = uint32_t(int64_t(value));
        } else if (parameter._name == "height") {
            hills->_height = value;
        } else if (parameter._name == "scale" && value > 0.0f) {
            hills->_scale = value;
        } else if (parameter._name == "roughness" && value >= 0.0f && value <= 1.0f) {
            hills->_roughness = value;
        } else if (parameter._name == "blend" && value >= 0.0f) {
            hills->_blend = value;
        } else {
            *error = "unknown or out-of-range generator parameter '" + parameter._name + "'";
            return false;
        }
    }
    return true;
}

} // namespace engine
