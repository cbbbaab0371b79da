#include "object/shell/LayoutFile.h"

#include <sys/stat.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>

#include "common/Messages.h"
#include "common/Notices.h"
#include "common/RegularFile.h"
#include "engine/sdk/ServerInterface.h"
#include "object/base/ClientMessages.h"
#include "object/shell/ServerShell.h"
#include "object/track/TrackPiece.h"
#include "object/trains/TrainCar.h"
#include "object/trains/TrainManager.h"

namespace {

// Little-endian writing and reading of the file's 4-byte numbers.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>* bytes) : _bytes(bytes) {}

    void U32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            _bytes->push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void Vector(const Vector3& value) {
        F32(value.x);
        F32(value.y);
        F32(value.z);
    }
    void Bytes(const void* data, size_t size) {
        const auto* begin = static_cast<const uint8_t*>(data);
        _bytes->insert(_bytes->end(), begin, begin + size);
    }

private:
    std::vector<uint8_t>* _bytes;
};

// Reads from a buffer whose size the caller has already checked.
class ByteReader {
public:
    explicit ByteReader(const uint8_t* bytes) : _cursor(bytes) {}

    uint32_t U32() {
        uint32_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, _cursor, sizeof value); // one load: a layout holds thousands of records
            _cursor += sizeof value;
        } else {
            for (int shift = 0; shift < 32; shift += 8) {
                value |= static_cast<uint32_t>(*_cursor++) << shift;
            }
        }
        return value;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    Vector3 Vector() {
        float x = F32();
        float y = F32();
        return Vector3(x, y, F32());
    }
    void Bytes(void* data, size_t size) {
        std::memcpy(data, _cursor, size);
        _cursor += size;
    }
    void Skip(size_t size) { _cursor += size; }

private:
    const uint8_t* _cursor;
};

void WriteHeader(ByteWriter& out, const SaveFileHeader& header) {
    out.Bytes(header._magic, SAVE_MAGIC_SIZE);
    out.I32(header._landscapeIndex);
    out.I32(header._mode);
    out.F32(header._cash);
    out.Bytes(header._description, SAVE_DESCRIPTION_SIZE);
}

SaveFileHeader ReadHeader(ByteReader& in) {
    SaveFileHeader header{};
    in.Bytes(header._magic, SAVE_MAGIC_SIZE);
    header._landscapeIndex = in.I32();
    header._mode = in.I32();
    header._cash = in.F32();
    in.Bytes(header._description, SAVE_DESCRIPTION_SIZE);
    header._description[SAVE_DESCRIPTION_SIZE - 1] = '\0';
    return header;
}

void WriteTrack(ByteWriter& out, const TrackRecord& record) {
    out.U32(record._index);
    out.Vector(record._position);
    out.F32(record._yaw);
    out.U32(record._type);
    for (const TrackEndRecord& end : record._ends) {
        out.I32(end._link);
        out.Vector(end._direction);
        out.Vector(end._position);
    }
}

TrackRecord ReadTrack(ByteReader& in) {
    TrackRecord record;
    record._index = in.U32();
    record._position = in.Vector();
    record._yaw = in.F32();
    record._type = in.U32();
    for (TrackEndRecord& end : record._ends) {
        end._link = in.I32();
        end._direction = in.Vector();
        end._position = in.Vector();
    }
    return record;
}

void WriteAccessory(ByteWriter& out, const AccessoryRecord& record) {
    out.U32(record._index);
    out.Vector(record._position);
    out.Vector(Vector3()); // reserved
    out.F32(record._yaw);
    out.U32(record._type);
}

AccessoryRecord ReadAccessory(ByteReader& in) {
    AccessoryRecord record;
    record._index = in.U32();
    record._position = in.Vector();
    in.Skip(3 * sizeof(float));
    record._yaw = in.F32();
    record._type = in.U32();
    return record;
}

bool HasSuffix(const std::string& text, const char* suffix) {
    size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// The size a file must at least have for the counts in its first 288 bytes; 64-bit sums, so no
// count can wrap the test.
uint64_t NeededSize(const uint8_t* prefix) {
    ByteReader counts(prefix + LAYOUT_HEADER_SIZE);
    uint64_t tracks = counts.U32();
    uint64_t accessories = counts.U32();
    return LAYOUT_PREFIX_SIZE + TRACK_RECORD_SIZE * tracks + ACCESSORY_RECORD_SIZE * accessories;
}

// Writes a new file; false when it could not be created or any write or the close failed, in
// which case a file that was created is removed again.
bool WriteNewFile(const char* path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        std::remove(path);
    }
    return written;
}

} // namespace

bool IsLayoutPath(const char* path) {
    if (!path) {
        return false;
    }
    std::string text(path);
    size_t folder = std::strlen(LAYOUT_FOLDER);
    if (text.size() > LAYOUT_PATH_MAX || text.compare(0, folder, LAYOUT_FOLDER) != 0) {
        return false;
    }
    std::string name = text.substr(folder);
    if (name.size() <= std::strlen(LAYOUT_EXTENSION) || !HasSuffix(name, LAYOUT_EXTENSION)) {
        return false;
    }
    if (name.find("..") != std::string::npos) {
        return false;
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') {
            return false;
        }
    }
    return true;
}

void SetLayoutHeader(SaveFileHeader* header, const char* description, int32_t landscape, int32_t mode,
                     float cash) {
    *header = SaveFileHeader{};
    std::memcpy(header->_magic, SAVE_MAGIC, SAVE_MAGIC_SIZE);
    header->_landscapeIndex = landscape;
    header->_mode = mode;
    header->_cash = cash;
    if (description) {
        std::strncpy(header->_description, description, SAVE_DESCRIPTION_SIZE - 1);
    }
}

std::vector<uint8_t> EncodeLayoutFile(const LayoutFileData& data) {
    std::vector<uint8_t> bytes;
    bytes.reserve(LAYOUT_PREFIX_SIZE + TRACK_RECORD_SIZE * data._tracks.size() +
                  ACCESSORY_RECORD_SIZE * data._accessories.size());
    ByteWriter out(&bytes);
    WriteHeader(out, data._header);
    out.U32(static_cast<uint32_t>(data._tracks.size()));
    out.U32(static_cast<uint32_t>(data._accessories.size()));
    for (const TrackRecord& record : data._tracks) {
        WriteTrack(out, record);
    }
    for (const AccessoryRecord& record : data._accessories) {
        WriteAccessory(out, record);
    }
    return bytes;
}

bool DecodeLayoutFile(const uint8_t* bytes, size_t size, LayoutFileData* data) {
    if (size < LAYOUT_PREFIX_SIZE || std::memcmp(bytes, SAVE_MAGIC, SAVE_MAGIC_SIZE) != 0) {
        return false;
    }
    if (NeededSize(bytes) > size) {
        return false;
    }
    ByteReader in(bytes);
    SaveFileHeader header = ReadHeader(in);
    uint32_t tracks = in.U32();
    uint32_t accessories = in.U32();
    LayoutFileData decoded;
    decoded._header = header;
    decoded._tracks.reserve(tracks);
    for (uint32_t i = 0; i < tracks; ++i) {
        decoded._tracks.push_back(ReadTrack(in));
    }
    decoded._accessories.reserve(accessories);
    for (uint32_t i = 0; i < accessories; ++i) {
        decoded._accessories.push_back(ReadAccessory(in));
    }
    *data = std::move(decoded);
    return true;
}

bool WriteLayoutFile(const char* path, const LayoutFileData& data) {
    std::string temporary = std::string(path) + ".tmp";
    if (!WriteNewFile(temporary.c_str(), EncodeLayoutFile(data))) {
        return false;
    }
    if (std::rename(temporary.c_str(), path) == 0) {
        return true;
    }
    std::remove(temporary.c_str());
    return false;
}

bool ReadLayoutFile(const char* path, LayoutFileData* data) {
    std::FILE* file = OpenRegularFile(path, "rb");
    if (!file) {
        return false;
    }
    uint8_t prefix[LAYOUT_PREFIX_SIZE];
    struct stat status {};
    bool ok = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) &&
              std::fread(prefix, 1, sizeof prefix, file) == sizeof prefix &&
              std::memcmp(prefix, SAVE_MAGIC, SAVE_MAGIC_SIZE) == 0;
    // Read no more than the counts ask for, and only when the file holds that much.
    const uint64_t needed = ok ? NeededSize(prefix) : 0;
    ok = ok && needed <= static_cast<uint64_t>(status.st_size);
    std::unique_ptr<uint8_t[]> bytes;
    if (ok) {
        bytes = std::make_unique_for_overwrite<uint8_t[]>(needed); // every byte is read into
        std::memcpy(bytes.get(), prefix, sizeof prefix);
        const size_t rest = needed - LAYOUT_PREFIX_SIZE;
        ok = std::fread(bytes.get() + LAYOUT_PREFIX_SIZE, 1, rest, file) == rest;
    }
    std::fclose(file);
    return ok && DecodeLayoutFile(bytes.get(), needed, data);
}

// ---- The shell's save and load ----

namespace {

// Each piece's place in the list, by which the records name their links.
std::unordered_map<const TrackPiece*, int32_t> NumberPieces(TrackPieceList& pieces) {
    std::unordered_map<const TrackPiece*, int32_t> numbers;
    int32_t number = 0;
    for (TrackPiece* piece = pieces.First(); piece; piece = pieces.Next()) {
        numbers.emplace(piece, number++);
    }
    return numbers;
}

TrackRecord RecordOf(const TrackPiece& piece, int32_t number,
                     const std::unordered_map<const TrackPiece*, int32_t>& numbers) {
    TrackRecord record;
    record._index = static_cast<uint32_t>(number);
    record._position = piece._position;
    record._yaw = piece._yaw;
    record._type = static_cast<uint32_t>(piece._type);
    for (int i = 0; i < 2; ++i) {
        const TrackEnd& end = piece._ends[i];
        auto linked = numbers.find(end._linked);
        record._ends[i]._link = end._linked && linked != numbers.end() ? linked->second : TRACK_END_FREE;
        record._ends[i]._direction = end._direction;
        record._ends[i]._position = end._position;
    }
    return record;
}

// Builds the piece of one record as the layout's own pieces are built; null for a type outside
// 1000-1007 or a piece the engine would not give a model.
TrackPiece* BuildPiece(const TrackRecord& record) {
    TrackPiece* piece = MakeTrackPiece(static_cast<int32_t>(record._type), record._position);
    if (!piece) {
        return nullptr;
    }
    piece->_refund = TRACK_REFUND;
    piece->_position.y -= piece->_halfExtents.y; // Create raises it back to the stored height
    if (!piece->Create()) {
        delete piece;
        return nullptr;
    }
    if (record._yaw != 0.0f) {
        piece->SetRotation(record._yaw);
    }
    return piece;
}

bool HasLink(const TrackRecord& record) {
    return record._ends[0]._link != TRACK_END_FREE || record._ends[1]._link != TRACK_END_FREE;
}

// Whether every record's index is its own place, as a save writes them: a link is then the place
// of the record it names.
bool NumberedInOrder(const std::vector<TrackRecord>& records) {
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i]._index != i) {
            return false;
        }
    }
    return true;
}

// Gives a built piece with a link its stored ends, all free for now.
void RestoreEnds(const TrackRecord& record, TrackPiece& piece) {
    for (int e = 0; e < 2; ++e) {
        piece._ends[e]._direction = record._ends[e]._direction;
        piece._ends[e]._position = record._ends[e]._position;
        piece._ends[e]._linked = nullptr;
    }
}

// For a file numbered in order, as soon as piece i is built (null when it was not), while it is
// at hand: its stored ends, its links to itself and to pieces built before it, and the links of
// those pieces that name it back. LinkUnanswered sets the links the later piece does not answer.
void LinkBuiltPiece(const std::vector<TrackRecord>& records, const std::vector<TrackPiece*>& built,
                    size_t i) {
    TrackPiece* piece = built[i];
    if (!piece || !HasLink(records[i])) {
        return;
    }
    RestoreEnds(records[i], *piece);
    for (int e = 0; e < 2; ++e) {
        const int32_t link = records[i]._ends[e]._link;
        if (link == TRACK_END_FREE || static_cast<uint32_t>(link) > i) {
            continue;
        }
        piece->_ends[e]._linked = built[link];
        TrackPiece* earlier = built[link];
        for (int f = 0; earlier && earlier != piece && f < 2; ++f) {
            if (records[link]._ends[f]._link == static_cast<int32_t>(i)) {
                earlier->_ends[f]._linked = piece;
            }
        }
    }
}

// The links to a later piece whose record does not link back, once every piece is built.
void LinkUnanswered(const std::vector<TrackRecord>& records, const std::vector<TrackPiece*>& built) {
    for (size_t i = 0; i < records.size(); ++i) {
        if (!built[i] || !HasLink(records[i])) {
            continue;
        }
        for (int e = 0; e < 2; ++e) {
            const uint32_t later = static_cast<uint32_t>(records[i]._ends[e]._link);
            if (records[i]._ends[e]._link == TRACK_END_FREE || later <= i || later >= records.size() ||
                !built[later]) {
                continue;
            }
            const TrackEndRecord* back = records[later]._ends;
            if (back[0]._link != static_cast<int32_t>(i) && back[1]._link != static_cast<int32_t>(i)) {
                built[i]->_ends[e]._linked = built[later];
            }
        }
    }
}

// Restores the stored ends of every built piece that has a link, for a file numbered otherwise: a
// link names the first record with that index. Each record sets only its own ends; the file
// stores every link from both sides.
void LinkPieces(const std::vector<TrackRecord>& records, const std::vector<TrackPiece*>& built) {
    std::unordered_map<uint32_t, TrackPiece*> byIndex; // the first record of each index
    for (size_t i = 0; i < records.size(); ++i) {
        byIndex.emplace(records[i]._index, built[i]);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (!built[i] || !HasLink(records[i])) {
            continue;
        }
        RestoreEnds(records[i], *built[i]);
        for (int e = 0; e < 2; ++e) {
            const int32_t link = records[i]._ends[e]._link;
            if (link == TRACK_END_FREE) {
                continue;
            }
            auto linked = byIndex.find(static_cast<uint32_t>(link));
            if (linked != byIndex.end()) {
                built[i]->_ends[e]._linked = linked->second;
            }
        }
    }
}

void SendSetCash(float cash) {
    SendToAllClients(MSG_SET_CASH, [cash](EngineMessage* message) { message->WriteFloat(cash); });
}

} // namespace

namespace {

// Runs a step that builds containers; false when memory ran out, so that no exception leaves the
// module.
template <class F> bool WithoutThrowing(F&& step) {
    try {
        step();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

void ServerShell::SaveLayout(const char* path, const char* description, int32_t landscape, int32_t mode,
                             float cash) {
    bool saved = false;
    WithoutThrowing(
        [&] { saved = IsLayoutPath(path) && WriteLayout(path, description, landscape, mode, cash); });
    if (saved) {
        SendClientNotice(NOTICE_LAYOUT_SAVED);
    }
}

bool ServerShell::WriteLayout(const char* path, const char* description, int32_t landscape, int32_t mode,
                              float cash) {
    LayoutFileData data;
    SetLayoutHeader(&data._header, description, landscape, mode, cash);
    TrackPieceList& pieces = _trackLayout._pieces;
    std::unordered_map<const TrackPiece*, int32_t> numbers = NumberPieces(pieces);
    int32_t number = 0;
    for (TrackPiece* piece = pieces.First(); piece; piece = pieces.Next()) {
        data._tracks.push_back(RecordOf(*piece, number++, numbers));
    }
    for (size_t i = 0; i < _accessoryLayout._accessories.size(); ++i) {
        const Accessory& accessory = *_accessoryLayout._accessories[i];
        AccessoryRecord record;
        record._index = static_cast<uint32_t>(i);
        g_serverInterface->GetObjectPos(accessory._object, &record._position);
        record._yaw = accessory._yaw;
        record._type = static_cast<uint32_t>(accessory._type);
        data._accessories.push_back(record);
    }
    return WriteLayoutFile(path, data);
}

void ServerShell::LoadLayout(const char* path) {
    // The file is read and checked whole before anything of the current layout goes.
    LayoutFileData data;
    std::vector<TrackPiece*> built;
    bool read = false;
    WithoutThrowing([&] {
        read = IsLayoutPath(path) && ReadLayoutFile(path, &data);
        built.assign(data._tracks.size(), nullptr);
    });
    if (!read || built.size() != data._tracks.size()) {
        return;
    }
    ClearLayout();
    // A saved file is linked piece by piece as it is built; one numbered otherwise afterwards.
    const bool inOrder = NumberedInOrder(data._tracks);
    for (size_t i = 0; i < data._tracks.size(); ++i) {
        built[i] = BuildPiece(data._tracks[i]);
        if (built[i] && !_trackLayout._pieces.Append(built[i])) {
            g_serverInterface->RemoveObject(built[i]->_object);
            delete built[i];
            built[i] = nullptr;
        }
        if (inOrder) {
            LinkBuiltPiece(data._tracks, built, i);
        }
    }
    if (inOrder) {
        LinkUnanswered(data._tracks, built);
    } else {
        // Without memory for the index the pieces stay as built, unlinked.
        WithoutThrowing([&] { LinkPieces(data._tracks, built); });
    }
    for (const AccessoryRecord& record : data._accessories) {
        _accessoryLayout.AddStored(static_cast<int32_t>(record._type), record._position, record._yaw);
    }
    SendSetCash(data._header._cash);
}

void ServerShell::ClearLayout() {
    TrainManager& train = _trackLayout._trainManager;
    train.StopAll();
    TrackPieceList& pieces = _trackLayout._pieces;
    while (TrackPiece* piece = pieces.First()) {
        // The cars standing on the piece go first, each with its refund.
        while (TrainCar* car = train.FindByPiece(piece)) {
            if (!train.Remove(car)) {
                break;
            }
        }
        g_serverInterface->RemoveObject(piece->_object);
        pieces.First(); // the cursor back on the head, whatever the removals above did with it
        pieces.RemoveAtCursor();
    }
    _accessoryLayout.RemoveAll();
}
