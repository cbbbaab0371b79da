#include "tools/launcher/Launcher.h"
