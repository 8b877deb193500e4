// A recording is synced to the disk as a wave starts or ends even while the sync before is still
// under way: the sync asked for then runs once that one is over, after the last lines written,
// and the game's frame waits for neither.
#include "command.h"
#include "platform/filesync.h"
#include "platform/target.h"
#include "replay/recorder.h"
#include "waitfor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A disk that takes its time: the first sync holds until the test lets it go. Each sync notes
// what the file held as it began, all of which it keeps, and whether the first was let go then.
struct Sync {
    bool afterrelease;
    std::string text;
};
struct SlowDisk {
    std::mutex m;
    std::condition_variable letgo;
    bool released = false;
    bool overdue = false; // the first sync was never let go: the frame waited for it
    std::string path;
    std::vector<Sync> syncs;
} disk;

bool slowsync(std::FILE* file) {
    std::ifstream in(disk.path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::unique_lock lock(disk.m);
    disk.syncs.push_back({disk.released, text});
    if (disk.syncs.size() == 1)
        disk.overdue = !disk.letgo.wait_for(lock, std::chrono::duration<double>(kPatience),
                                            [] { return disk.released; });
    lock.unlock();
    return TargetSyncFile(file);
}

void release() {
    std::lock_guard lock(disk.m);
    disk.released = true;
    disk.letgo.notify_all();
}

TEST(RecorderSync, AWaveThatStartsWhileASyncIsUnderWayIsSyncedAfterIt) {
    fs::path d = scratchdir("slowdisk");
    disk.path = (d / "game.txt").string();
    disk.released = disk.overdue = false;
    disk.syncs.clear();
    std::string error;
    std::FILE* f = takerecording(disk.path, error);
    ASSERT_NE(f, nullptr) << error;
    Recorder rec;
    // However the test ends: the held sync let go, the file closed, the real disk back.
    struct Done {
        Recorder& rec;
        ~Done() {
            release();
            rec.close();
            gSyncFileHook = TargetSyncFile;
        }
    } done{rec};
    gSyncFileHook = slowsync;

    // A new recording is synced at once; that sync is held. The game then leaves the title for
    // level 1 and starts its wave, each of which asks for a sync while the first is held.
    rec.start(f, disk.path, recordingheader(), recordingflipat(), 0, 0);
    ASSERT_TRUE(waitfor([] {
        std::lock_guard lock(disk.m);
        return disk.syncs.size() == 1;
    }));
    rec.flipped(1, 0, 1);
    rec.flipped(2, 0, 1, true);
    ASSERT_TRUE(rec.recording());
    release();

    // Some sync begun after the held one holds the wave's flip.
    const std::string level = levelline(1, 1), flip = lastflipline(2);
    EXPECT_TRUE(waitfor([&] {
        std::lock_guard lock(disk.m);
        for (const Sync& s : disk.syncs)
            if (s.afterrelease && s.text.find(level) != std::string::npos &&
                s.text.find(flip) != std::string::npos)
                return true;
        return false;
    })) << "the sync asked for as the wave started never ran";
    {
        std::lock_guard lock(disk.m);
        EXPECT_FALSE(disk.overdue) << "the frame waited for the disk";
    }
    rec.close();
    fs::remove_all(d);
}

} // namespace
