// One number for the whole game state, so that two runs can be compared flip by flip: the
// demos' golden files, recorded games and the tests all check it.
#pragma once

#include <cstdint>

// FNV-1a over the bytes of every scalar member and of every field of every entity, list by
// list in list order. Two runs that play the same game have the same checksums.
uint64_t statechecksum();
