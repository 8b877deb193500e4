// This machine's part of the platform (target_posix.cpp): where the game keeps the player's own
// files by the XDG rules, and where it looks for its data.
#include "platform/pinternal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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

} // namespace
