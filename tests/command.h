// Helpers for tests that run our programs as a player or a packager would: a shell command
// with its output, scratch folders, and a program copied beside its own data files.
#pragma once

#include "ownsettings.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

inline const std::string kBin = KORBETH_BIN_DIR;

struct Outcome {
    int status;      // exit status, or -1 if the command did not exit
    std::string out; // what it wrote on standard output
};

inline Outcome runcommand(const std::string& command) {
    std::string out;
    std::FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// An empty folder of this test process's own.
inline fs::path scratchdir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("korbeth-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A scratch folder holding a copy of `program` beside copies of every picture and sound, where
// a test may then break one file.
inline fs::path programcopy(const std::string& program, const std::string& name) {
    fs::path d = scratchdir(name);
    fs::copy_file(kBin + "/" + program, d / program);
    for (auto& e : fs::directory_iterator(kBin)) {
        auto ext = e.path().extension();
        if (ext == ".bmp" || ext == ".wav") fs::copy_file(e.path(), d / e.path().filename());
    }
    return d;
}
