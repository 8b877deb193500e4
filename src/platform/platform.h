// The game's only door to the machine: window, drawing, input, time, random numbers and sound.
// Nothing here names SDL, so the game compiles and runs the same behind the real window and
// behind the headless backend that the replay runner and the tests drive.
#pragma once

#include <cstdint>
#include <string>

struct Image; // a loaded picture: its frames, their size and their opaque-pixel masks
struct Sound; // a loaded, non-looping sound

// ---- Start-up and backends ----

enum class Backend {
    Window,       // a real SDL window with sound
    HeadlessSoft, // no window: an offscreen 840x480 canvas drawn by SDL's software renderer
    HeadlessNone, // no window and no drawing at all: the fastest, for long replays
};

// Chooses the backend; call once before anything else. Data files are looked up in the folder
// that holds the executable, then in the installed data folder.
void PlatformInit(Backend backend);

// Puts every press count, held state, draw setting and clock back to their start values.
// Used between whole-program runs in one process (tests); the game itself never calls it.
void PlatformReset();

// Says what went wrong on stderr and ends the program with a non-zero status.
[[noreturn]] void Fatal(const char* message);

// ---- Window and drawing ----

void SetCaption(const char* caption);
void OpenScreen(int w, int h, int depth, int hz, int flags);
void Flip(int sync);
void Cls();
void SetBlend(int mode);
void SetColor(int r, int g, int b);
void SetAlpha(float a);
void SetDrawAngle(float degrees);
void SetDrawScale(float sx, float sy);
void DrawImageAt(Image* image, float x, float y, int frame);
void DrawTiled(Image* image, float x, float y, int frame);
void DrawRect(float x, float y, float w, float h);
void DrawOval(float x, float y, float w, float h);
void DrawTextAt(const char* text, float x, float y);

// Both return nullptr when the file is missing or unreadable; LoadError() then says why.
Image* LoadImageFile(const char* file, int flags);
Image* LoadImageStrip(const char* file, int cw, int ch, int first, int count, int flags);
int ImageWidth(const Image* image);
int ImageHeight(const Image* image);
int ImageFrames(const Image* image);
bool ImagesOverlap(const Image* i1, int x1, int y1, int f1, const Image* i2, int x2, int y2,
                   int f2);

// ---- Input ----

int KeyPressed(int key);
int MouseClicked(int button);
int MouseHeld(int button);
int PointerX();
int PointerY();
void ForgetMouseClicks();
void ForgetKeys();

// ---- Time and program ----

int ClockMillis();
void Pause(int ms);
[[noreturn]] void ExitProgram();
void OpenURL(const char* address);

// ---- Random numbers ----

int RandomInt(int a, int b);
double RandomReal(double a, double b);
void SeedRandom(int s);
int CurrentSeed();

// ---- Sound ----

Sound* LoadSoundFile(const char* file, int flags);
void Play(Sound* sound);

// Why the last LoadImageFile, LoadImageStrip or LoadSoundFile failed.
const char* LoadError();

// ---- The window game's start-up (window backend only) ----

// Ends the program with a one-line message when no screen can show the window. A video driver
// named in SDL_VIDEODRIVER is taken as it is, even one that shows nothing.
void RequireDisplay();
// True when standard error goes to a person at a terminal: never on a web page, whose console
// is not read, and never in logs and tests, which get nothing they did not ask for.
bool AtTerminal();
// The fast-forward factor (1, 2 or 4) and whole-number scaling to start with; the window's
// keys F and I change them later.
void SetWindowOptions(int speed, bool integerscale);
// What the platform may ask of the game, which it never includes: the state checksum that
// recordings carry, and the level being played (0 while the title screen shows), which they
// note as it changes, so that a game left unfinished is told from one that was over.
struct GameProbes {
    uint64_t (*checksum)() = nullptr;
    int (*level)() = nullptr;
};
// Writes every input the game sees to `path` as a replay script, ticks counted in flips, with
// the checksum every 600 flips and when the game ends; flushed at every flip, with the flip
// the game stands at. False, saying why, when the file cannot be written. A write that fails
// later is told once on stderr, and the game goes on unrecorded.
bool RecordGame(const std::string& path, const GameProbes& probes, std::string& why);
// Plays the replay at `path` instead of the player's input and checks the checksums it holds;
// the window closes when the replay is over, and the exit status is 3 if the game differed.
// With `pauseafter` >= 0 the replay pauses itself after that flip. False, naming the line,
// when the file cannot be read or is no replay.
bool WatchGame(const std::string& path, const GameProbes& probes, int64_t pauseafter,
               std::string& why);
// Continues the game recorded at `path`: plays the recording with no window, sound or waiting
// to the flip its game last stood at, checking every checksum on the way, then opens the
// window at that frame and hands the game to the player, recording on into `recordto` (""
// for no recording). Recording on into `path` itself rewrites only its end: the Escape that
// ended the program and its end checksum; a file that cannot take that (its last line was cut
// short, it cannot be written, or it is no recording but a script) is left as it is and the
// game goes on in a new kept file.
// A file that plays differently is refused when found, with status 3 and nothing changed.
// Returns 0 when the game is set to go on, else the exit status, with `why`.
int ContinueGame(const std::string& path, const std::string& recordto, const GameProbes& probes,
                 std::string& why);

// ---- Kept games (window backend only) ----

// Every game played in the window is kept, one file a run, in "games/" of the user's state
// folder, the newest kKeptGames of them.
inline constexpr int kKeptGames = 20;
// That folder, ending in '/'; "" where there is none (a web page keeps its game itself).
std::string GamesFolder();
// Records this run's game as RecordGame does into a new file there, named by the time it
// starts so that the names sort by time, after removing all but the newest kKeptGames; a run
// that ends before its first flip leaves none. False with `why` when the folder cannot take it.
bool KeepNewGame(const GameProbes& probes, std::string& why);
// The newest kept game of this version that was not over: the program ended before the title
// screen came back after it. "" with `why` when there is none.
std::string LastUnfinishedGame(std::string& why);
