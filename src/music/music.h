// The music, on a floor of its own below the platform: a score written as data (score.cpp), a
// small synthesizer that plays it as the mixer asks for sound (music.cpp), so that minutes of
// music weigh a few kilobytes and no file, and the mixer's levels and limiter (mixing.h). Plain
// C++ with no SDL: the window's mixer plays it under the effects (platform/sound.cpp), and the
// sound-track renderer, the tests and the bench play it through the same code without the
// platform. How the score is written: docs/assets.md.
#pragma once

#include "music/tune.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- The score ----

// The instruments, one row each in kInstruments (music.cpp).
enum class Instrument : uint8_t { Bass, Pad, Pluck, Lead, Bell, Brass, Kick, Snare, Hat, Count };

struct Part {
    Instrument instrument;
    int fromlevel;     // in the battle: heard from this level on (1 for always)
    const char* notes; // the line, in the notation of docs/assets.md
    int tolevel = 99;  // and up to this level
};

struct Section {
    const char* name; // for messages
    int bars;         // every part's line fills exactly this many bars of sixteen sixteenths
    std::vector<Part> parts;
};

struct Passage {
    int section;   // index into the piece's sections
    int transpose; // semitones, up
};

struct Tempo {
    int fromlevel; // in the battle: from this level on
    double bpm;    // quarter notes a minute
};

struct Piece {
    Tune tune;
    const char* name;          // "title", "battle", "victory", "gameover": tools and messages
    bool loops;                // a theme loops; a stinger plays once
    std::vector<Tempo> tempos; // by level, lowest first
    std::vector<Section> sections;
    std::vector<Passage> order; // the sections as they are played
};

const std::vector<Piece>& Score();

// A piece read into notes, in the order they start.
struct Note {
    uint32_t step;         // sixteenths from the piece's start
    uint16_t steps;        // length, sixteenths
    uint8_t key;           // MIDI key (60 is middle C); 0 for a drum's own sound
    Instrument instrument; //
    uint8_t fromlevel;     // heard at levels fromlevel to tolevel
    uint8_t tolevel;       //
};
struct Compiled {
    std::vector<Note> notes;
    uint32_t steps = 0; // the whole piece, sixteenths
};
// False, with what is wrong and where on `error`, when a line does not read or does not fill
// its section's bars exactly.
bool CompilePiece(const Piece& piece, Compiled& out, std::string& error);
const Piece& PieceOf(Tune tune);

// ---- The synthesizer ----

constexpr int kStepsPerBar = 16;

struct MusicVoice;
struct MusicInstrument;

// Plays the score: told which tune (and level), it gives out mono samples at the level of one
// mixer channel (the mixer's make-up gain and limiter follow it), at full music volume. What it
// gives out does not depend on how the samples are asked for, a few at a time or all at once.
class MusicSynth {
  public:
    explicit MusicSynth(int rate = 44100);
    ~MusicSynth();
    MusicSynth(const MusicSynth&) = delete;
    MusicSynth& operator=(const MusicSynth&) = delete;

    // A new tune starts at once, its first note on the next sample, while the last one's notes
    // die away; the same tune at another level changes its layers and tempo at the next bar.
    void cue(Tune tune, int level);
    void render(int16_t* out, size_t n);
    // Samples a pass through the tune takes at `level`, from its start to where it loops.
    size_t passlength(Tune tune, int level) const;
    bool ended() const; // a stinger has played out and every note has died away

  private:
    void step(); // what starts on the sixteenth that begins now
    void trigger(const Note& n);
    int rate;
    std::vector<Compiled> pieces;             // by Tune
    std::vector<MusicInstrument> instruments; // by Instrument, made ready for the rate
    std::vector<MusicVoice> voices;
    int tune = -1; // the piece playing, or -1 for none
    int level = 1, nextlevel = 1;
    uint32_t at = 0;        // the sixteenth playing
    size_t next = 0;        // the next note of the piece to start
    double stepsamples = 0; // samples a sixteenth at the tempo in force
    double due = 0;         // samples until the next sixteenth begins
    bool started = false;   // the tune's first sixteenth has begun
    bool over = false;      // a stinger has reached its end
    uint64_t clock = 0;     // samples made, for the block grid
    std::vector<float> mix; // the last block made
    size_t ready = 0;       // of it, samples handed out
    size_t filled = 0;      // its length
};

// Quarter notes a minute of `piece` at `level`.
double MusicTempo(const Piece& piece, int level);
