// The disk's side of SyncFile (filesync.cpp): what a sync runs on its thread, which a test may
// replace with a disk of its own.
#pragma once

#include <cstdio>

// What a sync of SyncFile runs on its thread: TargetSyncFile. A test puts in one that holds
// until it lets go, the one way to ask for a sync while another is surely under way.
extern bool (*gSyncFileHook)(std::FILE* file);

// The last sync waited for and its outcome forgotten, whatever file it was of: a new run's files
// owe nothing to the last run's.
void SyncReset();
