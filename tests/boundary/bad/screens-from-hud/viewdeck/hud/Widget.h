#include "viewdeck/hud/Widget.h"
#include "viewdeck/screens/MainMenu.h"
