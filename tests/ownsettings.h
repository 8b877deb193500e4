// Every game a test starts keeps its settings in a folder of the test program's own, never in
// the user's ~/.config: the folder is made as the program starts and named in XDG_CONFIG_HOME,
// which every game it starts inherits, and removed as it ends. It holds a settings file already,
// so no game shows its first start's hint over the pixels a test compares, and in it Escape ends
// at once, as the tests written before Escape asked expect; a test of the settings themselves
// points XDG_CONFIG_HOME at a folder of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

// The settings every test's game starts from unless the test says otherwise.
inline const char* const kTestSettings = "# the tests' own\nconfirm_before_ending = off\n";

// Writes `text` as the settings file of the settings folder `config` (XDG_CONFIG_HOME's).
inline void seedsettings(const std::filesystem::path& config, const std::string& text) {
    std::filesystem::create_directories(config / "korbeth-td");
    std::ofstream(config / "korbeth-td" / "settings.ini", std::ios::trunc) << text;
}

struct OwnSettings {
    std::filesystem::path folder;
    pid_t owner = getpid(); // a forked child leaves the folder to its parent
    OwnSettings() {
        folder = std::filesystem::temp_directory_path() /
                 ("korbeth-tests-config-" + std::to_string(owner));
        seedsettings(folder, kTestSettings);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~OwnSettings() {
        std::error_code ignored;
        if (getpid() == owner) std::filesystem::remove_all(folder, ignored);
    }
};
inline const OwnSettings kOwnSettings;
