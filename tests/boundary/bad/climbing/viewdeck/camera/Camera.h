#include "Local.h"
#include "../../engine/core/Console.h"
