// The window's settings kept from one start to the next (settings.cpp): read once as the
// program starts (LoadSettings, platform.h), and written whenever one changes, beside the
// frame, never in its path.
#pragma once

// Once a frame, and in the window's waits: a setting changed since the last look is written
// (cheap when none did). Nothing happens until LoadSettings has been called.
void SettingsCheck();
// The window opened: it takes the size and the full screen the settings hold.
void SettingsWindowOpened();
// Waits for the last write under way, as the program ends.
void SettingsClose();
// Nothing kept from here on, as before LoadSettings: the headless backends keep no settings.
void SettingsReset();
