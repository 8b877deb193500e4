// The name of every file the asset generator writes for the game, in one list: the catalogue
// loads the pictures and then the sounds in this order, the generator writes each under its
// name, and the build reads the quoted names from this file (tools/assets.cmake).
#pragma once

#define ASSET_PICTURES(X)                                                                          \
    X(kWhiteEnemy, "White Enemy.bmp")                                                              \
    X(kGreenEnemy, "Green Enemy.bmp")                                                              \
    X(kRedEnemy, "Red Enemy.bmp")                                                                  \
    X(kYellowEnemy, "Yellow Enemy.bmp")                                                            \
    X(kBlueEnemy, "Blue Enemy.bmp")                                                                \
    X(kWater, "Water.bmp")                                                                         \
    X(kWater1, "Water1.bmp")                                                                       \
    X(kTown, "Town.bmp")                                                                           \
    X(kGunTower1, "Gun tower 1.bmp")                                                               \
    X(kGunTower2, "Gun tower 2.bmp")                                                               \
    X(kGunTower3, "Gun tower 3.bmp")                                                               \
    X(kCannonTower1, "Cannon tower 1.bmp")                                                         \
    X(kCannonTower2, "Cannon tower 2.bmp")                                                         \
    X(kCannonTower3, "Cannon tower 3.bmp")                                                         \
    X(kRadarTower1, "Radar tower 1.bmp")                                                           \
    X(kRadarTower2, "Radar tower 2.bmp")                                                           \
    X(kRadarTower3, "Radar tower 3.bmp")                                                           \
    X(kBomb, "Bomb.bmp")                                                                           \
    X(kBullet, "Bullet.bmp")                                                                       \
    X(kExplode, "explode.bmp")                                                                     \
    X(kRoadMap, "Road map.bmp")

#define ASSET_SOUNDS(X)                                                                            \
    X(kBombSound, "bomb4.wav")                                                                     \
    X(kGunSound, "gun shot2.wav")                                                                  \
    X(kSonarSound, "Sonar.wav")

// Not the catalogue's: the platform gives it to the window.
#define ASSET_ICONS(X) X(kWindowIcon, "korbeth-td-icon.bmp")

enum AssetFile {
#define ASSET_ID(id, file) id,
    ASSET_PICTURES(ASSET_ID) ASSET_SOUNDS(ASSET_ID) ASSET_ICONS(ASSET_ID)
#undef ASSET_ID
        kAssetFiles
};

// The file name of each, by its AssetFile.
inline constexpr const char* assetfiles[kAssetFiles] = {
#define ASSET_NAME(id, file) file,
    ASSET_PICTURES(ASSET_NAME) ASSET_SOUNDS(ASSET_NAME) ASSET_ICONS(ASSET_NAME)
#undef ASSET_NAME
};
