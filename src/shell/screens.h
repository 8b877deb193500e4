// The screens drawn over the whole window: title, one game-over step, victory, and the water.
#pragma once

void titlescreen();
void gameover();
void victory();
void drawwater();

// The maker's web page, and the text the title shows for it (the address without its scheme).
const char* makerurl();
const char* makerurltext();
