// The sound-track renderer's mixer and its measures: channel allocation with "oldest gives
// way", the loaded samples, channel volume and held running sum of SDL's 16-bit mixing, the
// window's limiter, peaks and the loudness envelope.
#include "mixdown.h"

#include "music/music.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

// A sample of a mono file as Mix_LoadWAV hands it to the stereo device: SDL 2.26 copies it to
// both sides by way of floats, which moves most values beyond half scale one step inwards.
int loaded(int sample) { return int(std::nearbyint(float(sample) * (1.0f / 32768) * 32767.0f)); }

// A sample as SDL_mixer adds it for a channel at kChannelVolume: C's division truncates.
int atvolume(int sample) { return sample * kChannelVolume / kFullVolume; }

// One play as it sounds on its channel: from `start` up to, not including, `end`.
struct Voice {
    int channel;
    size_t start, end;
    const Samples* sound;
};

} // namespace

Track mixdown(const std::vector<Cue>& cues, int channels, const Samples* music) {
    Track t;
    // Channel allocation, play by play.
    std::vector<Voice> voices;
    std::vector<int> playing(size_t(channels), -1); // voice on each channel, -1 when never used
    std::vector<size_t> naturalends;                // ends of the plays had none been cut
    size_t length = 0;
    for (const Cue& c : cues) {
        std::erase_if(naturalends, [&](size_t e) { return e <= c.at; });
        naturalends.push_back(c.at + c.sound->size());
        t.overlap = std::max(t.overlap, int(naturalends.size()));
        auto busy = [&](int ch) { return playing[ch] >= 0 && voices[playing[ch]].end > c.at; };
        int busycount = 0;
        for (int k = 0; k < channels; k++) busycount += busy(k);
        t.channelsused = std::max(t.channelsused, std::min(busycount + 1, channels));
        int ch = 0;
        while (ch < channels && busy(ch)) ch++;
        if (ch == channels) {
            ch = 0;
            for (int k = 1; k < channels; k++)
                if (voices[playing[k]].start < voices[playing[ch]].start) ch = k;
            voices[playing[ch]].end = c.at;
            t.cut++;
        }
        playing[ch] = int(voices.size());
        voices.push_back({ch, c.at, c.at + c.sound->size(), c.sound});
        length = std::max(length, c.at + c.sound->size());
    }

    // The sum, a block at a time, each block over the voices that sound in it.
    if (music) length = std::max(length, music->size());
    t.out.assign(length, 0);
    std::sort(voices.begin(), voices.end(),
              [](const Voice& a, const Voice& b) { return a.start < b.start; });
    const size_t block = 4096;
    std::vector<const Voice*> active;
    size_t next = 0;
    for (size_t b = 0; b < length; b += block) {
        size_t e = std::min(length, b + block);
        std::erase_if(active, [&](const Voice* v) { return v->end <= b; });
        while (next < voices.size() && voices[next].start < e) active.push_back(&voices[next++]);
        std::sort(active.begin(), active.end(),
                  [](const Voice* x, const Voice* y) { return x->channel < y->channel; });
        for (size_t n = b; n < e; n++) {
            int sum = music && n < music->size() ? (*music)[n] : 0;
            int whole = sum * kMakeUp;
            bool held = false;
            for (const Voice* v : active) {
                if (n < v->start || n >= v->end) continue;
                int x = (*v->sound)[n - v->start];
                int s = sum + atvolume(loaded(x));
                whole += x;
                sum = std::clamp(s, -32768, 32767);
                held = held || sum != s;
            }
            t.loudest = std::max<int64_t>(t.loudest, std::abs(whole));
            t.mixpeak = std::max(t.mixpeak, std::abs(sum));
            t.out[n] = Limit(int16_t(sum));
            t.limited += t.out[n] != sum * kMakeUp;
            t.clipped += held || t.out[n] >= 32767 || t.out[n] <= -32768;
        }
    }
    return t;
}

Samples readwav(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> b{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    Samples s;
    for (size_t i = 44; i + 1 < b.size(); i += 2)
        s.push_back(int16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8));
    return s;
}

double dbfs(double magnitude) {
    return magnitude > 0 ? 20 * std::log10(magnitude / 32768)
                         : -std::numeric_limits<double>::infinity();
}

int peak(const Samples& s, size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < std::min(to, s.size()); i++) p = std::max(p, std::abs(int(s[i])));
    return p;
}

double deepestdip(const Samples& s, size_t from, size_t to) {
    const size_t window = kTrackRate / 100, hop = window / 4;
    to = std::min(to, s.size());
    double highest = 0, deepest = 0;
    for (size_t w = from; w + window <= to; w += hop) {
        double energy = 0;
        for (size_t i = w; i < w + window; i++) energy += double(s[i]) * s[i];
        double rms = std::sqrt(energy / window);
        highest = std::max(highest, rms);
        if (highest > 0)
            deepest = std::max(deepest, rms > 0 ? 20 * std::log10(highest / rms)
                                                : std::numeric_limits<double>::infinity());
    }
    return deepest;
}

Samples musictrack(const std::vector<MusicChange>& changes, size_t length, int eighths) {
    MusicSynth synth(kTrackRate);
    Samples out(length, 0);
    size_t done = 0;
    for (size_t i = 0; i <= changes.size(); i++) {
        size_t until = i < changes.size() ? std::min(changes[i].at, length) : length;
        if (until > done) synth.render(out.data() + done, until - done);
        done = std::max(done, until);
        if (i < changes.size()) synth.cue(changes[i].tune, changes[i].level);
    }
    for (int16_t& s : out) s = int16_t(s * eighths / 8);
    return out;
}

int largeststep(const Samples& s, size_t from, size_t to) {
    int most = 0;
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, s.size()); i++)
        most = std::max(most, std::abs(int(s[i]) - int(s[i - 1])));
    return most;
}

double rms(const Samples& s, size_t from, size_t to) {
    to = std::min(to, s.size());
    if (to <= from) return 0;
    double energy = 0;
    for (size_t i = from; i < to; i++) energy += double(s[i]) * s[i];
    return std::sqrt(energy / double(to - from));
}
