// Making the shots and explosions: a gun tower's shot makes a bullet, a cannon's a bomb, and a
// bomb's burst or a tower blown up by the button an explosion. Their folder, src/effects, holds
// what bullets, bombs and explosions do; their records are the state's.
#pragma once

#include <cstdint>

void createbullet(float x, float y, int32_t range, float dx, float dy, float ang);
void createbomb(float x, float y, int32_t range, float dx, float dy, int32_t radius, int32_t typ);
void createboom(float x, float y);
