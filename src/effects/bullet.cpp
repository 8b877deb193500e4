// Placeholder: bullets land with the enemies.
#include "effects/bullet.h"
void tbullet::update() {}
void createbullet(float, float, int32_t, float, float, float) {}
