// The music: the score reads as written and every line fills its bars, the battle theme grows
// with the level and lasts three minutes before it repeats, every loop joins without a click
// and every stinger ends, what the synthesizer gives out does not depend on how it is asked for,
// and the busiest game we have, with the music under it, never clips.
#include "command.h"
#include "mixdown.h"
#include "music/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

const Piece& named(const char* name) {
    for (const Piece& p : Score())
        if (std::string(p.name) == name) return p;
    throw std::runtime_error(std::string("no piece ") + name);
}

// A piece of one section and one part, for the notation's cases.
Piece oneline(const char* notes, int bars = 1) {
    return {Tune::Title, "test", true, {{1, 120}}, {{"s", bars, {{Instrument::Lead, 1, notes}}}},
            {{0, 0}}};
}

TEST(Score, EveryPieceReadsAndEveryLineFillsItsBars) {
    std::set<Tune> tunes;
    for (const Piece& p : Score()) {
        Compiled c;
        std::string error;
        EXPECT_TRUE(CompilePiece(p, c, error)) << error;
        EXPECT_FALSE(c.notes.empty()) << p.name;
        tunes.insert(p.tune);
    }
    EXPECT_EQ(tunes.size(), 4u) << "a tune without its piece";
}

TEST(Score, TheNotationReadsAsWritten) {
    struct Case {
        const char* notes;
        std::vector<std::pair<uint32_t, int>> heard; // each note's sixteenth and key
        std::vector<uint16_t> lengths;
    } cases[] = {
        {"c4:4 e4 g4:8", {{0, 60}, {4, 64}, {8, 67}}, {4, 4, 8}},
        {"a4:2 r a#4:4 bb4:8", {{0, 69}, {4, 70}, {8, 70}}, {2, 4, 8}},
        {"(c4:2 d4)2 [c5 e5]:8",
         {{0, 60}, {2, 62}, {4, 60}, {6, 62}, {8, 72}, {8, 76}},
         {2, 2, 2, 2, 8, 8}},
        {"x:4 r:12", {{0, 0}}, {4}},
    };
    for (const Case& c : cases) {
        Compiled out;
        std::string error;
        ASSERT_TRUE(CompilePiece(oneline(c.notes), out, error)) << c.notes << ": " << error;
        ASSERT_EQ(out.notes.size(), c.heard.size()) << c.notes;
        for (size_t i = 0; i < out.notes.size(); i++) {
            EXPECT_EQ(out.notes[i].step, c.heard[i].first) << c.notes << " note " << i;
            EXPECT_EQ(out.notes[i].key, c.heard[i].second) << c.notes << " note " << i;
            EXPECT_EQ(out.notes[i].steps, c.lengths[i]) << c.notes << " note " << i;
        }
    }
}

TEST(Score, ALineThatDoesNotReadOrFitIsToldWhere) {
    struct Case {
        const char* notes;
        const char* said;
    } cases[] = {
        {"c4:16 c4", "fills 32 sixteenths of 16"},
        {"c4:8", "fills 8 sixteenths of 16"},
        {"c4:0 c4:16", "a length"},
        {"(c4:16", "not closed"},
        {"c4:16)", "opens nothing"},
        {"c4:8 | c4", "bar line"},
        {"h4:16", "not a note"},
        {"[c4 x]:16", "chord"},
    };
    for (const Case& c : cases) {
        Compiled out;
        std::string error;
        EXPECT_FALSE(CompilePiece(oneline(c.notes), out, error)) << c.notes;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.notes << ": " << error;
        EXPECT_NE(error.find("test, s: "), std::string::npos) << error;
    }
}

// The battle theme's notes heard at a level: more at every step up, and new ones from 40 and
// for 51. Its pass lasts three minutes and more at every tempo, before it repeats.
TEST(Score, TheBattleGrowsWithTheLevelAndLastsThreeMinutes) {
    Compiled c;
    std::string error;
    ASSERT_TRUE(CompilePiece(named("battle"), c, error)) << error;
    size_t before = 0;
    for (int level : {1, 5, 10, 15, 25, 40, 51}) {
        size_t heard = 0;
        for (const Note& n : c.notes) heard += level >= n.fromlevel && level <= n.tolevel;
        EXPECT_GT(heard, before) << "nothing joins at level " << level;
        before = heard;
    }
    MusicSynth synth;
    for (int level : {1, 20, 40, 51})
        EXPECT_GE(synth.passlength(Tune::Battle, level), size_t(180 * kTrackRate)) << level;
    EXPECT_GT(MusicTempo(named("battle"), 51), MusicTempo(named("battle"), 1));
}

// The window's output of a piece alone at the starting volume.
Samples heard(Tune tune, int level, size_t length) {
    Samples s = musictrack({{0, tune, level}}, length, kMusicVolume);
    for (int16_t& x : s) x = Limit(x);
    return s;
}

// Across every loop's seam (where the piece goes back to its start, its notes of the end still
// ringing) no step between samples is larger than the largest inside the piece, and the level
// neither jumps nor gaps: the half second after the seam is within a few dB of the one before.
TEST(Music, EveryLoopJoinsWithoutAClickAGapOrAJump) {
    struct Case {
        Tune tune;
        int level;
    } cases[] = {{Tune::Title, 0}, {Tune::Battle, 1}, {Tune::Battle, 15}, {Tune::Battle, 51}};
    for (const Case& c : cases) {
        MusicSynth synth;
        size_t pass = synth.passlength(c.tune, c.level);
        Samples s = heard(c.tune, c.level, pass + kTrackRate);
        int inside = largeststep(s, 0, pass - 8);
        SCOPED_TRACE(std::to_string(int(c.tune)) + " at level " + std::to_string(c.level));
        EXPECT_LE(largeststep(s, pass - 8, pass + 8), inside);
        double before = dbfs(rms(s, pass - kTrackRate / 2, pass));
        double after = dbfs(rms(s, pass, pass + kTrackRate / 2));
        EXPECT_LT(std::abs(after - before), 6) << before << " dBFS, then " << after;
        EXPECT_GT(after, -40) << "a gap at the seam";
    }
}

// A stinger plays once and ends, and the music is silent after it.
TEST(Music, EveryStingerEndsInSilence) {
    for (Tune t : {Tune::Victory, Tune::GameOver}) {
        MusicSynth synth;
        synth.cue(t, 0);
        Samples s(synth.passlength(t, 0) + 3 * kTrackRate);
        synth.render(s.data(), s.size());
        EXPECT_TRUE(synth.ended()) << int(t);
        EXPECT_GT(peak(s, 0, kTrackRate), 1000) << int(t);
        EXPECT_EQ(peak(s, s.size() - kTrackRate / 2), 0) << int(t);
    }
}

// The mixer asks for a buffer at a time, of whatever size the device has: the samples are
// the same whichever way they are asked for, so the renderer gives what the window plays.
TEST(Music, TheSamplesDoNotDependOnHowTheyAreAskedFor) {
    const size_t n = 3 * kTrackRate;
    MusicSynth whole;
    whole.cue(Tune::Battle, 40);
    Samples all(n);
    whole.render(all.data(), n);
    for (size_t chunk : {size_t(1), size_t(7), size_t(333), size_t(1024)}) {
        MusicSynth bits;
        bits.cue(Tune::Battle, 40);
        Samples some(n);
        for (size_t at = 0; at < n; at += chunk)
            bits.render(some.data() + at, std::min(chunk, n - at));
        EXPECT_EQ(some, all) << "asked " << chunk << " at a time";
    }
}

// A figure the sound-track renderer printed, by its label; NaN when it is missing.
double figure(const std::string& out, const std::string& label) {
    std::string text = "\n" + out;
    size_t at = text.find("\n" + label + " ");
    return at == std::string::npos ? std::nan("") : std::atof(text.c_str() + at + label.size() + 2);
}

// The stress demo with the music under it, as the window would mix them: nothing clips in its
// busiest ten seconds or anywhere, the music sits between -30 and -16 dBFS, and the loudest
// play alone stands well above the music's peak.
TEST(Music, TheStressDemoWithMusicNeverClipsAndTheMusicSitsUnder) {
    Outcome o = runcommand(
        "'" + kBin + "/soundtrack' --figures --music '" KORBETH_SOURCE_DIR "/demos/stress.txt'");
    ASSERT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(figure(o.out, "busiest 10 s clipped"), 0) << o.out;
    EXPECT_EQ(figure(o.out, "clipped samples"), 0) << o.out;
    double music = figure(o.out, "busiest 10 s music RMS");
    EXPECT_GE(music, -30) << o.out;
    EXPECT_LE(music, -16) << o.out;
    EXPECT_GT(figure(o.out, "loudest single play"), figure(o.out, "music peak") + 3) << o.out;
}

} // namespace
