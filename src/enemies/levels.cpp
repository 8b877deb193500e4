// Placeholder: the level script lands with the enemies.
#include "enemies/levels.h"
void levelscript() {}
