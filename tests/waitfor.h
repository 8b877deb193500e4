// Waiting for what a test expects of a real process (a window, a pixel, a line, an exit)
// instead of sleeping: a busy machine may take many times longer than a quiet one, and a
// generous deadline costs nothing when the condition comes at once.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Long enough for a loaded two-core machine running a sanitizer build.
inline constexpr double kPatience = 60; // seconds

// Asks `ready` every `pollms` milliseconds until it says true (then true) or `seconds` have
// passed (then false, after one last try).
inline bool waitfor(const std::function<bool()>& ready, double seconds = kPatience,
                    int pollms = 50) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return ready();
        std::this_thread::sleep_for(std::chrono::milliseconds(pollms));
    }
}
