#include <cstdio>
#include <engine/host/program/GameHost.h>
