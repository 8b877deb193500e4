// Placeholder: drawing, the window and sound land with the platform work.
#include "platform/pinternal.h"
// The window, sound and drawing calls below do nothing; the draw setters still write gDraw, so its
// values can be read back though nothing is drawn.
void RenderPresent() {}
void RenderReset() {}
void SoundOpen() {}
void SoundReset() {}
void WindowOpen(int, int) {}
void WindowPumpEvents() {}
void WindowPause(int) {}
void WindowClose() {}
void Cls() {}
void SetBlend(int mode) { gDraw.blend = mode; }
void SetColor(int r, int g, int b) { gDraw.r = r, gDraw.g = g, gDraw.b = b; }
void SetAlpha(float a) { gDraw.alpha = a; }
void SetDrawAngle(float d) { gDraw.angle = d; }
void SetDrawScale(float sx, float sy) { gDraw.sx = sx, gDraw.sy = sy; }
void DrawImageAt(Image*, float, float, int) {}
void DrawTiled(Image*, float, float, int) {}
void DrawRect(float, float, float, float) {}
void DrawOval(float, float, float, float) {}
// Text is still logged with its position, since the log doesn't depend on drawing.
void DrawTextAt(const char* t, float x, float y) { LogText(t, x, y); }
const uint8_t kFont[96][16] = {};
Sound* LoadSoundFile(const char* file, int) {
    auto* s = new Sound;
    s->name = file;
    // Each load adds an entry with a count of 0; Play finds entries by name, so its count goes up
    // without any sound.
    gCounters.plays.push_back({file, 0});
    return s;
}
void Play(Sound* s) {
    for (auto& p : gCounters.plays)
        if (p.first == s->name) p.second++;
}
