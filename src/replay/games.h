// The folder of kept games: every game played in the window is kept there, one file a run, the
// newest kKeptGames of them; and the search for the last one left unfinished, which
// `--continue` picks up.
#pragma once

#include <string>

inline constexpr int kKeptGames = 20;

// The folder, "games/" of the user's state folder, ending in '/'; "" where there is none (a
// web page keeps its game itself).
std::string GamesFolder();
// The folder as a player of this machine names it, for --help.
std::string GamesFolderNamed();

// Makes a new, empty file there for this run, named by the time it starts so that the names
// sort by time. The file is this run's alone: a name already taken is never opened. "" with
// `why` when the folder cannot take it.
std::string NewGameFile(std::string& why);

// Removes all but the newest kKeptGames, never one still being played or continued: once a new
// game's file holds its start, so that a game that cannot be kept costs no game kept before.
void DropOldGames();

// The newest kept game of this version that was not over: the program ended before the title
// screen came back after it. "" with `why` when there is none; then `cannot`, if given, says
// in a few words why the newest kept game cannot be continued when it looks unfinished but is
// another version's or cannot be read, and is left empty otherwise.
std::string LastUnfinishedGame(std::string& why, std::string* cannot = nullptr);
