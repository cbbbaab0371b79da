// A part reaching up into the shell that wires it.
#include "object/shell/ServerShell.h"
