// The level script: once per frame of a wave, spawns each kind by the level table and ends the
// level in the frame of the spawn that completes it, paying the bonus. One call runs every
// level's rules in order, so a level's end is followed at once by the next level's spawns.
#include "enemies/levels.h"

#include "enemies/enemies.h"
#include "enemies/leveltable.h"
#include "state/state.h"

#include <cstdint>
#include <limits>

namespace {

struct KindState {
    int32_t* count; // enemies of the kind spawned this level
    int32_t* timer; // frames until the kind may spawn again
    void (*create)();
};

// By SpawnKind. The script's white enemies always have 1 hit point.
const KindState kinds[kKinds] = {
    {&wcount, &wtimer, [] { createtenw(1); }},
    {&gcount, &gtimer, createteng},
    {&ycount, &ytimer, createteny},
    {&bcount, &btimer, createtenb},
    {&rcount, &rtimer, createtenr},
};

// The bonus factor is the float nearest 1.1, applied in double: a little above 1.1, which
// shows on amounts of several million.
constexpr float kBonus = 1.1f;

bool complete(const LevelRow& row) {
    if (row.ends == EndRule::white) return wcount == row.spawn[kWhite].n;
    for (int k = 0; k < kKinds; k++)
        if (row.spawn[k].n > 0 && *kinds[k].count != row.spawn[k].n) return false;
    return true;
}

void endlevel(int L, const LevelRow& row) {
    for (const KindState& k : kinds) *k.count = 0;
    for (int k = 0; k < row.covers; k++) *kinds[k].timer = row.endtimer[k];
    level = L + 1;
    waveon = 0;
    money = levelbonus(money);
}

} // namespace

int32_t levelbonus(int32_t amount) {
    double v = double(amount) * double(kBonus);
    // Past the integer range the money stays at its largest (or smallest) value.
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

void levelscript() {
    for (int L = 1; L <= kLevels; L++) {
        const LevelRow& row = levels[L - 1];
        // `level` is read afresh at every step: an end step hands over to the next level.
        for (int k = 0; k < kKinds; k++) {
            const Spawn& s = row.spawn[k];
            const KindState& ks = kinds[k];
            if (s.n > 0 && level == L && *ks.count < s.n && *ks.timer < 0) {
                ks.create();
                *ks.timer = s.every;
                *ks.count = *ks.count + 1;
            }
        }
        if (level == L && complete(row)) {
            if (row.ends == EndRule::victory)
                endstate = 1;
            else
                endlevel(L, row);
        }
    }
}
