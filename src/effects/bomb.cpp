// Placeholder: bombs land with the towers.
#include "effects/bomb.h"
void tbomb::update() {}
void createbomb(float, float, int32_t, float, float, int32_t, int32_t) {}
