// contactsheet: every picture the game loads, laid out on one PNG for looking at them together.
// Sprites, tiles and each frame of an animation strip are shown at 4x; of the window-sized
// pictures only the part that shows, at 1x when it is large. Each stands on a neutral grey with
// its file name under it in the game's own font.
//
//   contactsheet DATADIR OUT.png      (DATADIR: where the generator wrote the pictures)
#include "frontend/font.h"

#include <SDL.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const uint32_t kBackground = 0x808080; // neutral grey: transparent pixels show as this
const uint32_t kLabel = 0x141418;      // file names
const int kSheetWidth = 1760;          // pixels; wide enough for two window-sized pictures
const int kGap = 16;                   // pixels between pictures and round the sheet

struct Picture {
    std::string label;
    SDL_Surface* sheet; // ARGB8888
    int x, y, w, h;     // the part shown, pixels of the file
    int scale;          // 4, or 1 for the large part of a window-sized picture
    int width() const { return std::max(w * scale, int(label.size()) * 8); }
    int height() const { return h * scale + 4 + 16; }
};

struct Sheet {
    int w, h;
    std::vector<uint32_t> px; // 0xRRGGBB, top row first
    void put(int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
};

void draw(Sheet& s, const Picture& p, int at, int top) {
    auto* pixels = static_cast<const uint32_t*>(p.sheet->pixels);
    int pitch = p.sheet->pitch / 4;
    for (int y = 0; y < p.h * p.scale; y++)
        for (int x = 0; x < p.w * p.scale; x++) {
            uint32_t c = pixels[(p.y + y / p.scale) * pitch + p.x + x / p.scale] & 0xFFFFFF;
            if (c) s.put(at + x, top + y, c); // pure black is the game's transparent colour
        }
    int ty = top + p.h * p.scale + 4;
    for (size_t i = 0; i < p.label.size(); i++) {
        unsigned char ch = p.label[i];
        if (ch < 32 || ch > 127) continue;
        for (int row = 0; row < 16; row++)
            for (int col = 0; col < 8; col++)
                if ((kFont[ch - 32][row] << col) & 0x80)
                    s.put(at + int(i) * 8 + col, ty + row, kLabel);
    }
}

void writepng(const std::string& path, const Sheet& s) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(s.h) * (1 + 3 * size_t(s.w)));
    for (int y = 0; y < s.h; y++) {
        raw.push_back(0); // no filter
        for (int x = 0; x < s.w; x++) {
            uint32_t c = s.px[size_t(y) * s.w + x];
            raw.insert(raw.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
        }
    }
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 9) != Z_OK) {
        std::fprintf(stderr, "contactsheet: compression failed\n");
        std::exit(1);
    }
    packed.resize(size);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 3; i >= 0; i--) v.push_back(uint8_t(x >> (8 * i)));
    };
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> c;
        u32(c, uint32_t(data.size()));
        c.insert(c.end(), type, type + 4);
        c.insert(c.end(), data.begin(), data.end());
        uint32_t crc = uint32_t(crc32(0, c.data() + 4, uInt(c.size() - 4)));
        u32(c, crc);
        f.write(reinterpret_cast<const char*>(c.data()), std::streamsize(c.size()));
    };
    f.write("\x89PNG\r\n\x1a\n", 8);
    std::vector<uint8_t> header;
    u32(header, uint32_t(s.w));
    u32(header, uint32_t(s.h));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    if (!f) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: contactsheet DATADIR OUT.png\n");
        return 2;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(argv[1]))
        if (e.path().extension() == ".bmp") files.push_back(e.path());
    std::vector<Picture> pictures;
    std::vector<SDL_Surface*> loadedsheets;
    for (const fs::path& file : files) {
        SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
        if (!loaded) {
            std::fprintf(stderr, "contactsheet: cannot read %s: %s\n", file.c_str(),
                         SDL_GetError());
            return 1;
        }
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        loadedsheets.push_back(s);
        std::string name = file.filename().string();
        if (s->w > 200 && s->h > 200) {
            // A window-sized picture: only the part that shows, at 4x if that is small.
            auto* px = static_cast<const uint32_t*>(s->pixels);
            int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
            for (int y = 0; y < s->h; y++)
                for (int x = 0; x < s->w; x++)
                    if (px[y * (s->pitch / 4) + x] & 0xFFFFFF)
                        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
                        y1 = std::max(y1, y + 1);
            if (x1 <= x0) continue;
            int w = x1 - x0, h = y1 - y0;
            pictures.push_back({name, s, x0, y0, w, h, w > 200 && h > 200 ? 1 : 4});
            continue;
        }
        // A strip whose width is a whole number of its height holds square animation frames.
        int frames = s->w > s->h && s->w % s->h == 0 ? s->w / s->h : 1;
        int fw = s->w / frames;
        for (int f = 0; f < frames; f++)
            pictures.push_back(
                {frames > 1 ? name + " " + std::to_string(f) : name, s, f * fw, 0, fw, s->h, 4});
    }
    // Small to large, so that sprites share rows and the window-sized pictures come last.
    std::stable_sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        long aa = long(a.w) * a.h * a.scale * a.scale, bb = long(b.w) * b.h * b.scale * b.scale;
        return aa != bb ? aa < bb : a.label < b.label;
    });

    // Rows filled left to right; the sheet is as tall as its rows.
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = kGap, y = kGap, rowheight = 0;
    for (const Picture& p : pictures) {
        if (x + p.width() + kGap > kSheetWidth && x > kGap) {
            x = kGap;
            y += rowheight + kGap;
            rowheight = 0;
        }
        places.push_back({x, y});
        x += p.width() + kGap;
        rowheight = std::max(rowheight, p.height());
    }
    Sheet sheet{kSheetWidth, y + rowheight + kGap, {}};
    sheet.px.assign(size_t(sheet.w) * sheet.h, kBackground);
    for (size_t i = 0; i < pictures.size(); i++) draw(sheet, pictures[i], places[i].x, places[i].y);
    writepng(argv[2], sheet);
    for (SDL_Surface* s : loadedsheets) SDL_FreeSurface(s);
    std::printf("contactsheet: %zu pictures, %dx%d, %s\n", pictures.size(), sheet.w, sheet.h,
                argv[2]);
    return 0;
}
