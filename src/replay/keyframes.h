// The keyframes of a recording being watched: snapshots in memory, taken as the recording is
// first played through unseen, about a second apart, so that a seek anywhere replays a second or
// so of flips; beside them, which flips were the frame loop's own and where each level's wave
// started, for the timeline. They are a cache of the recording, made by playing it.
#pragma once

#include "platform/driver.h"

#include <cstdint>
#include <string>
#include <vector>

struct Keyframe {
    int64_t flip;      // taken after this flip, its input handed over
    std::string bytes; // the snapshot; none for the program's start, which the shell keeps
};

class Keyframes {
  public:
    // Flips between two keyframes at most, while the frame loop runs, as long as they fit in
    // `budget` bytes; past it every other one is let go, and the spacing doubles.
    static constexpr int64_t kEvery = 60;
    static constexpr size_t kBudget = 64u << 20;
    explicit Keyframes(size_t budget = kBudget) : budget(budget) {}

    // Forgets every keyframe but the first: the program's start, before its first flip.
    void start();
    // After flip `tick` of the first play: takes a keyframe when one is due and may be taken
    // (`loopflip`), and notes whether it was the frame loop's own and whether a wave began.
    void played(int64_t tick, bool loopflip, bool waveon);
    // The play is over after flip `tick`: what lies after it is unknown.
    void done(int64_t tick);

    // The first frame to draw to show flip `to` whole: the one after the frame loop's last flip
    // before it (the screens of their own draw over the frame before them).
    int64_t drawfrom(int64_t to) const;
    // The newest keyframe before flip `flip`.
    const Keyframe& before(int64_t flip) const;

    const Timeline& timeline() const { return line; }
    size_t count() const { return frames.size(); }
    size_t bytes() const { return total; }
    int64_t spacing() const { return every; }

  private:
    void thin();

    size_t budget;
    size_t total = 0;             // the keyframes' bytes
    int64_t every = kEvery;       // flips between two keyframes, at most
    std::vector<Keyframe> frames; // in flip order
    std::vector<bool> loop;       // by flip: the frame loop's own
    bool wave = false;            // the last flip played had a wave on
    Timeline line;
};
