// The asset catalogue: every file the game reads, in the order it reads them.
#include "assets/catalogue.h"

#include "assets/assetfiles.h"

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

// Where each picture goes, in the list's order; the explosion, cut into its frames, and the
// road map follow them.
struct Picture {
    AssetFile file;
    Image** into;
};

const Picture pictures[] = {
    {kWhiteEnemy, &whiteimg},       {kGreenEnemy, &greenimg},
    {kRedEnemy, &redimg},           {kYellowEnemy, &yellowimg},
    {kBlueEnemy, &blueimg},         {kWater, &waterimg},
    {kWater1, &water1img},          {kTown, &townimg},
    {kGunTower1, &gunimg[1]},       {kGunTower2, &gunimg[2]},
    {kGunTower3, &gunimg[3]},       {kCannonTower1, &cannonimg[1]},
    {kCannonTower2, &cannonimg[2]}, {kCannonTower3, &cannonimg[3]},
    {kRadarTower1, &radarimg[1]},   {kRadarTower2, &radarimg[2]},
    {kRadarTower3, &radarimg[3]},   {kBomb, &bombimg},
    {kBullet, &bulletimg},
};

struct Noise {
    AssetFile file;
    Sound** into;
};

const Noise sounds[] = {
    {kBombSound, &bombsnd},
    {kGunSound, &gunsnd},
    {kSonarSound, &sonarsnd},
};

bool loaded = false;

void failed() { Fatal(LoadError()); }

} // namespace

void loadcatalogue() {
    if (loaded) return;
    for (const auto& p : pictures)
        if (!(*p.into = LoadImageFile(assetfiles[p.file], -1))) failed();
    if (!(explodeimg = LoadImageStrip(assetfiles[kExplode], 64, 64, 0, 10, -1))) failed();
    if (!(roadimg = LoadImageFile(assetfiles[kRoadMap], -1))) failed();
    for (const auto& s : sounds)
        if (!(*s.into = LoadSoundFile(assetfiles[s.file], 0))) failed();
    loaded = true;
}
