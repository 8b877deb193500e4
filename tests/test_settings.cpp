// The settings' text alone: what each kind of line reads as, and what a run keeps of what it
// changed; the file itself is the window's, tested where the game runs in one.
#include "frontend/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every line of a file read, one case a row: the setting it leaves and the complaint it makes.
TEST(Settings, EachLineIsReadOrLeavesItsDefaultWithOneComplaint) {
    struct Case {
        const char* text;
        Settings want;
        std::vector<std::string> complaints;
    };
    auto with = [](auto set) {
        Settings s;
        set(s);
        return s;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"# a comment\n; another\n\n   \n", {}, {}},
        {"effects_volume = 3\n", with([](Settings& s) { s.effects = 3; }), {}},
        {"  music_volume=2  \r\n", with([](Settings& s) { s.music = 2; }), {}},
        {"sound_off = on\nmusic_off = yes\nfull_screen = true\nwhole_number_scaling = 1\n",
         with([](Settings& s) { s.soundoff = s.musicoff = s.fullscreen = s.integerscale = true; }),
         {}},
        {"confirm_before_ending = off\npause_when_unseen = no\n",
         with([](Settings& s) { s.confirmend = s.pausehidden = false; }),
         {}},
        {"window_width = 1280\nwindow_height = 720", // no newline at its end
         with([](Settings& s) { s.windoww = 1280, s.windowh = 720; }),
         {}},
        {"effects_volume = 0\n", with([](Settings& s) { s.effects = 0; }), {}},
        {"effects_volume = 2   # 0 to 8\n", with([](Settings& s) { s.effects = 2; }), {}},
        {"effects_volume = 9\nmusic_volume = 3\n",
         with([](Settings& s) { s.music = 3; }),
         {"line 1: effects_volume is 0 to 8, not \"9\""}},
        {"music_volume = 0\nsound_off = on\n",
         with([](Settings& s) { s.soundoff = true; }),
         {"line 1: music_volume is 1 to 8, not \"0\""}},
        {"sound_off = on\nwindow_width = 100\n",
         with([](Settings& s) { s.soundoff = true; }),
         {"line 2: window_width is 420 to 16384, not \"100\""}},
        {"sound_off = on\neffects_volume = 5x\n",
         with([](Settings& s) { s.soundoff = true; }),
         {"line 2: effects_volume is 0 to 8, not \"5x\""}},
        {"sound_off = on\nfull_screen = maybe\n",
         with([](Settings& s) { s.soundoff = true; }),
         {"line 2: full_screen is on or off, not \"maybe\""}},
        {"sound_off = on\nvolume = 3\n",
         with([](Settings& s) { s.soundoff = true; }),
         {"line 2: no setting is called \"volume\""}},
        {"sound_off = on\neffects_volume 3\n",
         with([](Settings& s) { s.soundoff = true; }),
         {"line 2: not \"key = value\""}},
        {"sound_off = on\nmusic_volume = \n",
         with([](Settings& s) { s.soundoff = true; }),
         {"line 2: music_volume is 1 to 8, not \"\""}},
        // A later line wins, as a person adding one at the foot expects.
        {"effects_volume = 2\neffects_volume = 4\n", with([](Settings& s) { s.effects = 4; }), {}},
        // Garbage: nothing read, one complaint for the whole of it.
        {"\x7f"
         "ELF\x02\x01\x01\n\xff\xfe=\x01\n<html>\n",
         {},
         {"no line holds a setting (3 lines not read)"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> complaints;
        Settings got = ReadSettings(c.text, &complaints);
        EXPECT_TRUE(got == c.want) << c.text << "\nreads back as\n" << WriteSettings(got);
        EXPECT_EQ(complaints, c.complaints) << c.text;
    }
}

// What is written reads back as it was, every setting at an end of its range, under a comment.
TEST(Settings, WrittenTextReadsBackAsItWas) {
    Settings ends[2];
    ends[1] = {0, 1, true, true, true, true, 420, 240, false, false};
    Settings far = {8, 8, false, false, false, false, 16384, 16384, true, true};
    for (const Settings& s : {ends[0], ends[1], far}) {
        std::string text = WriteSettings(s);
        EXPECT_EQ(text.substr(0, 2), "# ");
        std::vector<std::string> complaints;
        EXPECT_TRUE(ReadSettings(text, &complaints) == s) << text;
        EXPECT_TRUE(complaints.empty()) << text;
    }
}

// A run keeps what it changed and nothing of its command line: a setting that stands as the
// run began keeps what was read, one changed is kept, even once changed back.
TEST(Settings, ARunKeepsWhatItChangedAndNothingOfItsCommandLine) {
    Settings read;         // what the file held
    read.music = 3;        // the player's music, lowered in an earlier run
    Settings start = read; // the run began with --music-volume 8 and --integer-scale
    start.music = 8, start.integerscale = true;
    unsigned changed = 0;
    struct Step {
        const char* what;
        void (*change)(Settings& now);
        int music;         // kept
        bool integerscale; // kept
        int effects;       // kept
    } steps[] = {
        {"nothing changed", [](Settings&) {}, 3, false, 8},
        {"the effects lowered", [](Settings& s) { s.effects = 5; }, 3, false, 5},
        {"crisp pixels off", [](Settings& s) { s.integerscale = false; }, 3, false, 5},
        {"and on again", [](Settings& s) { s.integerscale = true; }, 3, true, 5},
        {"the music to 7", [](Settings& s) { s.music = 7; }, 7, true, 5},
        {"and back to 8", [](Settings& s) { s.music = 8; }, 8, true, 5},
    };
    Settings now = start;
    for (const Step& s : steps) {
        s.change(now);
        Settings kept = KeepSettings(read, start, now, &changed);
        EXPECT_EQ(kept.music, s.music) << s.what;
        EXPECT_EQ(kept.integerscale, s.integerscale) << s.what;
        EXPECT_EQ(kept.effects, s.effects) << s.what;
    }
}

} // namespace
