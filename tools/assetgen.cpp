// assetgen OUTDIR: draws and synthesises every picture and sound the game loads, under its
// catalogue name, plus the window and desktop icons. Run by the build; the output depends on
// nothing but this code, so every run writes the same bytes.
#include "assetgen.h"

#include <cstdio>

namespace {

struct Picture {
    const char* file; // catalogue name
    Canvas (*make)(); // draws it
};

const Picture pictures[] = {
    {"White Enemy.bmp", makewhite},
    {"Green Enemy.bmp", makegreen},
    {"Red Enemy.bmp", makered},
    {"Yellow Enemy.bmp", makeyellow},
    {"Blue Enemy.bmp", makeblue},
    {"Water.bmp", makewater},
    {"Water1.bmp", makewater1},
    {"Town.bmp", maketown},
    {"Gun tower 1.bmp", [] { return makegun(1); }},
    {"Gun tower 2.bmp", [] { return makegun(2); }},
    {"Gun tower 3.bmp", [] { return makegun(3); }},
    {"Cannon tower 1.bmp", [] { return makecannon(1); }},
    {"Cannon tower 2.bmp", [] { return makecannon(2); }},
    {"Cannon tower 3.bmp", [] { return makecannon(3); }},
    {"Radar tower 1.bmp", [] { return makeradar(1); }},
    {"Radar tower 2.bmp", [] { return makeradar(2); }},
    {"Radar tower 3.bmp", [] { return makeradar(3); }},
    {"Bomb.bmp", makebomb},
    {"Bullet.bmp", makebullet},
    {"explode.bmp", makeexplode},
    {"Road map.bmp", makeroad},
};

struct Noise {
    const char* file;               // catalogue name
    std::vector<int16_t> (*make)(); // synthesises it
};

const Noise sounds[] = {
    {"bomb4.wav", makebombsound},
    {"gun shot2.wav", makegunsound},
    {"Sonar.wav", makesonarsound},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTDIR\n");
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";
    for (const Picture& p : pictures) writebmp24(dir + p.file, p.make());
    for (const Noise& s : sounds) writewav(dir + s.file, s.make());
    Canvas icon = makeicon();
    writebmp32(dir + "korbeth-td-icon.bmp", icon);
    writepng(dir + "korbeth-td.png", icon);
    return 0;
}
