// Loading pictures and the pixel-exact overlap test. Every picture keeps a one-bit mask of its
// opaque pixels per frame, so that the enemies' hit tests against every bullet, the game's
// hottest loop, cost a bounding-box test and a few word ANDs.
#include "platform/pinternal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

std::string loaderror;

// Converts a loaded sheet to ARGB8888 with pure black made transparent.
SDL_Surface* keyed(SDL_Surface* raw) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; x++)
            row[x] = (row[x] & 0x00FFFFFF) == 0 ? 0 : (row[x] | 0xFF000000);
    }
    SDL_UnlockSurface(s);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

void buildmasks(Image* im) {
    im->words = (im->w + 63) / 64;
    im->mask.assign(im->frames, std::vector<uint64_t>(size_t(im->words) * im->h, 0));
    SDL_LockSurface(im->sheet);
    for (int f = 0; f < im->frames; f++)
        for (int y = 0; y < im->h; y++) {
            auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(im->sheet->pixels) +
                                                  (im->fy[f] + y) * im->sheet->pitch);
            for (int x = 0; x < im->w; x++)
                if (row[im->fx[f] + x] >> 24)
                    im->mask[f][y * im->words + (x >> 6)] |= uint64_t(1) << (x & 63);
        }
    SDL_UnlockSurface(im->sheet);
}

Image* load(const char* file, int cw, int ch, int first, int count) {
    std::string looked;
    std::string path = FindDataFile(file, &looked);
    if (path.empty()) {
        SetLoadError(std::string("cannot find \"") + file + "\" (looked in " + looked + ")");
        return nullptr;
    }
    SDL_Surface* raw = SDL_LoadBMP(path.c_str());
    if (!raw) {
        SetLoadError("cannot read \"" + path + "\": " + SDL_GetError());
        return nullptr;
    }
    SDL_Surface* sheet = keyed(raw);
    SDL_FreeSurface(raw);
    if (!sheet) {
        SetLoadError("cannot convert \"" + path + "\": " + SDL_GetError());
        return nullptr;
    }
    auto* im = new Image;
    im->name = file;
    im->sheet = sheet;
    if (cw <= 0) {
        im->w = sheet->w, im->h = sheet->h, im->frames = 1;
        im->fx = {0}, im->fy = {0};
    } else {
        int across = sheet->w / cw, down = sheet->h / ch;
        if (across < 1 || first < 0 || count < 1 || first + count > across * down) {
            SetLoadError("\"" + path + "\" holds " + std::to_string(std::max(0, across * down)) +
                         " cells of " + std::to_string(cw) + "x" + std::to_string(ch) +
                         ", too few for frames " + std::to_string(first) + " to " +
                         std::to_string(first + count - 1));
            SDL_FreeSurface(sheet);
            delete im;
            return nullptr;
        }
        im->w = cw, im->h = ch, im->frames = count;
        for (int i = first; i < first + count; i++) {
            im->fx.push_back(i % across * cw);
            im->fy.push_back(i / across * ch);
        }
    }
    buildmasks(im);
    return im;
}

// Pixel-centre sampling through both placements: the slow path, for turned or stretched images.
// A canvas pixel counts for an image when its centre, taken back through the turn and the
// stretch, falls on an opaque pixel of the frame.
struct Placement {
    const Image* im;
    int f;
    float x, y, c, s, sx, sy;
    bool at(float px, float py) const {
        float dx = px - x, dy = py - y;
        float u = (dx * c + dy * s) / sx, v = (-dx * s + dy * c) / sy;
        if (u < 0 || v < 0) return false;
        int iu = int(u), iv = int(v);
        return iu < im->w && iv < im->h && im->opaque(f, iu, iv);
    }
    void box(float& x0, float& y0, float& x1, float& y1) const {
        float cx[4] = {0, float(im->w), 0, float(im->w)},
              cy[4] = {0, 0, float(im->h), float(im->h)};
        x0 = y0 = 1e30f, x1 = y1 = -1e30f;
        for (int i = 0; i < 4; i++) {
            float u = cx[i] * sx, v = cy[i] * sy;
            float X = x + u * c - v * s, Y = y + u * s + v * c;
            x0 = std::min(x0, X), x1 = std::max(x1, X), y0 = std::min(y0, Y), y1 = std::max(y1, Y);
        }
    }
};

bool overlapgeneral(const Image* i1, int x1, int y1, int f1, const Image* i2, int x2, int y2,
                    int f2, float angle, float sx, float sy) {
    if (sx == 0 || sy == 0) return false;
    float rad = angle * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    Placement a{i1, f1, float(x1), float(y1), c, s, sx, sy};
    Placement b{i2, f2, float(x2), float(y2), c, s, sx, sy};
    float ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    a.box(ax0, ay0, ax1, ay1);
    b.box(bx0, by0, bx1, by1);
    int X0 = int(std::floor(std::max(ax0, bx0))), X1 = int(std::ceil(std::min(ax1, bx1)));
    int Y0 = int(std::floor(std::max(ay0, by0))), Y1 = int(std::ceil(std::min(ay1, by1)));
    for (int py = Y0; py < Y1; py++)
        for (int px = X0; px < X1; px++)
            if (a.at(px + 0.5f, py + 0.5f) && b.at(px + 0.5f, py + 0.5f)) return true;
    return false;
}

} // namespace

void SetLoadError(const std::string& why) { loaderror = why; }
const char* LoadError() { return loaderror.c_str(); }

Image* LoadImageFile(const char* file, int) { return load(file, 0, 0, 0, 1); }

Image* LoadImageStrip(const char* file, int cw, int ch, int first, int count, int) {
    if (cw <= 0 || ch <= 0) {
        SetLoadError(std::string("\"") + file + "\": cells must be at least 1 by 1 pixel");
        return nullptr;
    }
    return load(file, cw, ch, first, count);
}

int ImageWidth(const Image* image) { return image->w; }
int ImageHeight(const Image* image) { return image->h; }
int ImageFrames(const Image* image) { return image->frames; }

// Exposed to the tests, so that both paths can be checked against each other.
bool ImagesOverlapGeneral(const Image* i1, int x1, int y1, int f1, const Image* i2, int x2, int y2,
                          int f2, float angle, float sx, float sy) {
    return overlapgeneral(i1, x1, y1, f1, i2, x2, y2, f2, angle, sx, sy);
}

bool ImagesOverlap(const Image* i1, int x1, int y1, int f1, const Image* i2, int x2, int y2,
                   int f2) {
    if (!i1 || !i2 || f1 < 0 || f1 >= i1->frames || f2 < 0 || f2 >= i2->frames) return false;
    if (gDraw.angle != 0 || gDraw.sx != 1 || gDraw.sy != 1)
        return overlapgeneral(i1, x1, y1, f1, i2, x2, y2, f2, gDraw.angle, gDraw.sx, gDraw.sy);
    // The overlap of the two boxes, in canvas pixels.
    int left = std::max(x1, x2), right = std::min(x1 + i1->w, x2 + i2->w);
    int top = std::max(y1, y2), bottom = std::min(y1 + i1->h, y2 + i2->h);
    if (left >= right || top >= bottom) return false;
    // Walk the rows of the overlap; on each row AND the two masks a word at a time, the second
    // shifted into the first's bit positions.
    int shift = x2 - x1; // pixel u of image 1 is pixel u - shift of image 2
    const uint64_t* m1 = i1->mask[f1].data();
    const uint64_t* m2 = i2->mask[f2].data();
    int u0 = left - x1, u1 = right - x1; // columns of image 1 in the overlap
    for (int y = top; y < bottom; y++) {
        const uint64_t* r1 = m1 + (y - y1) * i1->words;
        const uint64_t* r2 = m2 + (y - y2) * i2->words;
        for (int u = u0 & ~63; u < u1; u += 64) {
            uint64_t w1 = r1[u >> 6];
            // Bits of image 2 for image-1 columns u..u+63: columns u-shift.. of image 2.
            int v = u - shift;
            uint64_t w2 = 0;
            if (v >= 0) {
                int k = v >> 6, b = v & 63;
                if (k < i2->words) w2 = r2[k] >> b;
                if (b && k + 1 < i2->words) w2 |= r2[k + 1] << (64 - b);
            } else if (v > -64) {
                w2 = r2[0] << -v;
            }
            // Keep only the columns inside the overlap.
            uint64_t keep = ~uint64_t(0);
            if (u < u0) keep &= ~uint64_t(0) << (u0 - u);
            if (u1 - u < 64) keep &= (uint64_t(1) << (u1 - u)) - 1;
            if (w1 & w2 & keep) return true;
        }
    }
    return false;
}
