// Loading pictures. Every picture keeps a one-bit mask of its opaque pixels per frame, so that
// the game's overlap test (the enemies' hit tests against every bullet, the game's hottest loop)
// costs a bounding-box test and a few word ANDs; and the runs of those pixels along each row,
// which the software canvas copies.
#include "platform/platform.h"
#include "platform/records.h"
#include "platform/run.h"

#include "platform/target.h"

#include <SDL.h>

#include <algorithm>

namespace {

std::string loaderror;

// A picture on its way (TargetDataFileLater), held as an empty image of no frames, which draws
// nothing, until AwaitPictures reads it into that image with what it was asked for.
struct Later {
    Image* image;
    int cw, ch, first, count;
};
std::vector<Later> later;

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

// From the masks: whether every pixel is opaque, and each frame's bounds and runs of opaque
// pixels, by which drawing skips what is see-through.
void survey(Image* im) {
    im->solid = true;
    im->box.clear();
    im->spans.assign(im->frames, {});
    for (int f = 0; f < im->frames; f++) {
        int x0 = im->w, y0 = im->h, x1 = -1, y1 = -1;
        for (int y = 0; y < im->h; y++)
            for (int x = 0; x < im->w;) {
                if (!im->opaque(f, x, y)) {
                    im->solid = false, x++;
                    continue;
                }
                int n = 1;
                while (x + n < im->w && im->opaque(f, x + n, y)) n++;
                im->spans[f].push_back({x, y, n});
                x0 = std::min(x0, x), x1 = std::max(x1, x + n - 1), y0 = std::min(y0, y), y1 = y;
                x += n;
            }
        im->box.push_back(x1 < 0 ? SDL_Rect{0, 0, 0, 0}
                                 : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1});
    }
}

// LoadError says that data file `file` is in none of the folders `looked` names.
void missing(const char* file, const std::string& looked) {
    SetLoadError(std::string("cannot find \"") + file + "\" (looked in " + looked + ")");
}

// Reads the picture at `path` into `im`, cut into `count` frames of cw by ch from cell `first`
// on (the whole picture as one frame when cw is 0); false, with LoadError saying why, when it
// cannot.
bool read(Image* im, const std::string& path, int cw, int ch, int first, int count) {
    SDL_Surface* raw = SDL_LoadBMP(path.c_str());
    if (!raw) {
        SetLoadError("cannot read \"" + path + "\": " + SDL_GetError());
        return false;
    }
    SDL_Surface* sheet = keyed(raw);
    SDL_FreeSurface(raw);
    if (!sheet) {
        SetLoadError("cannot convert \"" + path + "\": " + SDL_GetError());
        return false;
    }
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
            return false;
        }
        im->w = cw, im->h = ch, im->frames = count;
        for (int i = first; i < first + count; i++) {
            im->fx.push_back(i % across * cw);
            im->fy.push_back(i / across * ch);
        }
    }
    im->sheet = sheet;
    buildmasks(im);
    survey(im);
    return true;
}

Image* load(const char* file, int cw, int ch, int first, int count) {
    auto* im = new Image;
    im->name = file;
    std::string looked;
    std::string path = FindDataFile(file, &looked);
    if (path.empty() && TargetDataFileLater(file)) {
        im->frames = 0;
        later.push_back({im, cw, ch, first, count});
        return im;
    }
    if (path.empty())
        missing(file, looked);
    else if (read(im, path, cw, ch, first, count))
        return im;
    delete im;
    return nullptr;
}

} // namespace

void SetLoadError(const std::string& why) { loaderror = why; }
void ImageReset() { loaderror.clear(); }
const char* LoadError() { return loaderror.c_str(); }

Image* LoadImageFile(const char* file, int) { return load(file, 0, 0, 0, 1); }

bool AwaitPictures() {
    while (!later.empty()) {
        Later next = later.front();
        later.erase(later.begin());
        const char* file = next.image->name.c_str();
        TargetAwaitDataFile(file);
        std::string looked;
        std::string path = FindDataFile(file, &looked);
        if (path.empty()) missing(file, looked);
        if (path.empty() || !read(next.image, path, next.cw, next.ch, next.first, next.count))
            return false;
    }
    return true;
}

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

ImageMask ImageMaskOf(const Image* image, int frame) {
    return {image->mask[frame].data(), image->w, image->h, image->words};
}
