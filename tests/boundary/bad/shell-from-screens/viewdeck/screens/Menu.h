#include "viewdeck/camera/CameraIcon.h"
#include "viewdeck/shell/ClientShell.h"
