// The window's offer of the last unfinished game, for a game opened with no option: continued
// as `--continue` would, or a new game started as ever while the last one stays kept.
#pragma once

// Sets the window to offer the last unfinished game over the title, or to say in one line why
// the newest kept game cannot be continued; either way the game is recorded as the player
// answers. False, with nothing set, when there is nothing to say: the caller starts as ever.
bool OfferLastGame();
