// The sound device as the window opens, holds and closes it (sound.cpp). The game's own plays and
// music go through platform.h.
#pragma once

void SoundOpen();             // opens the audio device, or says once that there is none
void SoundClose();            // closes the audio device, if one is open
void MusicLevel(int eighths); // the music's volume from now on, 0 (silent) to 8
void SoundHold(bool held);    // paused: every sound and the music stand still until let go
// As a run starts: no music asked for, at its starting level, nothing held, no play made. The
// mixer's thread keeps its own, and an open device stays open.
void SoundReset();
