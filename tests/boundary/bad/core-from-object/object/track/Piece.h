#include "engine/core/Console.h"
#include "object/track/TrackPiece.h"
#include <vector>
