// Keyframes: a snapshot at the frame loop's flip once kEvery flips have passed since the last,
// and the flips of the screens of their own (title, victory, a button's flash) told apart from
// the loop's, since a seek into one of those replays on from the loop's last flip before it.
#include "replay/keyframes.h"

#include "state/snapshot.h"

void Keyframes::start() {
    frames.assign(1, {0, ""});
    loop.assign(1, false);
    wave = false;
    line = Timeline{};
}

void Keyframes::played(int64_t tick, bool loopflip, bool waveon) {
    if (tick < int64_t(loop.size())) return; // played before: known already
    loop.resize(size_t(tick) + 1, false);
    loop[size_t(tick)] = loopflip;
    if (waveon && !wave) line.levels.push_back(tick);
    wave = waveon;
    if (loopflip && tick - frames.back().flip >= kEvery)
        frames.push_back({tick, takesnapshot(tick, 0)});
    line.last = tick;
}

void Keyframes::done(int64_t tick) { line.last = tick; }

int64_t Keyframes::drawfrom(int64_t to) const {
    // Beyond what was played, nothing is known: the last frame alone is drawn.
    if (to >= int64_t(loop.size())) return to;
    for (int64_t f = to - 1; f >= 1; f--)
        if (loop[size_t(f)]) return f + 1;
    return 1;
}

const Keyframe& Keyframes::before(int64_t flip) const {
    size_t i = frames.size();
    while (i > 1 && frames[i - 1].flip >= flip) i--;
    return frames[i - 1];
}

size_t Keyframes::bytes() const {
    size_t n = 0;
    for (const auto& k : frames) n += k.bytes.size();
    return n;
}
