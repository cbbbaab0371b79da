// Marks a module's C entry points; modules are built with hidden visibility, so nothing else leaves.
#pragma once

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
