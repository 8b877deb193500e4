// Nothing: what the platform's own files share now stands in a header for each concern
// (records.h, screen.h, input.h, window.h, sound.h, pad.h, run.h, pacing.h, counters.h,
// filesync.h), each included where it is used. No file includes this one.
#pragma once
