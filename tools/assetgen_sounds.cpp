// The three sounds, synthesised: the cannon's explosion, the gun's shot and the radar's sonar.
// Their levels are set against whole games mixed as the window's mixer mixes them (see
// tools/soundtrack.cpp): the explosion is the loudest, the shot sits under it, and the sonar,
// started again every frame before a pulse, is quiet alone so that its copies can add up.
#include "assetgen.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// Deterministic white noise in -1..1.
struct Noise {
    uint32_t state; // xorshift state, never 0
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483647.5 - 1;
    }
};

// One-pole low-pass filter; its cutoff may change from sample to sample.
struct Lowpass {
    double y = 0;
    double operator()(double x, double cutoff) {
        y += (1 - std::exp(-2 * kPi * cutoff / kRate)) * (x - y);
        return y;
    }
};

// Scales the sound so that its loudest sample lies `db` below full scale.
std::vector<int16_t> normalise(const std::vector<double>& v, double db) {
    double top = 1e-9;
    for (double s : v) top = std::max(top, std::abs(s));
    double gain = 32767 * std::pow(10, db / 20) / top;
    std::vector<int16_t> out;
    out.reserve(v.size());
    for (double s : v) out.push_back(int16_t(std::lround(s * gain)));
    return out;
}

// A short linear fade at both ends so that no sound starts or stops with a click.
void fadeends(std::vector<double>& v, double attack, double release) {
    size_t a = size_t(attack * kRate), r = size_t(release * kRate);
    for (size_t i = 0; i < a && i < v.size(); i++) v[i] *= double(i) / a;
    for (size_t i = 0; i < r && i < v.size(); i++) v[v.size() - 1 - i] *= double(i) / r;
}

// Soft saturation: rounds off the peaks of a low tone and so adds the overtones that let a
// small speaker, which cannot move air below 150 Hz or so, still give the impression of it.
double warm(double x, double drive) { return std::tanh(drive * x) / std::tanh(drive); }

} // namespace

std::vector<int16_t> makebombsound() {
    // A crack, a boom falling from 80 to 40 Hz, rounded off so that its overtones carry it on
    // small speakers, a rumble of noise whose brightness dies away, and a few falling bits.
    const double length = 0.6; // seconds
    std::vector<double> v(size_t(length * kRate));
    Noise n{0x1234567u}, debris{0x5EED5u};
    Lowpass crackf, rumble1, rumble2, bitsf;
    double phase = 0, bits = 0;
    for (size_t i = 0; i < v.size(); i++) {
        double t = double(i) / kRate;
        double w = n.next();
        double crack = (w - crackf(w, 2500)) * std::exp(-t / 0.004);
        double cutoff = 1500 * std::exp(-t / 0.08) + 200; // Hz
        double rumble = rumble2(rumble1(w, cutoff), cutoff) * 3.5 * std::exp(-t / 0.2);
        phase += 2 * kPi * (40 + 40 * std::exp(-t / 0.06)) / kRate;
        double attack = std::min(1.0, t / 0.005);
        double boom = warm(std::sin(phase), 3) * attack * std::exp(-t / 0.17);
        // Debris: rare clicks, fewer as time goes on, each a tiny decaying knock.
        double d = debris.next();
        if (t > 0.05 && std::abs(d) > 1 - 0.0009 * std::exp(-t / 0.15)) bits = d;
        bits *= 0.995;
        double knock = bitsf(bits, 1800);
        v[i] = 0.45 * crack + rumble + 0.9 * boom + 0.5 * knock;
    }
    for (double& x : v) x = warm(x, 1.0); // denser: louder for the same peak
    fadeends(v, 0.001, 0.08);
    return normalise(v, -3.5);
}

std::vector<int16_t> makegunsound() {
    // A click of bright noise, a thump whose pitch drops from 180 to 70 Hz, and a short tail of
    // noise in the middle of the range, over in an eighth of a second.
    const double length = 0.13; // seconds
    std::vector<double> v(size_t(length * kRate));
    Noise n{0xBADC0DEu};
    Lowpass clickf, tailhi, taillo;
    double phase = 0;
    for (size_t i = 0; i < v.size(); i++) {
        double t = double(i) / kRate;
        double w = n.next();
        double click = (w - clickf(w, 2000)) * std::exp(-t / 0.0012);
        phase += 2 * kPi * (70 + 110 * std::exp(-t / 0.015)) / kRate;
        double thump = warm(std::sin(phase), 2.5) * std::min(1.0, t / 0.001) * std::exp(-t / 0.028);
        double band = tailhi(w, 3500) - taillo(w, 500);
        double tail = band * std::exp(-t / 0.035);
        v[i] = 0.8 * click + 0.8 * thump + 1.6 * tail;
    }
    fadeends(v, 0.0003, 0.025);
    return normalise(v, -11.5);
}

std::vector<int16_t> makesonarsound() {
    // A ping at 1380 Hz with a touch of its octave, quick to sound and slow to fade. The radar
    // starts it again every frame for the last frames before a pulse, so its copies must add up
    // to one steady tone instead of cancelling into a flutter: 1380 Hz fits a 60th of a second
    // exactly 23 times, and its cycle is within a hair of 32 samples, so the copies stay in step
    // whether they start on their frames or on the mixer's buffers of 512 to 2048 samples.
    // A quarter of a second long, so that one radar's copies hold at most 15 of the mixer's 32
    // channels; by then the ping has faded by 30 dB.
    const double length = 0.25, pitch = 1380; // seconds, Hz
    std::vector<double> v(size_t(length * kRate));
    for (size_t i = 0; i < v.size(); i++) {
        double t = double(i) / kRate;
        double attack = std::min(1.0, t / 0.005);
        v[i] = attack * std::exp(-t / 0.075) *
               (std::sin(2 * kPi * pitch * t) + 0.18 * std::sin(2 * kPi * 2 * pitch * t));
    }
    fadeends(v, 0.0, 0.05);
    return normalise(v, -26.5);
}
