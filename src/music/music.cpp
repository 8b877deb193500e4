// The synthesizer that plays the score: each instrument a row of a table (waves, envelope,
// filter), the score's lines read into notes once, and a sequencer that starts them on their
// sixteenths while the voices are summed a block at a time. Written like the sound effects of
// tools/assetgen_sounds.cpp (the same filters and soft saturation), but cheap enough to run as
// the mixer asks for sound.
#include "music/music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const float kPi = 3.14159265f;

enum class Wave : uint8_t { Sine, Triangle, Saw, Square };

struct Recipe {
    Wave wave;
    float second;   // a second oscillator at this many times the pitch, 0 for none
    float mix2;     // its level beside the first
    float noise;    // white noise mixed in, 0 to 1
    float attack;   // seconds to full level
    float decay;    // seconds: the time constant of the fall to the sustain level
    float sustain;  // of full level, while the note is held
    float release;  // seconds: the time constant of the fall once the note is let go
    float cutoff;   // Hz: the low-pass filter (two poles), 0 for none
    float sweep;    // Hz added to the cutoff at the note's start, falling with `decay`
    float highpass; // Hz: a one-pole high-pass filter after it, 0 for none
    float drop;     // the pitch starts this many times higher and falls to it (drums), 0: none
    float droptime; // seconds: the time constant of that fall
    float drive;    // soft saturation, 0 for none: rounds a low tone and adds its overtones
    float gain;     // level in the mix
    int key;        // a drum's own pitch, MIDI key, when the score writes x
    float legato;   // of a note's written length held before it is let go
};

// One row an instrument, in the order of Instrument. Times in seconds, frequencies in Hz.
// clang-format off
const Recipe kInstruments[] = {
  //         wave            2nd    mix2 noise att    decay sust rel   cut   sweep hp    drop dropt drive gain key leg
  /* Bass */ {Wave::Saw,      .5f,   .6f, 0,   .004f, .25f, .55f,.06f, 420,  900,  0,    0,   0,    1.6f, .30f, 0, .85f},
  /* Pad  */ {Wave::Saw,      1.006f,1,   0,   .35f,  1.2f, .75f,.3f,  1300, 0,    120,  0,   0,    0,    .09f, 0, 1},
  /* Pluck*/ {Wave::Square,   0,     0,   0,   .002f, .12f, 0,   .08f, 1600, 2600, 180,  0,   0,    0,    .14f, 0, 1},
  /* Lead */ {Wave::Square,   1.003f,.6f, 0,   .02f,  .4f,  .7f, .12f, 2400, 600,  200,  0,   0,    0,    .13f, 0, .9f},
  /* Bell */ {Wave::Sine,     2.76f, .35f,0,   .002f, .4f,  0,   .3f,  0,    0,    0,    0,   0,    0,    .24f, 0, 1},
  /* Brass*/ {Wave::Saw,      1.004f,1,   0,   .03f,  .3f,  .6f, .1f,  900,  1800, 150,  0,   0,    0,    .11f, 0, .9f},
  /* Kick */ {Wave::Sine,     0,     0,   0,   .001f, .16f, 0,   .05f, 0,    0,    0,    3,   .025f,1.8f, .50f, 33,1},
  /* Snare*/ {Wave::Triangle, 0,     0,   .75f,.001f, .07f, 0,   .05f, 6000, 0,    400,  1,   .02f, 0,    .32f, 50,1},
  /* Hat  */ {Wave::Sine,     0,     0,   1,   .001f, .025f,0,   .02f, 0,    0,    6500, 0,   0,    0,    .13f, 0, 1},
};
// clang-format on
static_assert(std::size(kInstruments) == size_t(Instrument::Count));

constexpr int kBlock = 32;       // samples between updates of the pitch, filters and sweeps
constexpr int kVoices = 48;      // notes sounding at once
constexpr float kBus = 2600.0f;  // the voices' sum to the 16-bit level of one mixer channel
constexpr float kSilent = 1e-3f; // an envelope this low (-60 dB) has died away

// A sine read from a table, between its entries by a straight line.
struct SineTable {
    static constexpr int kSize = 1024;
    float v[kSize + 1];
    SineTable() {
        for (int i = 0; i <= kSize; i++) v[i] = float(std::sin(2 * 3.14159265358979 * i / kSize));
    }
    float operator()(float phase) const { // phase in cycles, 0 to 1
        float x = phase * kSize;
        int i = int(x);
        return v[i] + (x - float(i)) * (v[i + 1] - v[i]);
    }
};
const SineTable& sine() {
    static const SineTable table;
    return table;
}

// The step of a sawtooth smoothed over one sample, so that high notes do not fold back down.
float blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

float oscillate(Wave w, float t, float dt) {
    switch (w) {
    case Wave::Sine: return sine()(t);
    case Wave::Triangle: return 4 * std::abs(t - 0.5f) - 1;
    case Wave::Saw: return 2 * t - 1 - blep(t, dt);
    case Wave::Square: {
        float u = t + 0.5f >= 1 ? t - 0.5f : t + 0.5f;
        return (t < 0.5f ? 1.f : -1.f) + blep(t, dt) - blep(u, dt);
    }
    }
    return 0;
}

// Soft saturation for |x| up to 3, a cheap stand-in for tanh.
float soft(float x) {
    x = std::clamp(x, -3.f, 3.f);
    return x * (27 + x * x) / (27 + 9 * x * x);
}

float keyhz(int key) { return 440.f * std::pow(2.f, float(key - 69) / 12); }

} // namespace

// An instrument made ready for one sample rate: its recipe and what it needs a sample.
struct MusicInstrument {
    const Recipe* r;
    float rise, fall, let;   // the envelope's steps: added while rising, the falls' factors
    float lowpass, highpass; // the filters' coefficients, the low-pass without its sweep
    float tau;               // samples: how fast the sweep and the pitch's drop fall
    float softnorm;          // 1 / soft(drive): the saturation keeps the peak where it was
    explicit MusicInstrument(const Recipe& recipe, float rate) : r(&recipe) {
        rise = 1 / std::max(1.f, r->attack * rate);
        fall = std::exp(-1 / (r->decay * rate));
        let = std::exp(-1 / (r->release * rate));
        lowpass = r->cutoff > 0 ? 1 - std::exp(-2 * kPi * r->cutoff / rate) : 0;
        highpass = r->highpass > 0 ? 1 - std::exp(-2 * kPi * r->highpass / rate) : 0;
        tau = (r->drop > 0 ? r->droptime : r->decay) * rate;
        softnorm = r->drive > 0 ? 1 / soft(r->drive) : 1;
    }
};

struct MusicVoice {
    const MusicInstrument* k = nullptr; // what it plays; null when free
    float p1 = 0, p2 = 0;               // the oscillators' phases, cycles
    float hz = 0;                       // pitch
    float env = 0;                      // amplitude envelope, 0 to 1
    bool attacking = false;             // rising to full level
    bool held = true;                   // not yet let go
    float sweep = 0;             // the cutoff's sweep and the pitch's drop still to fall, 1 to 0
    float l1 = 0, l2 = 0, h = 0; // the filters' states
    uint32_t noise = 1;          // xorshift state, never 0
    int64_t gate = 0;            // samples until it is let go

    // Adds n samples (at most a block) to out. The recipe's choices are made once a block, and
    // the wave's once for the whole loop, which is where the time goes.
    template <Wave W> void run(float* out, int n, float rate) {
        const Recipe& r = *k->r;
        float f = hz * (1 + r.drop * sweep);
        float dt1 = std::min(f / rate, 0.45f), dt2 = std::min(f * r.second / rate, 0.45f);
        float a = k->lowpass;
        if (a > 0 && r.sweep > 0 && sweep > 1e-3f)
            a = 1 - std::exp(-2 * kPi * std::min(r.cutoff + r.sweep * sweep, rate / 3) / rate);
        const float ha = k->highpass, rise = k->rise, fall = k->fall, let = k->let;
        const float sustain = r.sustain, mix2 = r.mix2, nz = r.noise, drive = r.drive;
        const float gain = r.gain, norm = k->softnorm;
        const bool two = r.second > 0;
        for (int i = 0; i < n; i++) {
            if (held && gate-- <= 0) held = false;
            if (attacking) {
                env += rise;
                if (env >= 1) env = 1, attacking = false;
            } else if (held) {
                env = sustain + (env - sustain) * fall;
            } else {
                env *= let;
            }
            float x = oscillate(W, p1, dt1);
            p1 += dt1;
            if (p1 >= 1) p1 -= 1;
            if (two) {
                x += mix2 * oscillate(W, p2, dt2);
                p2 += dt2;
                if (p2 >= 1) p2 -= 1;
            }
            if (nz > 0) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                float w = float(noise) * (2.f / 4294967296.f) - 1;
                x = x * (1 - nz) + w * nz;
            }
            if (a > 0) {
                l1 += a * (x - l1);
                l2 += a * (l1 - l2);
                x = l2;
            }
            if (ha > 0) {
                h += ha * (x - h);
                x -= h;
            }
            if (drive > 0) x = soft(drive * x) * norm;
            out[i] += x * env * gain;
        }
        sweep *= n == kBlock && sweep > 1e-3f ? std::exp(-float(kBlock) / k->tau)
                                              : std::exp(-float(n) / k->tau);
        if (!attacking && env < kSilent && (!held || sustain == 0)) k = nullptr;
    }
    void play(float* out, int n, float rate) {
        switch (k->r->wave) {
        case Wave::Sine: run<Wave::Sine>(out, n, rate); break;
        case Wave::Triangle: run<Wave::Triangle>(out, n, rate); break;
        case Wave::Saw: run<Wave::Saw>(out, n, rate); break;
        case Wave::Square: run<Wave::Square>(out, n, rate); break;
        }
    }
};

// ---- Reading the score ----

namespace {

struct Reader {
    const char* s;
    const char* at;
    Instrument instrument;
    int transpose, from, to;
    uint32_t start; // the section's first sixteenth in the piece
    uint32_t step;  // the next note's sixteenth
    int length = 4; // sixteenths, until a note says otherwise
    std::vector<Note>& out;
    std::string error;

    bool fail(const std::string& why) {
        error = why + " at \"" + std::string(at).substr(0, 12) + "\"";
        return false;
    }
    void blanks() {
        while (*at == ' ' || *at == '\n') at++;
    }
    int number(int otherwise) {
        if (*at < '0' || *at > '9') return otherwise;
        int v = 0;
        while (*at >= '0' && *at <= '9') v = v * 10 + (*at++ - '0');
        return v;
    }
    bool lengthmark() {
        if (*at != ':') return true;
        at++;
        int v = number(0);
        if (v <= 0) return fail("a length of sixteenths must follow ':'");
        length = v;
        return true;
    }
    // A key name such as c4, f#3 or bb2; -1 when there is none here.
    int key() {
        static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7}; // a to g
        if (*at < 'a' || *at > 'g') return -1;
        int k = kSemis[*at++ - 'a'];
        if (*at == '#')
            at++, k++;
        else if (*at == 'b' && at[1] >= '0' && at[1] <= '9')
            at++, k--;
        int octave = number(-1);
        if (octave < 0) return -1;
        return 12 * (octave + 1) + k + transpose;
    }
    void add(int k) {
        out.push_back({step, uint16_t(length), uint8_t(std::clamp(k, 0, 127)), instrument,
                       uint8_t(from), uint8_t(to)});
    }
    // A sequence up to its end or to the ')' that closes it.
    bool sequence(int depth) {
        for (;;) {
            blanks();
            char c = *at;
            if (!c) return depth == 0 || fail("a '(' is not closed");
            if (c == ')') return depth > 0 || fail("a ')' opens nothing");
            if (c == '|') {
                if ((step - start) % kStepsPerBar) return fail("a bar line falls inside a bar");
                at++;
            } else if (c == '(') {
                at++;
                size_t first = out.size();
                uint32_t from0 = step;
                if (!sequence(depth + 1)) return false;
                at++;
                int times = number(2);
                uint32_t len = step - from0;
                size_t last = out.size();
                for (int t = 1; t < times; t++)
                    for (size_t i = first; i < last; i++) {
                        Note n = out[i];
                        n.step += len * uint32_t(t);
                        out.push_back(n);
                    }
                step += len * uint32_t(times - 1);
            } else if (c == '[') {
                at++;
                std::vector<int> keys;
                for (blanks(); *at != ']'; blanks()) {
                    int k = key();
                    if (k < 0) return fail("a chord holds key names only");
                    keys.push_back(k);
                }
                at++;
                if (!lengthmark()) return false;
                for (int k : keys) add(k);
                step += uint32_t(length);
            } else if (c == 'r' || c == 'x') {
                at++;
                if (!lengthmark()) return false;
                if (c == 'x') add(0);
                step += uint32_t(length);
            } else {
                int k = key();
                if (k < 0) return fail("not a note");
                if (!lengthmark()) return false;
                add(k);
                step += uint32_t(length);
            }
        }
    }
};

} // namespace

bool CompilePiece(const Piece& piece, Compiled& out, std::string& error) {
    out = Compiled{};
    for (const Passage& p : piece.order) {
        const Section& sec = piece.sections[size_t(p.section)];
        uint32_t steps = uint32_t(sec.bars * kStepsPerBar);
        for (const Part& part : sec.parts) {
            bool drum = part.instrument >= Instrument::Kick;
            Reader r{part.notes,
                     part.notes,
                     part.instrument,
                     drum ? 0 : p.transpose,
                     part.fromlevel,
                     part.tolevel,
                     out.steps,
                     out.steps,
                     4,
                     out.notes,
                     {}};
            if (!r.sequence(0)) {
                error = std::string(piece.name) + ", " + sec.name + ": " + r.error;
                return false;
            }
            if (r.step - out.steps != steps) {
                error = std::string(piece.name) + ", " + sec.name + ": a line fills " +
                        std::to_string(r.step - out.steps) + " sixteenths of " +
                        std::to_string(steps) + " (\"" + std::string(part.notes).substr(0, 20) +
                        "...\")";
                return false;
            }
        }
        out.steps += steps;
    }
    std::stable_sort(out.notes.begin(), out.notes.end(),
                     [](const Note& a, const Note& b) { return a.step < b.step; });
    return true;
}

const Piece& PieceOf(Tune tune) {
    for (const Piece& p : Score())
        if (p.tune == tune) return p;
    std::abort(); // every tune has its piece (tests/test_music.cpp)
}

double MusicTempo(const Piece& piece, int level) {
    double bpm = piece.tempos.front().bpm;
    for (const Tempo& t : piece.tempos)
        if (level >= t.fromlevel) bpm = t.bpm;
    return bpm;
}

// ---- The synthesizer ----

MusicSynth::MusicSynth(int samplerate) : rate(samplerate), voices(kVoices), mix(kBlock) {
    for (const Recipe& r : kInstruments) instruments.emplace_back(r, float(rate));
    for (Tune t : {Tune::Title, Tune::Battle, Tune::Victory, Tune::GameOver}) {
        Compiled c;
        std::string error;
        if (!CompilePiece(PieceOf(t), c, error)) c = Compiled{}; // tests/test_music.cpp
        pieces.push_back(std::move(c));
    }
}

MusicSynth::~MusicSynth() = default;

void MusicSynth::cue(Tune t, int lvl) {
    lvl = std::max(lvl, 1); // a piece without levels plays as at the first
    if (int(t) == tune) {
        nextlevel = lvl;
        return;
    }
    for (MusicVoice& v : voices) v.held = false;
    tune = int(t);
    level = nextlevel = lvl;
    at = 0;
    next = 0;
    started = false;
    over = false;
    due = 0;
    stepsamples = rate * 60.0 / MusicTempo(PieceOf(t), level) / 4;
}

size_t MusicSynth::passlength(Tune t, int lvl) const {
    double s = rate * 60.0 / MusicTempo(PieceOf(t), lvl) / 4;
    return size_t(std::ceil(pieces[size_t(t)].steps * s));
}

bool MusicSynth::ended() const {
    return over &&
           std::none_of(voices.begin(), voices.end(), [](const MusicVoice& v) { return v.k; });
}

void MusicSynth::trigger(const Note& n) {
    MusicVoice* v = nullptr;
    for (MusicVoice& w : voices)
        if (!w.k) {
            v = &w;
            break;
        }
    // Every voice busy: the quietest gives way, never one that is only now starting.
    auto loudness = [](const MusicVoice& w) { return w.attacking ? 2 : w.env; };
    if (!v)
        v = &*std::min_element(
            voices.begin(), voices.end(),
            [&](const MusicVoice& a, const MusicVoice& b) { return loudness(a) < loudness(b); });
    const Recipe& r = kInstruments[size_t(n.instrument)];
    uint32_t seed = uint32_t(next * 2654435761u) | 1;
    *v = MusicVoice{};
    v->k = &instruments[size_t(n.instrument)];
    v->hz = keyhz(n.key ? n.key : r.key);
    v->attacking = true;
    v->sweep = 1;
    v->noise = seed;
    v->gate = int64_t(n.steps * stepsamples * r.legato);
}

void MusicSynth::step() {
    const Compiled& c = pieces[size_t(tune)];
    while (next < c.notes.size() && c.notes[next].step == at) {
        const Note& n = c.notes[next++];
        if (level >= n.fromlevel && level <= n.tolevel) trigger(n);
    }
}

void MusicSynth::render(int16_t* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        // A block is never split by the caller: it is made whole and handed out from `mix`.
        if (ready < filled) {
            size_t k = std::min(n - done, filled - ready);
            for (size_t i = 0; i < k; i++) {
                float s = std::round(mix[ready + i] * kBus);
                out[done + i] = int16_t(std::clamp(s, -32768.f, 32767.f));
            }
            ready += k;
            done += k;
            continue;
        }
        bool playing = tune >= 0 && !over && !pieces[size_t(tune)].notes.empty();
        if (playing && due <= 0) {
            const Compiled& c = pieces[size_t(tune)];
            if (started && ++at == c.steps) {
                at = 0;
                next = 0;
                over = !PieceOf(Tune(tune)).loops;
            }
            started = true;
            if (!over) {
                if (at % kStepsPerBar == 0 && nextlevel != level) {
                    level = nextlevel;
                    stepsamples = rate * 60.0 / MusicTempo(PieceOf(Tune(tune)), level) / 4;
                }
                step();
                due += stepsamples;
            }
            continue;
        }
        int len = kBlock - int(clock % kBlock);
        if (playing) len = std::min(len, int(std::ceil(due)));
        std::fill(mix.begin(), mix.begin() + len, 0.f);
        for (MusicVoice& v : voices)
            if (v.k) v.play(mix.data(), len, float(rate));
        ready = 0;
        filled = size_t(len);
        clock += uint64_t(len);
        due -= len;
    }
}
