// The game's pictures and sounds, loaded once at the first start and never changed. Its folder,
// src/assets, holds them and their file names, for every part of the game that draws or plays.
#pragma once

#include "platform/platform.h"

extern Image *whiteimg, *greenimg, *redimg, *yellowimg, *blueimg; // the enemies
extern Image *waterimg, *water1img;                               // water textures
extern Image* townimg;                                            // the town, 840x480
extern Image *gunimg[4], *cannonimg[4], *radarimg[4];             // towers by level 1 to 3
extern Image *bombimg, *bulletimg;                                // shots
extern Image* explodeimg;                                         // ten 64x64 frames
extern Image* roadimg;                                            // the road map, 840x480
extern Sound *bombsnd, *gunsnd, *sonarsnd;

// Loads every file in catalogue order; a file that will not load stops the program with a
// message naming it. Does nothing once everything is loaded.
void loadcatalogue();
