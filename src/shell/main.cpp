// Korbeth's Tower Defense: the game in its window. Start-up reads the few options (where the
// game is recorded, watching a recorded one or continuing it, the speed and the scaling to
// start with), then the game runs as ever.
#include "platform/driver.h"
#include "platform/platform.h"
#include "replay/games.h"
#include "replay/session.h"
#include "shell/game.h"
#include "shell/lastgame.h"
#include "state/checksum.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* kHelp =
    "usage: korbeth-td [--continue [FILE]] [--record FILE | --no-record] [--speed N]\n"
    "                  [--integer-scale] [--music-volume N] [--no-confirm]\n"
    "       korbeth-td --play FILE [--from FLIP] [--pause-at TICK] [--speed N]\n"
    "                  [--integer-scale] [--music-volume N]\n"
    "\n"
    "Korbeth's Tower Defense. Click to begin; Space sends the next wave; Escape asks\n"
    "\"End this game?\" (\"Quit the game?\" on the title): Escape again or Enter ends it,\n"
    "any other key goes on. Closing the window quits from any screen (a game in play is\n"
    "kept). P pauses and opens the menu of settings: the volumes, the speed, full screen,\n"
    "crisp pixels, every key and button, and the end of the game.\n"
    "Every game is recorded as it is played into the games folder of your state folder\n"
    "(@GAMES@),\n"
    "one file a game, the newest 20 kept. Opened with no option, the game offers the\n"
    "last one left unfinished over the title: Enter (or a controller's A on it) goes\n"
    "on with it, a click starts a new game.\n"
    "\n"
    "options:\n"
    "  --continue [FILE]\n"
    "                   go on with the last game that was not over (or the one\n"
    "                   recorded in FILE) from where it stopped, recording on into it\n"
    "  --record FILE    write the game to FILE (and only there) as a replay\n"
    "  --no-record      do not record the game\n"
    "  --play FILE      watch a recorded game (or any replay script) instead of playing;\n"
    "                   your clicks and keys are ignored, Escape stops watching\n"
    "  --from FLIP      with --play: open the recording at that flip (it is played\n"
    "                   through unseen first, which takes a moment for a long one)\n"
    "  --pause-at TICK  with --play: pause after that flip (P resumes)\n"
    "  --speed N        start fast-forwarded: N is 1, 2 or 4\n"
    "  --integer-scale  show the picture at whole-number scales only\n"
    "  --music-volume N start the music at N eighths of full, 0 to 8 (6 unless told;\n"
    "                   0 turns it off)\n"
    "  --no-confirm     Escape ends a game at once, without asking first\n"
    "  --help           print this and exit\n"
    "\n"
    "keys of the window (the game never sees them, a recording holds none of them):\n"
    "  P, Pause         pause, with the menu (arrows, Enter; P or Escape goes on), and resume\n"
    "  F                fast-forward: 1x, 2x, 4x\n"
    "  M                sound off and on, the music's and the effects'\n"
    "  -  =             effects quieter, louder (also the keypad's - and +), in eight steps\n"
    "  [  ]             music quieter, louder, in eight steps down to off\n"
    "  N                music off and on (sound off, M, stays as it is)\n"
    "  F11, Alt+Enter   full screen and back\n"
    "  I                whole-number scales only, and back\n"
    "\n"
    "watching a recording (--play), its timeline stands along the picture's foot: a line,\n"
    "drawn whole (the time, the levels' starts and numbers) while the pointer is near it,\n"
    "while paused and just after one of its keys. Seeking is silent:\n"
    "  click, drag      go to that moment of the recording, as the pointer goes\n"
    "  Left  Right      10 seconds back, on (a controller's d-pad left and right too)\n"
    "  PgUp  PgDn       the start of the level under way (at it: of the one before),\n"
    "                   the start of the next level\n"
    "  Home  End        the recording's start, its end\n"
    "  ,  .             while paused: one frame back, on\n"
    "\n"
    "a game controller (its buttons by their place; plug it in at any time) moves a\n"
    "pointer drawn over the picture and plays the whole game:\n"
    "  left stick       move the pointer freely\n"
    "  d-pad            step the pointer to the nearest target that way: tower buttons,\n"
    "                   towers, the panel's Upgrade and Sell, free water when building\n"
    "  A (south)        click at the pointer\n"
    "  B (east)         cancel: leave the build mode, close the tower panel\n"
    "  X (west)         open the panel of the tower under the pointer, or the nearest\n"
    "  Y (north)        send the next wave (Space)\n"
    "  Start            pause, with the menu (d-pad, A; B goes on), and resume\n"
    "  LB  RB           fast-forward slower, faster\n"
    "  Back             end the game, once A confirms it\n"
    "Pulling the controller out pauses the game; a mouse move hides its pointer. A\n"
    "recording holds the clicks, moves and keys the controller made.\n"
    "\n"
    "settings: the volumes, sound and music off, full screen, crisp pixels, the window's\n"
    "size, whether Escape asks and whether a minimised window pauses are kept from one\n"
    "start to the next in settings.ini in your settings folder\n"
    "(@SETTINGS@),\n"
    "written whenever one changes; the options above win for their run and are not kept.\n"
    "\n"
    "exit status: 0 when the game ends (a watched replay: every checksum matched); 1 a fatal\n"
    "error; 2 a bad option or replay file; 3 a watched or continued replay differed from its\n"
    "checksums (another version of the game, or a damaged file), or a watched one was cut\n"
    "short.\n";

const char* kKeysLine = "korbeth-td: keys: P pause and settings, F fast-forward, M mute, - = "
                        "volume, [ ] music, N music off, F11 full screen, I whole-number scaling "
                        "(--help for more)\n";
// Watching, the timeline's keys are the ones to know.
const char* kWatchKeysLine = "korbeth-td: keys: click or drag the timeline, Left Right 10 s, "
                             "PgUp PgDn a level, Home End, , . a frame (paused), P pause, "
                             "F fast-forward (--help for more)\n";

struct Options {
    std::string record, play;
    bool continuing = false; // --continue, with or without a file
    std::string resume;      // the file given to --continue, if any
    bool norecord = false;
    int speed = 1;
    int64_t pauseat = -1;
    int64_t from = -1; // --from
    bool integerscale = false;
    int music = -1; // --music-volume, or -1: as the settings have it
    bool noconfirm = false;
};

[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr, "korbeth-td: %s (korbeth-td --help lists the options)\n", why.c_str());
    std::exit(2);
}

Options options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            // The games' and the settings' folders as this machine's players name them.
            std::string help = kHelp;
            help.replace(help.find("@GAMES@"), 7, GamesFolderNamed());
            help.replace(help.find("@SETTINGS@"), 10, ConfigFolderNamed());
            std::fputs(help.c_str(), stdout);
            std::exit(0);
        } else if (a == "--record") {
            o.record = value();
        } else if (a == "--play") {
            o.play = value();
        } else if (a == "--continue") {
            o.continuing = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') o.resume = argv[++i];
        } else if (a == "--no-record") {
            o.norecord = true;
        } else if (a == "--speed") {
            std::string v = value();
            if (v != "1" && v != "2" && v != "4") usage("--speed takes 1, 2 or 4, not '" + v + "'");
            o.speed = std::stoi(v);
        } else if (a == "--pause-at") {
            std::string v = value();
            char* end = nullptr;
            long long t = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end || t < 1)
                usage("--pause-at takes a tick from 1, not '" + v + "'");
            o.pauseat = t;
        } else if (a == "--from") {
            std::string v = value();
            char* end = nullptr;
            long long t = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end || t < 1) usage("--from takes a flip from 1, not '" + v + "'");
            o.from = t;
        } else if (a == "--music-volume") {
            std::string v = value();
            if (v.size() != 1 || v[0] < '0' || v[0] > '8')
                usage("--music-volume takes 0 to 8, not '" + v + "'");
            o.music = v[0] - '0';
        } else if (a == "--integer-scale") {
            o.integerscale = true;
        } else if (a == "--no-confirm") {
            o.noconfirm = true;
        } else {
            usage("unknown option '" + a + "'");
        }
    }
    if (!o.record.empty() && !o.play.empty()) usage("--record and --play do not go together");
    if (o.continuing && !o.play.empty()) usage("--continue and --play do not go together");
    if (o.norecord && !o.record.empty()) usage("--record and --no-record do not go together");
    if (o.pauseat >= 0 && o.play.empty()) usage("--pause-at goes with --play");
    if (o.from >= 0 && o.play.empty()) usage("--from goes with --play");
    return o;
}

// Sets the game to go on from its recording, if there is one to continue; false when there is
// none, said in one line, and a new game starts.
bool resume(const Options& o) {
    std::string why, file = o.resume;
    if (file.empty() && (file = LastUnfinishedGame(why)).empty()) {
        std::fprintf(stderr, "korbeth-td: %s: a new game starts\n", why.c_str());
        return false;
    }
    std::string to = o.norecord ? "" : o.record.empty() ? file : o.record;
    if (int status = ContinueGame(file, to, why)) {
        std::fprintf(stderr, "korbeth-td: %s\n", why.c_str());
        std::exit(status);
    }
    return true;
}

// A new game is recorded where it was asked, or kept in the games folder; a folder that
// cannot take it costs the recording, never the game.
void recordnew(const Options& o) {
    std::string why;
    if (!o.record.empty()) {
        if (!RecordGame(o.record, why)) Fatal(why.c_str());
    } else if (!o.norecord && !KeepNewGame(why)) {
        std::fprintf(stderr, "korbeth-td: %s: the game goes on unrecorded\n", why.c_str());
        ShowNote("This game is not being kept");
    }
}

// The program from its options to the game's end; `again` when it starts over for a new game
// the player asked for, which goes on with no game that was kept.
[[noreturn]] void run(int argc, char** argv, bool again) {
    // First: on Windows this lends the game the console of the prompt it was started from,
    // where --help prints.
    PlatformInit(Backend::Window);
    Options o = options(argc, argv);
    if (again) o.continuing = false, o.resume.clear();
    SetStateProbe(statechecksum);
    std::string why;
    // A bad replay is told before anything opens, so that it can be checked without a screen.
    if (!o.play.empty() && !WatchGame(o.play, o.pauseat, o.from, why)) {
        std::fprintf(stderr, "korbeth-td: %s\n", why.c_str());
        std::exit(2);
    }
    RequireDisplay();
    // Opened plainly, the window offers the last unfinished game, and the answer decides what
    // is recorded; asked for a recording of any kind, or for none, the game does as asked.
    bool plain = o.play.empty() && !o.continuing && o.record.empty() && !o.norecord;
    if (!(plain && OfferLastGame()) && o.play.empty() && !(o.continuing && resume(o))) recordnew(o);
    // The options of the command line win over the settings for this run, and are not kept.
    LoadSettings();
    SetWindowOptions(o.speed, o.integerscale);
    if (o.music >= 0) SetMusicVolume(o.music);
    if (o.noconfirm) SetConfirmEnd(false);
    // For a person at a terminal; logs and tests get nothing they did not ask for.
    if (AtTerminal() && !again) std::fputs(o.play.empty() ? kKeysLine : kWatchKeysLine, stderr);
    gamemain();
}

} // namespace

int main(int argc, char** argv) { run(argc, argv, StartOver()); }
