// The fixture of the drawing tests: the offscreen software canvas at the game's size, in a fresh
// platform, loading pictures the test writes itself into a folder of its own.
#pragma once

#include "bmpfile.h"
#include "platform/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class Offscreen : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("korbeth-draw-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        PlatformInit(Backend::HeadlessSoft);
        HeadlessDataFolderFirst(dir.string());
        PlatformReset();
        OpenScreen(840, 480, 0, 60, 0);
        SetBlend(3);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes `rows` (0xRRGGBB) as the picture `name` and loads it as the game would.
    Image* image(const char* name, const std::vector<std::vector<uint32_t>>& rows) {
        writebmp(dir / name, rows);
        Image* im = LoadImageFile(name, -1);
        EXPECT_NE(im, nullptr) << LoadError();
        return im;
    }
};
