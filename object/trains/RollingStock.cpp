/*
 * Builds vehicles from their type id and fills in their constants from the table. NewRollingStock
 * picks the class, the RollingStock constructor copies the table row, and only then does the
 * derived constructor place an engine on its piece or couple a car behind the previous one. A new
 * type needs a table row, a class and a case here, all with the same id.
 */
#include "object/trains/RollingStock.h"

#include <cstdio>
#include <new>

namespace {

// In the vehicle's own frame; the train object turns it by the car's rotation before sending it.
const Vector3 STACK_OFFSET(0.0f, 10.0f, -15.0f);

// Taking the array by reference lets sizeof give its real size, so a long path is cut rather than
// overrun. The bell of type 0 becomes "sounds//velloran//bell.wav".
void SoundPath(char (&path)[TRAIN_SOUND_NAME_SIZE], const char* folder, const char* file) {
    std::snprintf(path, sizeof(path), "sounds//%s//%s", folder, file);
}

// Without a piece nothing is allocated. When memory runs out, the nothrow new gives null and the
// constructor does not run.
template <class Engine> TrainCar* NewEngine(TrackPiece* piece) {
    return piece ? new (std::nothrow) Engine(piece) : nullptr;
}

// Only the previous vehicle is required; the piece may be null.
template <class Car> TrainCar* NewCar(TrackPiece* piece, TrainCar* previous) {
    return previous ? new (std::nothrow) Car(piece, previous) : nullptr;
}

} // namespace

// The info is kept by reference, so it must outlive the vehicle, as the rows of the constant table
// do.
RollingStock::RollingStock(const RollingStockInfo& info) : _info(info) {
    // Runs first so that the values from the row are set over the defaults.
    InitDefaults();
    _height = TRAIN_CAR_HEIGHT;
    _length = info._length;
    _nameNotice = info._nameNotice;
    _endCar = info._endCar;
    // A sound folder is what marks an engine, which then is its own _engine.
    if (info._soundFolder) {
        _engine = this;
        SoundPath(_bellSound, info._soundFolder, "bell.wav");
        SoundPath(_forwardSound, info._soundFolder, "forward.wav");
        SoundPath(_stopSound, info._soundFolder, "stop.wav");
        SoundPath(_movingSound, info._soundFolder, "moving.wav");
    }
    if (info._smoke) {
        _smokeOffset = STACK_OFFSET;
    }
    // Type 0 asks for follower 51 with notice 26; -1 leaves the rule off.
    if (info._requiredFollower >= 0) {
        _hasFollowerRule = 1;
        _requiredFollower = info._requiredFollower;
        _followerNotice = info._followerNotice;
    }
}

TrainCar* NewRollingStock(int32_t type, TrackPiece* piece, TrainCar* previous) {
    switch (type) {
    case 0:
        return NewEngine<VelloranEngine>(piece);
    case 1:
        return NewEngine<BrenmoorEngine>(piece);
    case 2:
        return NewEngine<QPEngine>(piece);
    case 3:
        return NewEngine<KRVEngine>(piece);
    case 4:
        return NewEngine<LumenorEngine>(piece);
    case 5:
        return NewEngine<TarvicEngine>(piece);
    case 6:
        return NewEngine<OstrelleEngine>(piece);
    case 7:
        return NewEngine<Engine280>(piece);
    case 50:
        return NewCar<VelloranCoach>(piece, previous);
    case 51:
        return NewCar<VelloranCoal>(piece, previous);
    case 52:
        return NewCar<VelloranOBS>(piece, previous);
    case 53:
        return NewCar<BrenmoorFlatcar>(piece, previous);
    case 54:
        return NewCar<BrenmoorHopper>(piece, previous);
    case 55:
        return NewCar<BrenmoorTrailer>(piece, previous);
    case 56:
        return NewCar<QPCoal>(piece, previous);
    case 57:
        return NewCar<LumenorCoach>(piece, previous);
    case 58:
        return NewCar<LumenorDinner>(piece, previous);
    case 59:
        return NewCar<LumenorOBS>(piece, previous);
    case 60:
        return NewCar<TarvicCoach>(piece, previous);
    case 61:
        return NewCar<TarvicUnitB>(piece, previous);
    case 62:
        return NewCar<OstrelleCoach>(piece, previous);
    case 63:
        return NewCar<OstrelleDome>(piece, previous);
    case 64:
        return NewCar<OstrelleOBS>(piece, previous);
    case 65:
        return NewCar<Boxcar280>(piece, previous);
    case 66:
        return NewCar<Caboose280>(piece, previous);
    case 67:
        return NewCar<CoalCar280>(piece, previous);
    case 68:
        return NewCar<Tanker280>(piece, previous);
    // Covers the gap from 8 to 49 as well as negative ids and those above 68.
    default:
        return nullptr;
    }
}
