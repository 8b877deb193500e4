// Placeholder: explosions land with the towers.
#include "effects/boom.h"
void TBoom::Update() {}
void createboom(float, float) {}
