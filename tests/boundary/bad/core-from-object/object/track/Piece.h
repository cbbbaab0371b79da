#include <vector>
#include "object/track/TrackPiece.h"
#include "engine/core/Console.h"
