// Sounds through SDL_mixer: loading, and plays that overlap instead of cutting each other
// off, with the music synthesized under them as the mixer asks. Every play is counted by file
// name, so the headless runs can tell what was heard; a machine without an audio device plays
// silently.
#include "music/mixing.h"
#include "music/music.h"
#include "music/tune.h"
#include "platform/counters.h"
#include "platform/platform.h"
#include "platform/records.h"
#include "platform/run.h"
#include "platform/sound.h"
#include "platform/target.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kChannels = 32; // enough for every shot of a busy wave to finish

bool device = false;       // the audio device is open
bool tried = false;        // the device was asked for once: a missing one is reported once
Uint64 started[kChannels]; // when each channel's current play began, in plays
Uint64 playsmade = 0;      // plays started on the device so far
static_assert(kFullVolume == MIX_MAX_VOLUME);

// The music is made on the mixer's thread; the game's thread only says what it wants, through
// these. The tune and level packed as tune * 256 + level, -1 for none yet.
std::atomic<int> wanted{-1};
std::atomic<int> level{kMusicVolume}; // eighths of full, 0 when off or muted
std::atomic<bool> held{false};        // the window is paused

// The mixer's thread alone touches these.
std::unique_ptr<MusicSynth> synth;
int cued = -1;             // what the synthesizer was last told
int sides = 2;             // the device's channels
float gain = -1;           // the music's gain now, moving towards the level; -1 before any
float glide = 0;           // how far the gain moves a sample: from full to none in 10 ms
std::vector<int16_t> mono; // the music, before its volume

// SDL_mixer calls this first for every buffer, on a silent one; the channels are added over it
// and the limiter comes last. The music stands still while it is silent (off, muted or paused);
// a change of its volume glides over 10 ms instead of stepping, which would click.
void SDLCALL playmusic(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    size_t frames = size_t(len) / 2 / size_t(sides);
    int eighths = held ? 0 : level.load();
    float target = float(eighths) / 8;
    if (gain < 0) gain = target;
    if (gain == target && eighths == 0) {
        std::fill(out, out + frames * size_t(sides), int16_t(0));
        return;
    }
    int w = wanted.load();
    if (w != cued && w >= 0) synth->cue(Tune(w >> 8), w & 255);
    cued = w;
    mono.resize(frames);
    synth->render(mono.data(), frames);
    for (size_t i = 0; i < frames; i++) {
        int v;
        if (gain == target) {
            v = mono[i] * eighths / 8;
        } else {
            gain = gain < target ? std::min(target, gain + glide) : std::max(target, gain - glide);
            v = int(std::lround(float(mono[i]) * gain));
        }
        for (int c = 0; c < sides; c++) out[i * size_t(sides) + size_t(c)] = int16_t(v);
    }
}

// The mixer's last step: the channels' sum back to full level, its peaks held under full scale.
// The device was opened for 16-bit samples, and the limit treats each side alike.
void SDLCALL limitmix(void*, Uint8* stream, int len) {
    auto* s = reinterpret_cast<int16_t*>(stream);
    for (int i = 0; i < len / 2; i++) s[i] = Limit(s[i]);
}

// The channel whose play began first: SDL_mixer never takes a busy channel by itself.
int oldest() {
    int best = 0;
    for (int c = 1; c < kChannels; c++)
        if (started[c] < started[best]) best = c;
    return best;
}

void count(const std::string& name) {
    for (auto& p : gCounters.plays)
        if (p.first == name) {
            p.second++;
            return;
        }
}

} // namespace

void SoundOpen() {
    if (tried || gBackend != Backend::Window) return;
    // Not before a page's first frame is on the screen (Flip asks again after each): no browser
    // lets a page sound before the player's first tap, and opening the device would cost a
    // phone a good part of a frame's time before it.
    if (gFlips == 0 && TargetSoundAfterFirstFrame()) return;
    tried = true;
    const char* why = nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        why = SDL_GetError();
    else if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
        why = Mix_GetError();
    if (why) {
        std::fprintf(stderr, "korbeth-td: no sound: %s\n", why);
        return;
    }
    // Opening the device resets the channel count to 8, so it is raised only now.
    Mix_AllocateChannels(kChannels);
    // Channels play below full volume so that many add up unclamped; the limiter restores it.
    Mix_Volume(-1, kChannelVolume);
    Mix_SetPostMix(limitmix, nullptr);
    int rate = 44100;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &sides);
    synth = std::make_unique<MusicSynth>(rate);
    glide = 1.f / (0.01f * float(rate));
    Mix_HookMusic(playmusic, nullptr);
    device = true;
}

void SoundClose() {
    // A window opened again asks for the device again, and says again if there is none.
    tried = false;
    held = false;
    if (!device) return;
    Mix_HaltChannel(-1);
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    synth.reset();
    cued = -1;
    gain = -1;
    device = false;
}

void SoundReset() {
    // An open device stays open; one that was missing is asked for, and missed aloud, again.
    tried = device;
    SoundHold(false);
    wanted = -1;
    level = kMusicVolume;
    std::fill(std::begin(started), std::end(started), Uint64(0));
    playsmade = 0;
}

Sound* LoadSoundFile(const char* file, int) {
    // The catalogue is loaded before the window opens; the sounds need the device to be kept.
    SoundOpen();
    std::string looked;
    std::string path = FindDataFile(file, &looked);
    auto* sound = new Sound;
    sound->name = file;
    if (path.empty() && TargetDataFileLater(file)) {
        // Its plays are counted and logged from the start all the same; heard once it is here.
        sound->later = true;
    } else if (path.empty()) {
        SetLoadError(std::string("cannot find \"") + file + "\" (looked in " + looked + ")");
        delete sound;
        return nullptr;
    } else if (device) {
        sound->chunk = Mix_LoadWAV(path.c_str());
        if (!sound->chunk) {
            SetLoadError("cannot read \"" + path + "\": " + Mix_GetError());
            delete sound;
            return nullptr;
        }
    } else {
        // Nothing will be played, but a broken file is still reported as the window would.
        SDL_AudioSpec format;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (!SDL_LoadWAV(path.c_str(), &format, &buf, &len)) {
            SetLoadError("cannot read \"" + path + "\": " + SDL_GetError());
            delete sound;
            return nullptr;
        }
        SDL_FreeWAV(buf);
    }
    bool known = false;
    for (auto& p : gCounters.plays) known = known || p.first == file;
    if (!known) gCounters.plays.push_back({file, 0});
    return sound;
}

void Play(Sound* sound) {
    if (!sound) return;
    count(sound->name);
    LogPlay(sound->name);
    if (sound->later && device) {
        // Read once it has come; a file that came broken stays silent, and says so once.
        std::string path = FindDataFile(sound->name.c_str(), nullptr);
        if (!path.empty()) {
            sound->later = false;
            if (!(sound->chunk = Mix_LoadWAV(path.c_str())))
                std::fprintf(stderr, "korbeth-td: cannot read \"%s\": %s\n", path.c_str(),
                             Mix_GetError());
        }
    }
    // A continued game catching up with its recording is not heard: those plays are over.
    if (!device || !sound->chunk || CatchingUp()) return;
    int c = Mix_PlayChannel(-1, sound->chunk, 0);
    if (c < 0) {
        c = oldest();
        Mix_HaltChannel(c);
        c = Mix_PlayChannel(c, sound->chunk, 0);
    }
    if (c >= 0 && c < kChannels) started[c] = ++playsmade;
}

void PlayMusic(Tune tune, int lvl) {
    LogMusic(tune, lvl);
    wanted = int(tune) << 8 | (tune == Tune::Battle ? std::clamp(lvl, 0, 255) : 0);
}

void MusicLevel(int eighths) { level = std::clamp(eighths, 0, 8); }

void SoundHold(bool h) {
    held = h;
    // Only an open mixer has channels to pause: SDL_mixer's pause walks them unchecked.
    if (!device) return;
    if (h)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}
