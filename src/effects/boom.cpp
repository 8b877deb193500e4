// An explosion: ten frames of the strip, each shown for four updates, centred on its point.
// It harms nothing, and the game reset leaves it to play to its end.
#include "state/boom.h"

#include "assets/catalogue.h"
#include "effects/effects.h"
#include "platform/platform.h"
#include "state/state.h"

void createboom(float x, float y) {
    auto* b = new TBoom;
    b->x = x;
    b->y = y;
    b->scale = 1;
    b->timer = 0;
    boomlist.append(b);
    Play(bombsnd); // a fresh channel each time, so explosions close together all sound
}

void TBoom::Update() {
    SetAlpha(0.8f);
    DrawImageAt(explodeimg, x - 32, y - 32, frame);
    SetAlpha(1);
    timer = timer + 1;
    if (timer > 3) {
        frame = frame + 1;
        timer = 0;
    }
    if (frame == 10) boomlist.remove(this);
}
