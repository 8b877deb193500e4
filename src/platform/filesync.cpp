// Files written through to the disk beside the program: a disk may take tens of milliseconds to
// say a file is safe, longer than a frame, so the wait is a thread's, never the frame's.
#include "platform/filesync.h"

#include "platform/files.h"
#include "platform/target.h"

#include <cerrno>
#include <mutex>
#include <thread>
#include <utility>

bool (*gSyncFileHook)(std::FILE*) = TargetSyncFile;

namespace {

// The thread of the sync under way, or of the last one, and how it went: it goes round once
// more when another sync of its file was asked for meanwhile. One still under way when the
// program ends is waited for.
struct Syncer {
    std::thread thread;
    ~Syncer() {
        if (thread.joinable()) thread.join();
    }
} syncer;
std::FILE* syncing = nullptr; // the file synced now or last; only the program's thread sets it
std::mutex guard;             // over the four below, which the sync's thread shares
bool running = false;         // the thread is at work on `syncing`
bool again = false;           // a sync was asked for since its sync began: it goes round again
bool failed = false;          // a sync of `syncing` failed, not yet told
int failure = 0;              // errno of that failure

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
    {
        // What was written before this call may have missed the sync under way: the sync's
        // thread goes round once more as it ends, and the frame does not wait for it. (Another
        // file's sync is waited for below; the game syncs one recording at a time.)
        std::lock_guard lock(guard);
        if (running && syncing == file) {
            again = true;
            return true;
        }
    }
    if (!takelast(file)) return false;
    syncing = file;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page has no threads, and no disk of its own to wait for.
    failed = !gSyncFileHook(file);
    failure = errno;
#else
    running = true;
    syncer.thread = std::thread([file] {
        std::unique_lock lock(guard);
        do {
            lock.unlock();
            bool ok = gSyncFileHook(file);
            int error = errno;
            lock.lock();
            if (!ok) failed = true, failure = error;
        } while (std::exchange(again, false));
        running = false;
    });
#endif
    return true;
}

bool SyncFileDone(std::FILE* file) { return takelast(file); }

void SyncReset() {
    if (syncer.thread.joinable()) syncer.thread.join();
    syncing = nullptr;
    running = again = failed = false;
    failure = 0;
}
