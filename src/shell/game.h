// The program: start-up, the restart point and the frame loop. Its folder, src/shell, is the top
// of the game: the loop, the options, the screens and the entity pass, on every folder below.
#pragma once

// Runs the whole program until Escape ends it (through ExitProgram, which returns only
// on the game's way to a snapshot, and then to the loop here that restores it).
[[noreturn]] void gamemain();

// Puts the program back to its first start, keeping the loaded pictures and sounds, so that a
// test or a runner can play it again in the same process.
void resetprogram();
