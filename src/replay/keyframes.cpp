// Keyframes: a snapshot at the frame loop's flip once kEvery flips have passed since the last,
// and the flips of the screens of their own (title, victory, a button's flash) told apart from
// the loop's, since a seek into one of those replays on from the loop's last flip before it.
#include "replay/keyframes.h"

#include "state/snapshot.h"

void Keyframes::start() {
    frames.assign(1, {0, ""});
    total = 0;
    every = kEvery;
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
    if (loopflip && tick - frames.back().flip >= every) {
        frames.push_back({tick, takesnapshot(tick, 0)});
        total += frames.back().bytes.size();
        if (total > budget) thin();
    }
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

// A game too long for its keyframes: every other one goes (never the program's start), so that
// the memory stays within the budget and a seek replays twice as many flips at most.
void Keyframes::thin() {
    std::vector<Keyframe> kept;
    total = 0;
    for (size_t i = 0; i < frames.size(); i++)
        if (i % 2 == 0) {
            total += frames[i].bytes.size();
            kept.push_back(std::move(frames[i]));
        }
    frames = std::move(kept);
    every *= 2;
}
