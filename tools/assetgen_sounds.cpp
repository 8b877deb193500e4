// The three sounds, synthesised: a deep explosion, a short sharp gun shot and a sonar ping with
// its echo. Each is scaled to a peak of about -18 dBFS, so that two dozen of them playing at
// once still stay clear of harsh clipping.
#include "assetgen.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
const double kPeak = 4000; // sample value of the loudest point of every sound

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

std::vector<int16_t> normalise(const std::vector<double>& v) {
    double top = 1e-9;
    for (double s : v) top = std::max(top, std::abs(s));
    std::vector<int16_t> out;
    out.reserve(v.size());
    for (double s : v) out.push_back(int16_t(std::lround(s / top * kPeak)));
    return out;
}

// A short linear fade at both ends so that no sound starts or stops with a click.
void fadeends(std::vector<double>& v, double attack, double release) {
    size_t a = size_t(attack * kRate), r = size_t(release * kRate);
    for (size_t i = 0; i < a && i < v.size(); i++) v[i] *= double(i) / a;
    for (size_t i = 0; i < r && i < v.size(); i++) v[v.size() - 1 - i] *= double(i) / r;
}

} // namespace

std::vector<int16_t> makebombsound() {
    // Low-passed noise whose cutoff falls as it dies, over a thump sliding from 70 to 38 Hz.
    const double length = 0.55; // seconds
    std::vector<double> v(size_t(length * kRate));
    Noise n{0x1234567u};
    double lp1 = 0, lp2 = 0, phase = 0;
    for (size_t i = 0; i < v.size(); i++) {
        double t = double(i) / kRate;
        double cutoff = 2400 * std::exp(-t / 0.08) + 160; // Hz
        double k = 1 - std::exp(-2 * kPi * cutoff / kRate);
        lp1 += k * (n.next() - lp1);
        lp2 += k * (lp1 - lp2);
        double rumble = lp2 * 3.2 * std::exp(-t / 0.16);
        phase += 2 * kPi * (38 + 32 * std::exp(-t / 0.06)) / kRate;
        double thump = std::sin(phase) * std::exp(-t / 0.12);
        v[i] = rumble + 0.9 * thump;
    }
    fadeends(v, 0.002, 0.05);
    return normalise(v);
}

std::vector<int16_t> makegunsound() {
    // A crack of bright noise with a short low body under it.
    const double length = 0.14; // seconds
    std::vector<double> v(size_t(length * kRate));
    Noise n{0xBADC0DEu};
    double prev = 0, lp = 0;
    for (size_t i = 0; i < v.size(); i++) {
        double t = double(i) / kRate;
        double w = n.next();
        double bright = w - prev; // a first difference takes the dull bottom off the noise
        prev = w;
        lp += 0.25 * (w - lp);
        double crack = bright * std::exp(-t / 0.012) + 1.4 * lp * std::exp(-t / 0.03);
        double body = std::sin(2 * kPi * 160 * t) * std::exp(-t / 0.025);
        v[i] = crack + 0.6 * body;
    }
    fadeends(v, 0.0005, 0.02);
    return normalise(v);
}

std::vector<int16_t> makesonarsound() {
    // A 1 kHz ping, then the same ping 0.28 s later at 35 % as its echo.
    const double length = 0.8, echo = 0.28; // seconds
    std::vector<double> v(size_t(length * kRate));
    auto ping = [](double t) {
        if (t < 0) return 0.0;
        double attack = std::min(1.0, t / 0.004);
        return attack * std::exp(-t / 0.09) *
               (std::sin(2 * kPi * 1000 * t) + 0.15 * std::sin(2 * kPi * 2000 * t));
    };
    for (size_t i = 0; i < v.size(); i++) {
        double t = double(i) / kRate;
        v[i] = ping(t) + 0.35 * ping(t - echo);
    }
    fadeends(v, 0.0, 0.05);
    return normalise(v);
}
