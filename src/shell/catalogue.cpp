// The asset catalogue: every file the game reads, in the order it reads them.
#include "shell/catalogue.h"

#include <string>

Image *whiteimg, *greenimg, *redimg, *yellowimg, *blueimg;
Image *waterimg, *water1img;
Image* townimg;
Image *gunimg[4], *cannonimg[4], *radarimg[4];
Image *bombimg, *bulletimg;
Image* explodeimg;
Image* roadimg;
Sound *bombsnd, *gunsnd, *sonarsnd;

namespace {

struct Picture {
    const char* file;
    Image** into;
};

const Picture pictures[] = {
    {"White Enemy.bmp", &whiteimg},
    {"Green Enemy.bmp", &greenimg},
    {"Red Enemy.bmp", &redimg},
    {"Yellow Enemy.bmp", &yellowimg},
    {"Blue Enemy.bmp", &blueimg},
    {"Water.bmp", &waterimg},
    {"Water1.bmp", &water1img},
    {"Town.bmp", &townimg},
    {"Gun tower 1.bmp", &gunimg[1]},
    {"Gun tower 2.bmp", &gunimg[2]},
    {"Gun tower 3.bmp", &gunimg[3]},
    {"Cannon tower 1.bmp", &cannonimg[1]},
    {"Cannon tower 2.bmp", &cannonimg[2]},
    {"Cannon tower 3.bmp", &cannonimg[3]},
    {"Radar tower 1.bmp", &radarimg[1]},
    {"Radar tower 2.bmp", &radarimg[2]},
    {"Radar tower 3.bmp", &radarimg[3]},
    {"Bomb.bmp", &bombimg},
    {"Bullet.bmp", &bulletimg},
};

struct Noise {
    const char* file;
    Sound** into;
};

const Noise sounds[] = {
    {"bomb4.wav", &bombsnd},
    {"gun shot2.wav", &gunsnd},
    {"Sonar.wav", &sonarsnd},
};

bool loaded = false;

void failed() { Fatal(LoadError()); }

} // namespace

void loadcatalogue() {
    if (loaded) return;
    for (const auto& p : pictures)
        if (!(*p.into = LoadImageFile(p.file, -1))) failed();
    if (!(explodeimg = LoadImageStrip("explode.bmp", 64, 64, 0, 10, -1))) failed();
    if (!(roadimg = LoadImageFile("Road map.bmp", -1))) failed();
    for (const auto& s : sounds)
        if (!(*s.into = LoadSoundFile(s.file, 0))) failed();
    loaded = true;
}
