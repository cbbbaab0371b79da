#include "../../engine/core/Console.h"
#include "Local.h"
