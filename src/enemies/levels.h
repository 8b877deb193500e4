// The 51-level script that spawns each wave and ends each level.
#pragma once

#include <cstdint>

void levelscript();

// The end-of-level bonus: `amount` times the float 1.1, worked in double, truncated.
int32_t levelbonus(int32_t amount);
