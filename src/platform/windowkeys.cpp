// The window's own keys: pause, fast-forward, the volumes of the effects and of the music, full
// screen and whole-number scaling, those the pause menu takes while it is up, and while a
// recording is watched, its timeline's.
// They change how the game is shown and paced, never what it plays, so the game's key queries
// never see them and a recording holds none of them.
#include "frontend/controls.h"
#include "frontend/timeline.h"
#include "music/mixing.h"
#include "platform/platform.h"
#include "platform/run.h"
#include "platform/sound.h"
#include "platform/window.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace {

constexpr Uint64 kVolumeShownMs = 1500; // how long the volume stays in the corner

void nextspeed() { gControls.speed = gControls.speed >= 4 ? 1 : gControls.speed * 2; }
void showvolume() {
    gControls.volumeshown = SDL_GetTicks64() + kVolumeShownMs;
    gControls.musicshown = false;
    ApplyVolume();
}
void showmusic() {
    showvolume();
    gControls.musicshown = true;
}
void togglemute() {
    gControls.muted = !gControls.muted;
    showvolume();
}
// The keys step down to an eighth; the menu may go on to none, from which - stays there.
void quieter() {
    gControls.volume = std::max(std::min(gControls.volume, 1), gControls.volume - 1);
    gControls.muted = false;
    showvolume();
}
void louder() {
    gControls.volume = std::min(8, gControls.volume + 1);
    gControls.muted = false;
    showvolume();
}
// The music's own volume, apart from the effects': down to off, and back. M stays the one key
// that silences both.
void setmusic(int eighths, bool unmute = true) {
    gControls.music = std::clamp(eighths, 0, 8);
    if (gControls.music > 0) gControls.musicon = gControls.music;
    if (unmute) gControls.muted = false;
    showmusic();
}
void musicquieter() { setmusic(gControls.music - 1); }
void musiclouder() { setmusic(gControls.music + 1); }
// Music off and on leaves the sound's own switch (M) as it was: two settings, neither of
// which undoes the other.
void togglemusic() { setmusic(gControls.music > 0 ? 0 : gControls.musicon, false); }
void toggleintegerscale() { gControls.integerscale = !gControls.integerscale; }

struct Key {
    SDL_Keycode sym;
    bool alt; // only with Alt held (Enter alone belongs to the game)
    void (*act)();
};

const Key kKeys[] = {
    {SDLK_p, false, WindowTogglePause},
    {SDLK_PAUSE, false, WindowTogglePause},
    {SDLK_f, false, nextspeed},
    {SDLK_m, false, togglemute},
    {SDLK_MINUS, false, quieter},
    {SDLK_KP_MINUS, false, quieter},
    {SDLK_EQUALS, false, louder},
    {SDLK_KP_PLUS, false, louder},
    {SDLK_LEFTBRACKET, false, musicquieter},
    {SDLK_RIGHTBRACKET, false, musiclouder},
    {SDLK_n, false, togglemusic},
    {SDLK_F11, false, ToggleFullscreen},
    {SDLK_RETURN, true, ToggleFullscreen},
    {SDLK_KP_ENTER, true, ToggleFullscreen},
    {SDLK_i, false, toggleintegerscale},
};

// While a recording is watched (its input is the game's, so none of these would reach it).
struct SeekKey {
    SDL_Keycode sym;
    TimelineMove move;
};

const SeekKey kSeekKeys[] = {
    {SDLK_LEFT, TimelineMove::Back},        {SDLK_RIGHT, TimelineMove::On},
    {SDLK_PAGEUP, TimelineMove::LevelBack}, {SDLK_PAGEDOWN, TimelineMove::LevelOn},
    {SDLK_HOME, TimelineMove::First},       {SDLK_END, TimelineMove::Last},
    {SDLK_COMMA, TimelineMove::StepBack},   {SDLK_PERIOD, TimelineMove::StepOn},
};

} // namespace

bool TimelineKey(const SDL_KeyboardEvent& e) {
    for (const SeekKey& k : kSeekKeys)
        if (k.sym == e.keysym.sym) {
            WindowTimeline(k.move);
            return true;
        }
    return false;
}

// The pause opens the menu; a pause of the window's own (a controller pulled out, a minimised
// window, a replay's --pause-at) shows "PAUSED" alone, and either goes on at P. So does a
// recording's, watched: its keys are the timeline's, and the bar stands where the menu would.
void WindowTogglePause() {
    gControls.paused = !gControls.paused;
    Feed f = CurrentFeed();
    if (gControls.paused && f != Feed::Driver && f != Feed::Unseen)
        OpenMenu();
    else
        CloseMenu();
}
void WindowSlower() { gControls.speed = std::max(1, gControls.speed / 2); }
void WindowFaster() { gControls.speed = std::min(4, gControls.speed * 2); }

namespace {

struct MenuKeyOf {
    SDL_Keycode sym;
    MenuKey key;
};

const MenuKeyOf kMenuKeys[] = {
    {SDLK_UP, MenuKey::Up},        {SDLK_DOWN, MenuKey::Down},   {SDLK_LEFT, MenuKey::Left},
    {SDLK_RIGHT, MenuKey::Right},  {SDLK_RETURN, MenuKey::Take}, {SDLK_KP_ENTER, MenuKey::Take},
    {SDLK_ESCAPE, MenuKey::Close},
};

} // namespace

bool WindowMenuKey(const SDL_KeyboardEvent& e, MenuKey* key) {
    if (e.keysym.mod & KMOD_ALT) return false; // Alt+Enter is full screen, menu or none
    for (const MenuKeyOf& k : kMenuKeys)
        if (k.sym == e.keysym.sym) {
            *key = k.key;
            return true;
        }
    return false;
}

bool WindowKey(const SDL_KeyboardEvent& e) {
    bool alt = e.keysym.mod & KMOD_ALT;
    for (const Key& k : kKeys)
        if (k.sym == e.keysym.sym && (!k.alt || alt)) {
            k.act();
            return true;
        }
    return false;
}

void ApplyVolume() {
    Mix_MasterVolume(gControls.muted ? 0 : gControls.volume * MIX_MAX_VOLUME / 8);
    MusicLevel(gControls.muted ? 0 : gControls.music);
}

void SetMusicVolume(int eighths) {
    gControls.music = std::clamp(eighths, 0, 8);
    gControls.musicon = gControls.music > 0 ? gControls.music : kMusicVolume;
    MusicLevel(gControls.music);
}

void SetWindowOptions(int speed, bool integerscale) {
    gControls.speed = speed;
    if (integerscale) gControls.integerscale = true;
}

void SetConfirmEnd(bool confirm) { gControls.confirmend = confirm; }
