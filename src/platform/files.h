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
// Its folder `within` as a player of this machine names it, for --help (see target.h).
std::string StateFolderNamed(const std::string& within);

// Takes `file` for this process, shared or alone, without waiting: false when another process
// holds it (a game still writing its recording). Reading and writing are not held up.
bool LockFile(std::FILE* file, bool exclusive);

// Makes an empty file at `path` only if nothing has that name yet, so that two programs never
// take one name: false with errno set (EEXIST when the name is taken) otherwise.
bool MakeNewFile(const std::string& path);

// Starts writing what has been flushed of `file` through to the disk itself, past the system's
// caches, so that a power cut loses nothing written before. A disk may take a long while, so
// the write goes on beside the program, which never waits for it; one at a time: the calls
// made while one of the same file is under way are carried out together as it ends, so that
// what was written before each reaches the disk too. False, with errno, when one before failed
// (a full disk, a disk gone): what was written since it is not kept.
bool SyncFile(std::FILE* file);
// Waits for the sync under way, if any: before `file` is closed. False, with errno, if it failed.
bool SyncFileDone(std::FILE* file);
