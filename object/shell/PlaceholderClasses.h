// Stand-in records of module classes whose own code is still to come (PlaceholderClasses.cpp).
#pragma once

#include "engine/sdk/Records.h"

ClassDefinition* LTTrainObjClass();
