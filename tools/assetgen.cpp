// assetgen OUTDIR [ICOFILE]: draws and synthesises every picture and sound the game loads,
// under its name in the game's list of files, plus the window and desktop icons, and the
// program's icon for Windows when ICOFILE is given; assetgen --web OUTDIR draws the web
// page's icons alone. Run by the build; the output depends on nothing but this code, so every
// run writes the same bytes.
#include "assetgen.h"

#include "assets/assetfiles.h"

#include <cstdio>

namespace {

struct Picture {
    AssetFile file;   // the name it is written under
    Canvas (*make)(); // draws it
};

const Picture pictures[] = {
    {kWhiteEnemy, makewhite},
    {kGreenEnemy, makegreen},
    {kRedEnemy, makered},
    {kYellowEnemy, makeyellow},
    {kBlueEnemy, makeblue},
    {kWater, makewater},
    {kWater1, makewater1},
    {kTown, maketown},
    {kGunTower1, [] { return makegun(1); }},
    {kGunTower2, [] { return makegun(2); }},
    {kGunTower3, [] { return makegun(3); }},
    {kCannonTower1, [] { return makecannon(1); }},
    {kCannonTower2, [] { return makecannon(2); }},
    {kCannonTower3, [] { return makecannon(3); }},
    {kRadarTower1, [] { return makeradar(1); }},
    {kRadarTower2, [] { return makeradar(2); }},
    {kRadarTower3, [] { return makeradar(3); }},
    {kBomb, makebomb},
    {kBullet, makebullet},
    {kExplode, makeexplode},
    {kRoadMap, makeroad},
};

struct Noise {
    AssetFile file;                 // the name it is written under
    std::vector<int16_t> (*make)(); // synthesises it
};

const Noise sounds[] = {
    {kBombSound, makebombsound},
    {kGunSound, makegunsound},
    {kSonarSound, makesonarsound},
};

// The page's icons, for a phone's home screen and the browser's install: the desktop icon
// scaled up, and one for launchers that cut their own shape. Written by "assetgen --web OUTDIR"
// into the web build only.
int webicons(const std::string& dir) {
    Canvas icon = makeicon();
    writepngpacked(dir + "korbeth-td-192.png", scaledup(icon, 192 / icon.w));
    writepngpacked(dir + "korbeth-td-512.png", scaledup(icon, 512 / icon.w));
    writepngpacked(dir + "korbeth-td-maskable.png", makemaskableicon(512));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--web") return webicons(std::string(argv[2]) + "/");
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: assetgen OUTDIR [ICOFILE] | assetgen --web OUTDIR\n");
        return 2;
    }
    std::string dir = std::string(argv[1]) + "/";
    bool written[kAssetFiles] = {};
    for (const Picture& p : pictures) {
        writebmp24(dir + assetfiles[p.file], p.make());
        written[p.file] = true;
    }
    for (const Noise& s : sounds) {
        writewav(dir + assetfiles[s.file], s.make());
        written[s.file] = true;
    }
    Canvas icon = makeicon();
    writebmp32(dir + assetfiles[kWindowIcon], icon);
    written[kWindowIcon] = true;
    writepng(dir + "korbeth-td.png", icon); // the desktop's, installed with the menu entry
    // korbeth-td.exe's, which Explorer, the Start menu and the taskbar show: each size they ask
    // for drawn, so that none is scaled from another by Windows.
    if (argc == 3)
        writeico(argv[2], {scaleddown(icon, 16), scaleddown(icon, 24), scaleddown(icon, 32),
                           scaleddown(icon, 48), icon, scaledup(icon, 256 / icon.w)});
    // The build expects every listed file; one the generator does not know would be missing.
    for (int f = 0; f < kAssetFiles; f++)
        if (!written[f]) {
            std::fprintf(stderr, "assetgen: nothing draws %s\n", assetfiles[f]);
            return 1;
        }
    return 0;
}
