// The replay script reader moved into the game library, which plays recorded games itself;
// tools that still include it by this name get it from there.
#pragma once

#include "replay/replay.h"
