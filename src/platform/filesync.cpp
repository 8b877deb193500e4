// Files written through to the disk beside the program: a disk may take tens of milliseconds to
// say a file is safe, longer than a frame, so the wait is a thread's, never the frame's.
#include "platform/pinternal.h"

#include <atomic>
#include <cerrno>
#include <thread>

namespace {

// The sync under way, or the last one, and how it went. One still under way when the program
// ends is waited for.
struct Syncer {
    std::thread thread;
    ~Syncer() {
        if (thread.joinable()) thread.join();
    }
} syncer;
std::FILE* syncing = nullptr;
std::atomic<bool> busy{false};
bool failed = false;
int failure = 0; // errno of a failed one

// The last sync is over: its thread joined, its failure taken by whoever asks first.
bool takelast(std::FILE* file) {
    if (syncer.thread.joinable()) syncer.thread.join();
    bool ok = !(failed && syncing == file);
    if (!ok) errno = failure;
    if (syncing == file) failed = false, syncing = nullptr;
    return ok;
}

} // namespace

bool SyncFile(std::FILE* file) {
    if (busy) return true;
    if (!takelast(file)) return false;
    syncing = file;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page has no threads, and no disk of its own to wait for.
    failed = !TargetSyncFile(file);
    failure = errno;
#else
    busy = true;
    syncer.thread = std::thread([file] {
        failed = !TargetSyncFile(file);
        failure = errno;
        busy = false;
    });
#endif
    return true;
}

bool SyncFileDone(std::FILE* file) { return takelast(file); }
