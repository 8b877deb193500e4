// Our generated pictures and sounds: every catalogue file is there with the size the game relies
// on, the road picture covers exactly the road area, the water has no hole, the sounds are
// well-formed and leave headroom, and the generator writes the same bytes on every run.
#include "enemies/road.h"
#include "harness.h"
#include "music/mixing.h"
#include "platform/platform.h"
#include "state/overlap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string bin = KORBETH_BIN_DIR;

std::vector<uint8_t> slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = v << 8 | b.at(at + i);
    return v;
}

uint32_t be(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 | b.at(at + 3);
}

// A decoded BMP, read independently of SDL so that a loader that forgives a broken header does
// not hide it.
struct Bitmap {
    int w = 0, h = 0, bpp = 0; // size in pixels, bits per pixel
    std::vector<uint32_t> px;  // 0xRRGGBB, top row first
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
    bool solid(int x, int y) const { return at(x, y) != 0; } // black is the transparent colour
    int opaque() const {
        int n = 0;
        for (uint32_t p : px) n += p != 0;
        return n;
    }
};

Bitmap readbmp(const std::string& file) {
    std::vector<uint8_t> b = slurp(bin + "/" + file);
    Bitmap m;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        ADD_FAILURE() << file << " is not a BMP";
        return m;
    }
    uint32_t off = le(b, 10, 4);
    m.w = int(le(b, 18, 4));
    int h = int(le(b, 22, 4));
    m.bpp = int(le(b, 28, 2));
    uint32_t compression = le(b, 30, 4);
    EXPECT_TRUE(m.bpp == 24 || m.bpp == 32) << file;
    EXPECT_TRUE(compression == 0 || (compression == 3 && m.bpp == 32)) << file;
    bool bottomup = h > 0;
    m.h = std::abs(h);
    size_t stride = (size_t(m.w) * m.bpp / 8 + 3) & ~size_t(3);
    EXPECT_GE(b.size(), off + stride * m.h) << file;
    if (b.size() < off + stride * m.h) return m;
    m.px.resize(size_t(m.w) * m.h);
    for (int y = 0; y < m.h; y++) {
        size_t row = off + stride * size_t(bottomup ? m.h - 1 - y : y);
        for (int x = 0; x < m.w; x++) {
            size_t p = row + size_t(x) * m.bpp / 8;
            m.px[size_t(y) * m.w + x] = uint32_t(b[p + 2]) << 16 | b[p + 1] << 8 | b[p];
        }
    }
    return m;
}

struct Picture {
    const char* file;
    int w, h; // exact size in pixels
};

const Picture pictures[] = {
    {"White Enemy.bmp", 30, 30},    {"Green Enemy.bmp", 30, 30},    {"Red Enemy.bmp", 30, 30},
    {"Yellow Enemy.bmp", 30, 30},   {"Blue Enemy.bmp", 30, 30},     {"Gun tower 1.bmp", 30, 30},
    {"Gun tower 2.bmp", 30, 30},    {"Gun tower 3.bmp", 30, 30},    {"Cannon tower 1.bmp", 30, 30},
    {"Cannon tower 2.bmp", 30, 30}, {"Cannon tower 3.bmp", 30, 30}, {"Radar tower 1.bmp", 30, 30},
    {"Radar tower 2.bmp", 30, 30},  {"Radar tower 3.bmp", 30, 30},  {"Road map.bmp", 840, 480},
    {"Town.bmp", 840, 480},         {"explode.bmp", 640, 64},       {"Bomb.bmp", 15, 15},
    {"Bullet.bmp", 5, 9},
};

TEST(Assets, EveryPictureHasItsSizeAndLoadsThroughThePlatform) {
    PlatformInit(Backend::HeadlessNone);
    for (const Picture& p : pictures) {
        Bitmap m = readbmp(p.file);
        EXPECT_EQ(m.w, p.w) << p.file;
        EXPECT_EQ(m.h, p.h) << p.file;
        EXPECT_GT(m.opaque(), 0) << p.file << " shows nothing";
        Image* im = LoadImageFile(p.file, -1);
        ASSERT_NE(im, nullptr) << LoadError();
        EXPECT_EQ(ImageWidth(im), p.w) << p.file;
        EXPECT_EQ(ImageFrames(im), 1) << p.file;
    }
    for (const char* water : {"Water.bmp", "Water1.bmp"}) {
        Bitmap m = readbmp(water);
        EXPECT_GE(m.w, 32) << water;
        EXPECT_GE(m.h, 32) << water;
        EXPECT_NE(LoadImageFile(water, -1), nullptr) << LoadError();
    }
    // The game cuts the explosion into ten 64x64 frames; every one of them must show something.
    Image* boom = LoadImageStrip("explode.bmp", 64, 64, 0, 10, -1);
    ASSERT_NE(boom, nullptr) << LoadError();
    EXPECT_EQ(ImageFrames(boom), 10);
    for (int f = 0; f < 10; f++) // a frame overlaps itself exactly when it has an opaque pixel
        EXPECT_TRUE(ImagesOverlap(boom, 0, 0, f, boom, 0, 0, f)) << "explosion frame " << f;
}

TEST(Assets, WaterTilesWithoutHolesOrSeams) {
    for (const char* water : {"Water.bmp", "Water1.bmp"}) {
        Bitmap m = readbmp(water);
        ASSERT_FALSE(m.px.empty());
        EXPECT_EQ(m.opaque(), m.w * m.h) << water << " has pure black, which shows as a hole";
        // Across the wrap from the last column to the first the colour may change no more than it
        // does between neighbouring columns inside the tile; likewise for rows.
        auto diff = [](uint32_t a, uint32_t b) {
            int d = 0;
            for (int s = 0; s < 24; s += 8) d += std::abs(int(a >> s & 255) - int(b >> s & 255));
            return d;
        };
        double inside = 0, wrapx = 0, wrapy = 0;
        for (int y = 0; y < m.h; y++) {
            for (int x = 0; x + 1 < m.w; x++) inside += diff(m.at(x, y), m.at(x + 1, y));
            wrapx += diff(m.at(m.w - 1, y), m.at(0, y));
        }
        for (int x = 0; x < m.w; x++) wrapy += diff(m.at(x, m.h - 1), m.at(x, 0));
        double percolumn = inside / (m.w - 1);
        EXPECT_LE(wrapx, 2 * percolumn) << water << " shows a seam between tiles across";
        EXPECT_LE(wrapy / m.w, 2 * percolumn / m.h) << water << " shows a seam down";
    }
}

// The picture's pixel (x, y) covers x to x + 1: a pixel is road when it lies inside one of the
// road's rectangles, so x1 and y1 are the first pixels past it.
TEST(Assets, RoadMapCoversExactlyTheRoadArea) {
    Bitmap m = readbmp("Road map.bmp");
    ASSERT_EQ(m.px.size(), size_t(840 * 480));
    int wrong = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 840; x++) {
            bool road = false;
            for (const RoadRect& r : roadarea)
                road |= x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
            if (road != m.solid(x, y) && wrong++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") is " << (road ? "road" : "water")
                              << " but the picture " << (road ? "lacks it" : "paints it");
        }
    EXPECT_EQ(wrong, 0);
}

TEST(Assets, TownStaysInItsCorner) {
    // The town is drawn over everything: beyond the corner it would hide the road and towers.
    Bitmap m = readbmp("Town.bmp");
    ASSERT_EQ(m.px.size(), size_t(840 * 480));
    int corner = 0, beyond = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 840; x++)
            if (m.solid(x, y)) ++(x < 120 && y < 60 ? corner : beyond);
    EXPECT_EQ(beyond, 0);
    EXPECT_GT(corner, 1000);
    // Something of the town stands on each side of the road's exit.
    EXPECT_TRUE(m.solid(20, 30) && m.solid(70, 30));
}

TEST(Assets, SpritesHaveShapesFitForTheirJobs) {
    const char* enemies[] = {"White Enemy.bmp", "Green Enemy.bmp", "Red Enemy.bmp",
                             "Yellow Enemy.bmp", "Blue Enemy.bmp"};
    std::vector<std::vector<bool>> masks;
    for (const char* e : enemies) {
        Bitmap m = readbmp(e);
        ASSERT_EQ(m.px.size(), 900u) << e;
        // The opaque pixels are the hit shape: a thin one lets bullets pass through.
        EXPECT_GE(m.opaque(), 900 / 2) << e;
        int x0 = 30, x1 = -1, y0 = 30, y1 = -1;
        std::vector<bool> mask;
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 30; x++) {
                mask.push_back(m.solid(x, y));
                if (!m.solid(x, y)) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
            }
        EXPECT_GE(x1 - x0 + 1, 26) << e;
        EXPECT_GE(y1 - y0 + 1, 26) << e;
        for (const auto& other : masks) EXPECT_NE(mask, other) << e << " shares a silhouette";
        masks.push_back(mask);
    }
    for (const char* kind : {"Gun", "Cannon", "Radar"}) {
        int last = 0;
        for (int level = 1; level <= 3; level++) {
            std::string file = std::string(kind) + " tower " + std::to_string(level) + ".bmp";
            int n = readbmp(file).opaque();
            EXPECT_GT(n, last) << file << " is no bigger than the level below";
            last = n;
        }
    }
    // The bullet's nose points up: an upward shot is drawn unturned.
    Bitmap bullet = readbmp("Bullet.bmp");
    auto width = [&](int y) {
        int n = 0;
        for (int x = 0; x < bullet.w; x++) n += bullet.solid(x, y);
        return n;
    };
    int top = 0;
    while (top < bullet.h && width(top) == 0) top++;
    EXPECT_LT(width(top), width(bullet.h / 2));
    // Bursts are measured from 7.5 pixels into the bomb picture: the shell is centred there.
    Bitmap bomb = readbmp("Bomb.bmp");
    double sx = 0, sy = 0;
    for (int y = 0; y < bomb.h; y++)
        for (int x = 0; x < bomb.w; x++)
            if (bomb.solid(x, y)) sx += x + 0.5, sy += y + 0.5;
    EXPECT_NEAR(sx / bomb.opaque(), 7.5, 0.5);
    EXPECT_NEAR(sy / bomb.opaque(), 7.5, 0.5);
}

// The opaque pixels of these pictures decide which shots hit, so every replay depends on them.
// They may be repainted inside, but a changed shape changes games: the demos' golden files and
// the hashes here change with it, deliberately and together.
TEST(Assets, HitShapesStayAsTheGamesWerePlayed) {
    const std::pair<const char*, uint64_t> shapes[] = {
        {"White Enemy.bmp", 0x8e1fbf47b5f735edull}, {"Green Enemy.bmp", 0xb65fcd0b18b81cafull},
        {"Red Enemy.bmp", 0xdc34d77c7cae270dull},   {"Yellow Enemy.bmp", 0x8d557367a3e09155ull},
        {"Blue Enemy.bmp", 0x73e9a1e814a47c3aull},  {"Bullet.bmp", 0x06bc4a333c597056ull},
        {"Bomb.bmp", 0x2c1067e42b23dfd6ull},
    };
    for (auto [file, expected] : shapes) {
        Bitmap m = readbmp(file);
        uint64_t h = 14695981039346656037ull; // FNV-1a over the size and one byte per pixel
        auto eat = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
        eat(uint8_t(m.w));
        eat(uint8_t(m.h));
        for (int y = 0; y < m.h; y++)
            for (int x = 0; x < m.w; x++) eat(m.solid(x, y));
        EXPECT_EQ(h, expected) << file << " has a new hit shape: 0x" << std::hex << h;
    }
}

struct Sound {
    const char* file;
    double shortest, longest; // duration bounds, seconds
    int softest;              // lowest peak that is still heard in a busy game, sample value
};

TEST(Assets, SoundsAreMonoPcmWithHeadroom) {
    // The sonar is heard as the sum of the copies a radar starts frame after frame, so one copy
    // alone may be soft; it lasts at most 16 frames, so that one radar's copies, started every
    // frame, hold no more than half of the mixer's 32 channels.
    const Sound sounds[] = {{"bomb4.wav", 0.3, 0.8, 8000},
                            {"gun shot2.wav", 0.03, 0.2, 2000},
                            {"Sonar.wav", 0.2, 16 / 60.0, 500}};
    double loudness[3] = {};
    PlatformInit(Backend::HeadlessNone);
    for (const Sound& s : sounds) {
        std::vector<uint8_t> b = slurp(bin + "/" + s.file);
        ASSERT_GE(b.size(), 44u) << s.file;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << s.file;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ") << s.file;
        EXPECT_EQ(le(b, 4, 4), b.size() - 8) << s.file;
        EXPECT_EQ(le(b, 20, 2), 1u) << s.file << ": not PCM";
        EXPECT_EQ(le(b, 22, 2), 1u) << s.file << ": not mono";
        EXPECT_EQ(le(b, 24, 4), 44100u) << s.file;
        EXPECT_EQ(le(b, 34, 2), 16u) << s.file;
        ASSERT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data") << s.file;
        uint32_t bytes = le(b, 40, 4);
        ASSERT_EQ(44 + bytes, b.size()) << s.file;
        double seconds = bytes / 2 / 44100.0;
        EXPECT_GE(seconds, s.shortest) << s.file;
        EXPECT_LE(seconds, s.longest) << s.file;
        int peak = 0;
        double energy = 0;
        for (size_t i = 44; i + 1 < b.size(); i += 2) {
            int v = int16_t(le(b, i, 2));
            peak = std::max(peak, std::abs(v));
            energy += double(v) * v;
        }
        loudness[&s - sounds] = energy / (bytes / 2);
        // A play alone passes the window's limiter untouched, as loud as its file.
        EXPECT_LE(peak, kKnee) << s.file;
        EXPECT_GE(peak, s.softest) << s.file;
        // It starts and ends near silence, so that it does not click.
        EXPECT_LE(std::abs(int(int16_t(le(b, 44, 2)))), 200) << s.file;
        EXPECT_LE(std::abs(int(int16_t(le(b, b.size() - 2, 2)))), 200) << s.file;
        EXPECT_NE(LoadSoundFile(s.file, 0), nullptr) << LoadError();
    }
    // The explosion is the loudest thing in the game.
    EXPECT_GT(loudness[0], 4 * loudness[1]);
    EXPECT_GT(loudness[0], 4 * loudness[2]);
}

uint32_t crc32(const uint8_t* p, size_t n) {
    uint32_t c = ~0u;
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        for (int k = 0; k < 8; k++) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

TEST(Assets, IconsForTheWindowAndTheDesktop) {
    Bitmap bmp = readbmp("korbeth-td-icon.bmp");
    EXPECT_EQ(bmp.w, 64);
    EXPECT_EQ(bmp.h, 64);
    // The desktop icon: a PNG whose every chunk checks out, 64x64 RGBA.
    std::vector<uint8_t> png = slurp(bin + "/korbeth-td.png");
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(png.size(), 33u);
    EXPECT_TRUE(std::equal(sig, sig + 8, png.begin()));
    std::vector<std::string> types;
    for (size_t at = 8; at + 12 <= png.size();) {
        uint32_t n = be(png, at);
        ASSERT_LE(at + 12 + n, png.size());
        types.emplace_back(png.begin() + long(at) + 4, png.begin() + long(at) + 8);
        EXPECT_EQ(crc32(&png[at + 4], n + 4), be(png, at + 8 + n)) << types.back() << " chunk";
        at += 12 + n;
    }
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    EXPECT_EQ(be(png, 16), 64u);
    EXPECT_EQ(be(png, 20), 64u);
}

TEST(Assets, GeneratorWritesTheSameBytesEveryRun) {
    fs::path root = fs::temp_directory_path() / ("korbeth-assets-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::path one = root / "one", two = root / "two";
    fs::create_directories(one);
    fs::create_directories(two);
    for (const fs::path& d : {one, two})
        ASSERT_EQ(std::system(("'" KORBETH_ASSETGEN "' '" + d.string() + "'").c_str()), 0);
    int files = 0;
    for (const auto& e : fs::directory_iterator(one)) {
        std::string name = e.path().filename().string();
        EXPECT_EQ(slurp(e.path()), slurp(two / name)) << name << " differs between runs";
        // The build's own copy is current, so the game sees what this generator draws.
        EXPECT_EQ(slurp(e.path()), slurp(fs::path(bin) / name)) << name << " is stale in bin";
        files++;
    }
    EXPECT_GE(files, 24);
    fs::remove_all(root);
}

TEST(Assets, ContactSheetShowsEveryPicture) {
    // The README's contact sheet is rewritten by this tool from the generated pictures.
    fs::path tool = fs::path(bin) / "contactsheet";
    if (!fs::exists(tool)) GTEST_SKIP() << "built without zlib";
    fs::path out = fs::temp_directory_path() / ("korbeth-sheet-" + std::to_string(getpid()));
    fs::create_directories(out);
    std::string command =
        "'" + tool.string() + "' '" + bin + "' '" + (out / "s.png").string() + "'";
    FILE* p = popen(command.c_str(), "r");
    char line[256] = {};
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    EXPECT_EQ(pclose(p), 0);
    int bmps = 0;
    for (const auto& e : fs::directory_iterator(bin)) bmps += e.path().extension() == ".bmp";
    // Every picture once, and the explosion as its ten frames.
    EXPECT_EQ(std::atoi(line + std::string(line).find(':') + 1), bmps - 1 + 10) << line;
    std::vector<uint8_t> png = slurp(out / "s.png");
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    fs::remove_all(out);
}

TEST(Assets, PlayerSeesRoadOnWaterAndTheTownAtTheCorner) {
    Bitmap road = readbmp("Road map.bmp"), town = readbmp("Town.bmp");
    bool looked = false;
    play(kStartGame, 12, Backend::HeadlessSoft, [&](uint64_t tick) {
        if (tick != 10) return;
        looked = true;
        int holes = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 660; x++) holes += HeadlessPixel(x, y) == 0;
        EXPECT_EQ(holes, 0) << "the playfield shows black where water should be";
        EXPECT_EQ(HeadlessPixel(300, 75), road.at(300, 75)) << "the road is drawn as painted";
        uint32_t water = HeadlessPixel(300, 105);
        EXPECT_GT(int(water & 255), int(water >> 16 & 255)) << "water between the runs is blue";
        EXPECT_EQ(HeadlessPixel(20, 30), town.at(20, 30)) << "the town is drawn over the road map";
    });
    EXPECT_TRUE(looked);
}

} // namespace
