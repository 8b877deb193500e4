// The tunes the game can ask for, named here on the music's own floor so that the synthesiser
// and the score need nothing of the platform; the platform's door (platform/platform.h) includes
// this, and the game names a tune through it.
#pragma once

// What the music follows: what the game is showing. The music reads nothing of the game.
enum class Tune {
    Title,    // the title theme, looping
    Battle,   // the battle theme, looping; its layers grow with the level
    Victory,  // a short stinger, once
    GameOver, // a short stinger, once
};
