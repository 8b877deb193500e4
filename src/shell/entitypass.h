// The one place where every entity of the game is advanced, checked and drawn, once a frame.
#pragma once

void entitypass();
