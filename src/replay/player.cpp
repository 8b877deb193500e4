// The player's order after each flip: the flip's checksum, the end, the flip's input, then
// pausing. The replay runner once checked a checksum written on the last flip that watching in
// the window never reached; with one player for all, a file is refused by all or by none.
#include "replay/player.h"

#include <utility>

Player::Player(std::vector<ScriptEvent> events_, Checksums want, int64_t last, bool continuing,
               bool checkend_)
    : events(std::move(events_)), lastflip(last), goeson(continuing), checkend(checkend_) {
    verdict.want = std::move(want);
}

int64_t Player::stopafter(const std::vector<ScriptEvent>& events, const Checksums& want) {
    ReplayCheck c;
    c.want = want;
    return c.lasttick(events) + (c.stopsatlast() ? 0 : 1);
}

void Player::start() {
    while (next < events.size() && events[next].tick <= 0) GiveInput(events[next++].input());
}

void Player::rewind(int64_t tick) {
    auto after = [&](const auto& list) {
        size_t i = 0;
        while (i < list.size() && list[i].tick <= tick) i++;
        return i;
    };
    next = after(events);
    verdict.next = after(verdict.want.every);
}

bool Player::wantsum(int64_t tick) const {
    const auto& every = verdict.want.every;
    return tick == lastflip || (verdict.next < every.size() && every[verdict.next].tick == tick);
}

Next Player::flipped(int64_t tick, uint64_t sum) {
    const auto& every = verdict.want.every;
    if (verdict.next < every.size() && every[verdict.next].tick == tick) verdict.atflip(tick, sum);
    if (goeson) {
        // The state the game ended in is checked; its end itself is not played.
        if (tick == lastflip && verdict.want.hasend) verdict.atend(tick, sum, true);
        if (!verdict.ok()) return Next::Stop;
    } else if (tick >= lastflip) {
        // The file is over: a game that ends by itself has done so already.
        if (checkend) verdict.atend(tick, sum, false);
        return Next::Stop;
    }
    while (next < events.size() && events[next].tick <= tick) GiveInput(events[next++].input());
    if (goeson && tick == lastflip) return Next::GoLive;
    return tick == pauseat ? Next::Pause : Next::GoOn;
}

void Player::ended(int64_t tick, uint64_t sum) {
    if (goeson)
        verdict.fail("the game ended at tick " + std::to_string(tick) + ", before tick " +
                         std::to_string(lastflip) + " where its recording stops",
                     true);
    else
        verdict.atend(tick, sum, true);
}

void Player::stopped(int64_t tick, uint64_t sum) { verdict.atend(tick, sum, false); }
