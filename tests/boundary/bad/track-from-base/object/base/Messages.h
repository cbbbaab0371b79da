// The ground reaching up into a part.
#include "object/track/TrackPiece.h"
