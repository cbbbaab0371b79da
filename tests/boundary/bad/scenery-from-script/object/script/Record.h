// The catalogue reaching up into the scenery.
#include "object/scenery/Accessory.h"
