// The window's settings as a person reads and edits them: plain "key = value" lines under a
// comment, read back forgiving every line that is wrong. Plain text in and out, no file and no
// SDL: the platform keeps the text (a file, a page's storage) and tables of lines test this.
#pragma once

#include "frontend/frontend.h"
#include "music/mixing.h"

#include <string>
#include <string_view>
#include <vector>

struct Settings {
    int effects = 8;           // the effects' volume, eighths of full, 0 to 8
    int music = kMusicVolume;  // the music's volume when on, eighths of full, 1 to 8
    bool soundoff = false;     // every sound silenced (M)
    bool musicoff = false;     // the music alone silenced (N)
    bool fullscreen = false;   // the window covers the screen
    bool integerscale = false; // the canvas at whole-number scales only
    int windoww = kCanvasW;    // the window's size when not full screen, pixels
    int windowh = kCanvasH;    //
    bool confirmend = true;    // Escape asks before it ends a game or the program
    bool pausehidden = true;   // a minimised window (a hidden page) pauses the game
    bool operator==(const Settings&) const = default;
};

// The settings `text` holds; every line that is damaged, names no setting or holds a value out
// of its range leaves that setting at its default and adds one complaint, naming its line, to
// `complaints`. A text with no line read at all (a file of garbage) adds one complaint alone.
Settings ReadSettings(std::string_view text, std::vector<std::string>* complaints);
// The text that reads back as `s`, a comment line on top, one line a setting.
std::string WriteSettings(const Settings& s);

// What is kept of a run: the settings as read (`kept`), as they stood when the run began
// (`start`, with the command line's options for the run in force) and as they stand `now`. A
// setting the run has never changed keeps what was read, so an option of the command line is
// never kept; one it changed, even back again, is kept as it stands. `changed` carries which
// the run has changed from one call to the next, a bit each, in the order of the file's lines.
Settings KeepSettings(const Settings& kept, const Settings& start, const Settings& now,
                      unsigned* changed);
