// The 51-level script that spawns each wave and ends each level.
#pragma once

void levelscript();
