// The program's own files beside the game: the per-user folder it keeps them in, and holding
// a file for one process. Recording and continuing games keep their files through here.
#pragma once

#include <cstdio>
#include <string>

// The per-user folder this game keeps its own files in, with a trailing '/', not created by
// the call: $XDG_STATE_HOME/korbeth-td/ or ~/.local/state/korbeth-td/ on Linux,
// %LOCALAPPDATA%/korbeth-td/ on Windows; "" where there is none (a web page keeps its games in
// the browser's storage instead).
std::string StateFolder();

// Takes `file` for this process, shared or alone, without waiting: false when another process
// holds it (a game still writing its recording). Reading and writing are not held up.
bool LockFile(std::FILE* file, bool exclusive);
