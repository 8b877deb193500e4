// This machine's part of the platform (target_posix.cpp): where the game keeps the player's own
// files by the XDG rules, where it looks for its data, and how a recording is held alone.
#include "platform/target.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// Sets or clears an environment variable for one scope, then puts back what was there.
class EnvVar {
  public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Target, StateFolderFollowsTheXdgRules) {
    const std::nullopt_t unset = std::nullopt;
    struct Case {
        std::optional<std::string> state, home;
        std::string want;
    } cases[] = {
        {"/srv/state", "/home/ann", "/srv/state/korbeth-td/"},
        {"/srv/state/", "/home/ann", "/srv/state/korbeth-td/"},
        {unset, "/home/ann", "/home/ann/.local/state/korbeth-td/"},
        {"", "/home/ann", "/home/ann/.local/state/korbeth-td/"},
        // A relative XDG_STATE_HOME is ignored, as if it were unset.
        {"state", "/home/ann", "/home/ann/.local/state/korbeth-td/"},
        {unset, "/home/ann/", "/home/ann/.local/state/korbeth-td/"},
        {"/", "/home/ann", "/korbeth-td/"},
        // Nowhere to keep anything: no folder rather than one below the current one.
        {unset, unset, ""},
        {"state", "home", ""},
    };
    for (const auto& c : cases) {
        EnvVar state("XDG_STATE_HOME", c.state), home("HOME", c.home);
        EXPECT_EQ(TargetStateFolder(), c.want) << "XDG_STATE_HOME=" << c.state.value_or("(unset)")
                                               << " HOME=" << c.home.value_or("(unset)");
    }
}

TEST(Target, DataIsLookedForBesideTheProgramFirstAndNeverInTheCurrentFolder) {
    std::vector<std::string> folders = TargetDataFolders();
    ASSERT_FALSE(folders.empty());
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(folders[0], base);
    SDL_free(base);
    for (const auto& f : folders) {
        EXPECT_EQ(f.front(), '/') << f;
        EXPECT_EQ(f.back(), '/') << f;
    }
}

// A file held alone by one handle is refused to any other, shared or alone, until that one
// closes; held shared, it is shared. Reading and writing it are never held up.
TEST(Target, ARecordingHeldAloneIsRefusedToOthersUntilClosed) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("korbeth-lock-" + std::to_string(getpid())))
            .string();
    std::FILE* writer = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(TargetLockFile(writer, true));
    std::FILE* other = std::fopen(path.c_str(), "rb");
    EXPECT_FALSE(TargetLockFile(other, false));
    EXPECT_FALSE(TargetLockFile(other, true));
    std::fputs("1 down\n", writer);
    std::fflush(writer);
    char line[16] = {};
    EXPECT_NE(std::fgets(line, sizeof line, other), nullptr);
    EXPECT_STREQ(line, "1 down\n");
    std::fclose(writer);
    EXPECT_TRUE(TargetLockFile(other, false));
    std::FILE* third = std::fopen(path.c_str(), "rb");
    EXPECT_TRUE(TargetLockFile(third, false));
    std::FILE* fourth = std::fopen(path.c_str(), "rb");
    EXPECT_FALSE(TargetLockFile(fourth, true)) << "taken alone while shared";
    for (std::FILE* f : {other, third, fourth}) std::fclose(f);
    std::filesystem::remove(path);
}

} // namespace
