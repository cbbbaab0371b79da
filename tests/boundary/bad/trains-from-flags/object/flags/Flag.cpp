// Flags reaching up into the train that passes them.
#include "object/trains/TrainCar.h"
