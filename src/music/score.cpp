// The score: the title theme, the battle theme that grows with the level, and the stingers for
// victory and game over, as lines of notes for the synthesizer (music.cpp). How a line is
// written, and how an instrument is added: docs/assets.md.
#include "music/music.h"

namespace {

// The battle theme's layers join as the waves get harder: drums, bass and pad from level 1,
// the snare from 5, the arpeggio from 10, the tune from 15, the bells from 25; from level 40
// brass stabs and running hats, and for level 51 the brass doubles the tune.
// clang-format off
std::vector<Piece> makescore() {
    // A line that fails to read, or that does not fill its section's bars of sixteen sixteenths,
    // makes CompilePiece reject the whole piece, and MusicSynth then holds an empty one, so the
    // tune is silent. Bar lines `|` are checked too: each must fall on a multiple of sixteen. A
    // length stays in force over notes, rests, chords and groups until another is given, and each
    // line starts again at 4. The order of the pieces here does not matter, since PieceOf looks
    // them up by tune, but a second piece for the same tune would never be found.
    std::vector<Piece> score;
    // The title has a single tempo, so any level plays it at 84: at 44100 Hz a sixteenth is 44100
    // * 60 / 84 / 4 = 7875 samples, and the two sections of 128 sixteenths loop after 2,016,000
    // samples, about 46 seconds. In the Pluck line `(f4:2 a4 c5 a4)2` is four notes of 2 played
    // twice, 16 sixteenths or one bar; the later groups leave out `:2` because the length carries
    // over. The last list is the order of play: each pair is a section's index, counted from 0 in
    // the list above it, and a transposition.
    score.push_back({Tune::Title, "title", true, {{1, 84}}, {
        {"title a", 8, {
            {Instrument::Pad, 1,
              "[a3 c4 e4]:16 | [a3 c4 f4] | [g3 c4 e4] | [g3 b3 d4] | [a3 c4 e4] | [a3 c4 f4] | "
              "[a3 d4 f4] | [g#3 b3 e4]"},
            {Instrument::Bass, 1, "a2:16 | f2 | c3 | g2 | a2 | f2 | d2 | e2"},
            {Instrument::Bell, 1,
              "e5:4 c5:2 d5 e5:4 a4 | f5:6 e5:2 c5:8 | e5:4 g5 e5 c5 | d5:12 r:4 | "
              "e5:4 c5:2 d5 e5:4 a5 | a5:6 g5:2 f5:4 c5 | d5:4 f5 e5 d5 | b4:12 r:4"},
        }},
        {"title b", 8, {
            {Instrument::Pad, 1,
              "[a3 c4 f4]:16 | [g3 b3 d4] | [g3 b3 e4] | [a3 c4 e4] | [a3 c4 f4] | [g3 b3 d4] | "
              "[g#3 b3 e4] | [g#3 b3 e4]"},
            {Instrument::Bass, 1, "f2:16 | g2 | e2 | a2 | f2 | g2 | e2 | e2"},
            {Instrument::Pluck, 1,
              "(f4:2 a4 c5 a4)2 | (g4 b4 d5 b4)2 | (e4 g4 b4 g4)2 | (a4 c5 e5 c5)2 | "
              "(f4 a4 c5 a4)2 | (g4 b4 d5 b4)2 | (e4 g#4 b4 g#4)2 | e4 g#4 b4 d5 e5 d5 b4 g#4"},
            {Instrument::Bell, 1,
              "c6:4 a5 f5 a5 | b5 g5 d5 g5 | b5:6 a5:2 g5:4 e5 | a5:8 e5 | c6:4 a5 f5 c6 | "
              "d6 b5 g5 d6 | e6:8 d6:4 b5 | g#5:12 r:4"},
        }},
    }, {{0, 0}, {1, 0}}});

    // Tempos must stay lowest level first, because MusicTempo keeps the last entry the level
    // reaches: level 45 passes 128 and 134 and ends on 140. All layers are compiled together and
    // step() picks those for the level, so a harder wave needs no new reading. The closing list
    // indexes the sections from 0 (drive) to 4 (call): fourteen passages of 128 sixteenths, 1792
    // in all, or 210 seconds at level 1. Its second number lifts a passage by semitones, so a4,
    // key 69, sounds as 71 in {1, 2}; drums ignore it. A section inserted in the middle shifts
    // these indexes, which nothing checks.
    score.push_back({Tune::Battle, "battle", true, {{1, 128}, {20, 134}, {40, 140}, {51, 148}}, {
        {"drive", 8, {
            {Instrument::Kick, 1,
              "(x:4 x x x)8"},
            {Instrument::Snare, 5,
              "(r:4 x r x)7 | r:4 x x:2 x x:1 x x x"},
            {Instrument::Hat, 1,
              "(r:2 x)32"},
            {Instrument::Hat, 40,
              "(x:1)128"},
            {Instrument::Bass, 1,
              "(a2:2 a2 a3 a2)2 | (a2:2 a2 a3 a2)2 | (f2:2 f2 f3 f2)2 | (f2:2 f2 f3 f2)2 | "
              "(g2:2 g2 g3 g2)2 | (g2:2 g2 g3 g2)2 | (e2:2 e2 e3 e2)2 | (e2:2 e2 e3 e2)2"},
            {Instrument::Pad, 1,
              "[a3 c4 e4]:16 | [a3 c4 e4]:16 | [a3 c4 f4]:16 | [a3 c4 f4]:16 | [g3 b3 d4]:16 | "
              "[g3 b3 d4]:16 | [g#3 b3 e4]:16 | [g#3 b3 e4]:16"},
            {Instrument::Pluck, 10,
              "(a4:1 c5 e5 a5 e5 c5 a4 c5)2 | (a4:1 c5 e5 a5 e5 c5 a4 c5)2 | "
              "(f4:1 a4 c5 f5 c5 a4 f4 a4)2 | (f4:1 a4 c5 f5 c5 a4 f4 a4)2 | "
              "(g4:1 b4 d5 g5 d5 b4 g4 b4)2 | (g4:1 b4 d5 g5 d5 b4 g4 b4)2 | "
              "(e4:1 g#4 b4 e5 b4 g#4 e4 g#4)2 | (e4:1 g#4 b4 e5 b4 g#4 e4 g#4)2"},
            {Instrument::Bell, 25,
              "r:4 c6 r e6 | r:4 c6 r e6 | r:4 a5 r c6 | r:4 a5 r c6 | r:4 b5 r d6 | "
              "r:4 b5 r d6 | r:4 g#5 r b5 | r:4 g#5 r b5"},
            {Instrument::Brass, 40,
              "[a4 c5 e5]:3 [a4 c5 e5] [a4 c5 e5]:2 r:8 | "
              "[a4 c5 e5]:3 [a4 c5 e5] [a4 c5 e5]:2 r:8 | "
              "[a4 c5 f5]:3 [a4 c5 f5] [a4 c5 f5]:2 r:8 | "
              "[a4 c5 f5]:3 [a4 c5 f5] [a4 c5 f5]:2 r:8 | "
              "[g4 b4 d5]:3 [g4 b4 d5] [g4 b4 d5]:2 r:8 | "
              "[g4 b4 d5]:3 [g4 b4 d5] [g4 b4 d5]:2 r:8 | "
              "[g#4 b4 e5]:3 [g#4 b4 e5] [g#4 b4 e5]:2 r:8 | "
              "[g#4 b4 e5]:3 [g#4 b4 e5] [g#4 b4 e5]:2 r:8"},
        }},
        {"theme", 8, {
            {Instrument::Kick, 1,
              "(x:4 x x x)8"},
            {Instrument::Snare, 5,
              "(r:4 x r x)7 | r:4 x x:2 x x:1 x x x"},
            {Instrument::Hat, 1,
              "(r:2 x)32"},
            {Instrument::Hat, 40,
              "(x:1)128"},
            {Instrument::Bass, 1,
              "(a2:2 a2 a3 a2)2 | (f2:2 f2 f3 f2)2 | (c3:2 c3 c4 c3)2 | (g2:2 g2 g3 g2)2 | "
              "(a2:2 a2 a3 a2)2 | (f2:2 f2 f3 f2)2 | (e2:2 e2 e3 e2)2 | (e2:2 e2 e3 e2)2"},
            {Instrument::Pad, 1,
              "[a3 c4 e4]:16 | [a3 c4 f4]:16 | [g3 c4 e4]:16 | [g3 b3 d4]:16 | [a3 c4 e4]:16 | "
              "[a3 c4 f4]:16 | [g#3 b3 e4]:16 | [g#3 b3 e4]:16"},
            {Instrument::Pluck, 10,
              "(a4:1 c5 e5 a5 e5 c5 a4 c5)2 | (f4:1 a4 c5 f5 c5 a4 f4 a4)2 | "
              "(c5:1 e5 g5 c6 g5 e5 c5 e5)2 | (g4:1 b4 d5 g5 d5 b4 g4 b4)2 | "
              "(a4:1 c5 e5 a5 e5 c5 a4 c5)2 | (f4:1 a4 c5 f5 c5 a4 f4 a4)2 | "
              "(e4:1 g#4 b4 e5 b4 g#4 e4 g#4)2 | (e4:1 g#4 b4 e5 b4 g#4 e4 g#4)2"},
            {Instrument::Lead, 15,
              "a4:3 c5 e5:2 a5:4 g5:2 e5 | f5:3 e5 c5:2 a4:8 | g4:3 c5 e5:2 g5:4 f5:2 e5 | "
              "d5:6 b4:2 g4:8 | a4:3 c5 e5:2 a5:4 b5:2 c6 | c6:3 a5 f5:2 c5:8 | "
              "b4:3 d5 e5:2 g#5:4 d5:2 e5 | e5:12 r:4"},
            {Instrument::Brass, 51,
              "a4:3 c5 e5:2 a5:4 g5:2 e5 | f5:3 e5 c5:2 a4:8 | g4:3 c5 e5:2 g5:4 f5:2 e5 | "
              "d5:6 b4:2 g4:8 | a4:3 c5 e5:2 a5:4 b5:2 c6 | c6:3 a5 f5:2 c5:8 | "
              "b4:3 d5 e5:2 g#5:4 d5:2 e5 | e5:12 r:4"},
            {Instrument::Bell, 25,
              "r:4 c6 r e6 | r:4 a5 r c6 | r:4 e6 r g6 | r:4 b5 r d6 | r:4 c6 r e6 | "
              "r:4 a5 r c6 | r:4 g#5 r b5 | r:4 g#5 r b5"},
            {Instrument::Brass, 40,
              "[a4 c5 e5]:3 [a4 c5 e5] [a4 c5 e5]:2 r:8 | "
              "[a4 c5 f5]:3 [a4 c5 f5] [a4 c5 f5]:2 r:8 | "
              "[g4 c5 e5]:3 [g4 c5 e5] [g4 c5 e5]:2 r:8 | "
              "[g4 b4 d5]:3 [g4 b4 d5] [g4 b4 d5]:2 r:8 | "
              "[a4 c5 e5]:3 [a4 c5 e5] [a4 c5 e5]:2 r:8 | "
              "[a4 c5 f5]:3 [a4 c5 f5] [a4 c5 f5]:2 r:8 | "
              "[g#4 b4 e5]:3 [g#4 b4 e5] [g#4 b4 e5]:2 r:8 | "
              "[g#4 b4 e5]:3 [g#4 b4 e5] [g#4 b4 e5]:2 r:8"},
        }},
        {"rise", 8, {
            {Instrument::Kick, 1,
              "(x:4 x x x)8"},
            {Instrument::Snare, 5,
              "(r:4 x r x)7 | r:4 x x:2 x x:1 x x x"},
            {Instrument::Hat, 1,
              "(r:2 x)32"},
            {Instrument::Hat, 40,
              "(x:1)128"},
            {Instrument::Bass, 1,
              "(d2:2 d2 d3 d2)2 | (a2:2 a2 a3 a2)2 | (d2:2 d2 d3 d2)2 | (e2:2 e2 e3 e2)2 | "
              "(d2:2 d2 d3 d2)2 | (a2:2 a2 a3 a2)2 | (f2:2 f2 f3 f2)2 | (e2:2 e2 e3 e2)2"},
            {Instrument::Pad, 1,
              "[a3 d4 f4]:16 | [a3 c4 e4]:16 | [a3 d4 f4]:16 | [g#3 b3 e4]:16 | "
              "[a3 d4 f4]:16 | [a3 c4 e4]:16 | [a3 c4 f4]:16 | [g#3 b3 e4]:16"},
            {Instrument::Pluck, 10,
              "(d5:1 f5 a5 d6 a5 f5 d5 f5)2 | (a4:1 c5 e5 a5 e5 c5 a4 c5)2 | "
              "(d5:1 f5 a5 d6 a5 f5 d5 f5)2 | (e4:1 g#4 b4 e5 b4 g#4 e4 g#4)2 | "
              "(d5:1 f5 a5 d6 a5 f5 d5 f5)2 | (a4:1 c5 e5 a5 e5 c5 a4 c5)2 | "
              "(f4:1 a4 c5 f5 c5 a4 f4 a4)2 | (e4:1 g#4 b4 e5 b4 g#4 e4 g#4)2"},
            {Instrument::Lead, 15,
              "d5:4 f5 a5:6 g5:2 | e5:4 c5 a4:8 | d5:2 e5 f5:4 a5 d6 | b5:6 g#5:2 e5:8 | "
              "f5:4 a5 d6:6 c6:2 | c6:4 b5:2 a5 e5:8 | f5:4 a5 c6 a5 | g#5:8 b5:4 e6"},
            {Instrument::Brass, 51,
              "d5:4 f5 a5:6 g5:2 | e5:4 c5 a4:8 | d5:2 e5 f5:4 a5 d6 | b5:6 g#5:2 e5:8 | "
              "f5:4 a5 d6:6 c6:2 | c6:4 b5:2 a5 e5:8 | f5:4 a5 c6 a5 | g#5:8 b5:4 e6"},
            {Instrument::Bell, 25,
              "r:4 f6 r a5 | r:4 c6 r e6 | r:4 f6 r a5 | r:4 g#5 r b5 | r:4 f6 r a5 | "
              "r:4 c6 r e6 | r:4 a5 r c6 | r:4 g#5 r b5"},
            {Instrument::Brass, 40,
              "[a4 d5 f5]:3 [a4 d5 f5] [a4 d5 f5]:2 r:8 | "
              "[a4 c5 e5]:3 [a4 c5 e5] [a4 c5 e5]:2 r:8 | "
              "[a4 d5 f5]:3 [a4 d5 f5] [a4 d5 f5]:2 r:8 | "
              "[g#4 b4 e5]:3 [g#4 b4 e5] [g#4 b4 e5]:2 r:8 | "
              "[a4 d5 f5]:3 [a4 d5 f5] [a4 d5 f5]:2 r:8 | "
              "[a4 c5 e5]:3 [a4 c5 e5] [a4 c5 e5]:2 r:8 | "
              "[a4 c5 f5]:3 [a4 c5 f5] [a4 c5 f5]:2 r:8 | "
              "[g#4 b4 e5]:3 [g#4 b4 e5] [g#4 b4 e5]:2 r:8"},
        }},
        {"bridge", 8, {
            {Instrument::Kick, 1,
              "(x:4 x x x)8"},
            {Instrument::Snare, 5,
              "(r:4 x r x)7 | r:4 x x:2 x x:1 x x x"},
            {Instrument::Hat, 1,
              "(r:2 x)32"},
            {Instrument::Hat, 40,
              "(x:1)128"},
            {Instrument::Bass, 1,
              "(f2:2 f2 f3 f2)2 | (g2:2 g2 g3 g2)2 | (a2:2 a2 a3 a2)2 | (a2:2 a2 a3 a2)2 | "
              "(f2:2 f2 f3 f2)2 | (g2:2 g2 g3 g2)2 | (c3:2 c3 c4 c3)2 | (e2:2 e2 e3 e2)2"},
            {Instrument::Pad, 1,
              "[a3 c4 f4]:16 | [g3 b3 d4]:16 | [a3 c4 e4]:16 | [a3 c4 e4]:16 | [a3 c4 f4]:16 | "
              "[g3 b3 d4]:16 | [g3 c4 e4]:16 | [g#3 b3 e4]:16"},
            {Instrument::Pluck, 10,
              "(f4:1 a4 c5 f5 c5 a4 f4 a4)2 | (g4:1 b4 d5 g5 d5 b4 g4 b4)2 | "
              "(a4:1 c5 e5 a5 e5 c5 a4 c5)2 | (a4:1 c5 e5 a5 e5 c5 a4 c5)2 | "
              "(f4:1 a4 c5 f5 c5 a4 f4 a4)2 | (g4:1 b4 d5 g5 d5 b4 g4 b4)2 | "
              "(c5:1 e5 g5 c6 g5 e5 c5 e5)2 | (e4:1 g#4 b4 e5 b4 g#4 e4 g#4)2"},
            {Instrument::Lead, 15,
              "c5:8 a4 | b4:8 d5 | e5:16 | r:8 e5:2 d5 c5 b4 | a4:8 c5 | d5:8 g5 | "
              "e5:8 g5:4 c6 | b5:16"},
            {Instrument::Brass, 51,
              "c5:8 a4 | b4:8 d5 | e5:16 | r:8 e5:2 d5 c5 b4 | a4:8 c5 | d5:8 g5 | "
              "e5:8 g5:4 c6 | b5:16"},
            {Instrument::Bell, 25,
              "r:4 a5 r c6 | r:4 b5 r d6 | r:4 c6 r e6 | r:4 c6 r e6 | r:4 a5 r c6 | "
              "r:4 b5 r d6 | r:4 e6 r g6 | r:4 g#5 r b5"},
            {Instrument::Brass, 40,
              "[a4 c5 f5]:3 [a4 c5 f5] [a4 c5 f5]:2 r:8 | "
              "[g4 b4 d5]:3 [g4 b4 d5] [g4 b4 d5]:2 r:8 | "
              "[a4 c5 e5]:3 [a4 c5 e5] [a4 c5 e5]:2 r:8 | "
              "[a4 c5 e5]:3 [a4 c5 e5] [a4 c5 e5]:2 r:8 | "
              "[a4 c5 f5]:3 [a4 c5 f5] [a4 c5 f5]:2 r:8 | "
              "[g4 b4 d5]:3 [g4 b4 d5] [g4 b4 d5]:2 r:8 | "
              "[g4 c5 e5]:3 [g4 c5 e5] [g4 c5 e5]:2 r:8 | "
              "[g#4 b4 e5]:3 [g#4 b4 e5] [g#4 b4 e5]:2 r:8"},
        }},
        {"call", 8, {
            {Instrument::Kick, 1,
              "(x:8 r:4 x)8"},
            {Instrument::Snare, 5,
              "(r:4 x r x)7 | r:4 x x:2 x x:1 x x x"},
            {Instrument::Hat, 1,
              "(r:2 x)32"},
            {Instrument::Hat, 40,
              "(x:1)128"},
            {Instrument::Bass, 1,
              "(a2:2 a2 a3 a2)2 | (g2:2 g2 g3 g2)2 | (f2:2 f2 f3 f2)2 | (e2:2 e2 e3 e2)2 | "
              "(a2:2 a2 a3 a2)2 | (g2:2 g2 g3 g2)2 | (f2:2 f2 f3 f2)2 | (e2:2 e2 e3 e2)2"},
            {Instrument::Pad, 1,
              "[a3 c4 e4]:16 | [g3 b3 d4]:16 | [a3 c4 f4]:16 | [g#3 b3 e4]:16 | "
              "[a3 c4 e4]:16 | [g3 b3 d4]:16 | [a3 c4 f4]:16 | [g#3 b3 e4]:16"},
            {Instrument::Pluck, 10,
              "(a4:1 c5 e5 a5 e5 c5 a4 c5)2 | (g4:1 b4 d5 g5 d5 b4 g4 b4)2 | "
              "(f4:1 a4 c5 f5 c5 a4 f4 a4)2 | (e4:1 g#4 b4 e5 b4 g#4 e4 g#4)2 | "
              "(a4:1 c5 e5 a5 e5 c5 a4 c5)2 | (g4:1 b4 d5 g5 d5 b4 g4 b4)2 | "
              "(f4:1 a4 c5 f5 c5 a4 f4 a4)2 | (e4:1 g#4 b4 e5 b4 g#4 e4 g#4)2"},
            {Instrument::Lead, 15,
              "e5:2 e5 r a5 r:4 g5:2 e5 | d5:2 d5 r g5 r:4 b4 | c5:2 c5 r f5 r:4 a5:2 c6 | "
              "b5:8 g#5 | e5:2 e5 r a5 r:4 g5:2 e5 | d5:2 d5 r g5 r:4 b4 | "
              "c5:2 c5 r f5 r:4 a5:2 c6 | e6:4 d6 b5 g#5"},
            {Instrument::Brass, 51,
              "e5:2 e5 r a5 r:4 g5:2 e5 | d5:2 d5 r g5 r:4 b4 | c5:2 c5 r f5 r:4 a5:2 c6 | "
              "b5:8 g#5 | e5:2 e5 r a5 r:4 g5:2 e5 | d5:2 d5 r g5 r:4 b4 | "
              "c5:2 c5 r f5 r:4 a5:2 c6 | e6:4 d6 b5 g#5"},
            {Instrument::Bell, 25,
              "r:4 c6 r e6 | r:4 b5 r d6 | r:4 a5 r c6 | r:4 g#5 r b5 | r:4 c6 r e6 | "
              "r:4 b5 r d6 | r:4 a5 r c6 | r:4 g#5 r b5"},
            {Instrument::Brass, 40,
              "[a4 c5 e5]:3 [a4 c5 e5] [a4 c5 e5]:2 r:8 | "
              "[g4 b4 d5]:3 [g4 b4 d5] [g4 b4 d5]:2 r:8 | "
              "[a4 c5 f5]:3 [a4 c5 f5] [a4 c5 f5]:2 r:8 | "
              "[g#4 b4 e5]:3 [g#4 b4 e5] [g#4 b4 e5]:2 r:8 | "
              "[a4 c5 e5]:3 [a4 c5 e5] [a4 c5 e5]:2 r:8 | "
              "[g4 b4 d5]:3 [g4 b4 d5] [g4 b4 d5]:2 r:8 | "
              "[a4 c5 f5]:3 [a4 c5 f5] [a4 c5 f5]:2 r:8 | "
              "[g#4 b4 e5]:3 [g#4 b4 e5] [g#4 b4 e5]:2 r:8"},
        }},
    }, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, 2}, {2, 2}, {3, 2}, {0, 5}, {1, 5}, {2, 5},
        {4, 5}, {3, 0}, {1, 0}}});

    // A fanfare that lands in the major; the notes ring out after the last bar.
    score.push_back({Tune::Victory, "victory", false, {{1, 120}}, {
        {"fanfare", 3, {
            {Instrument::Brass, 1,
              "[c4 e4 g4]:2 [c4 e4 g4] [c4 e4 g4] [d4 f4 a4]:4 r:2 [e4 g4 c5]:4 | "
              "[f4 a4 c5]:4 [g4 b4 d5] [c4 e4 g4 c5]:8 | r:16"},
            {Instrument::Bell, 1, "g5:2 g5 g5 a5:4 r:2 c6:4 | c6:4 d6 e6:8 | r:16"},
            {Instrument::Bass, 1, "c3:6 f2:4 r:2 c3:4 | f2:4 g2 c2:8 | r:16"},
            {Instrument::Kick, 1, "x:2 x x x:4 r:2 x:4 | x:4 x x:8 | r:16"},
            {Instrument::Snare, 1, "r:16 | r:8 (x:1)8 | x:4 r:12"},
        }},
    }, {{0, 0}}});

    // The tune falling away over a low drum, ending on a bare minor chord.
    score.push_back({Tune::GameOver, "gameover", false, {{1, 80}}, {
        {"lament", 4, {
            {Instrument::Lead, 1, "e5:4 d5 c5 b4 | a4:4 g4 f4:6 e4:2 | g#4:8 a4 | r:16"},
            {Instrument::Pad, 1, "[a3 c4 e4]:16 | [a3 d4 f4] | [g#3 b3 e4]:8 [a3 c4 e4] | r:16"},
            {Instrument::Bass, 1, "a2:16 | d2 | e2:8 a1 | r:16"},
            {Instrument::Kick, 1, "x:16 | x | r:8 x | r:16"},
        }},
    }, {{0, 0}}});
    // Both stingers have `loops` false: when the last sixteenth has passed, render() sets `over`
    // and starts no more notes, and ended() turns true once the voices still sounding have died
    // away. Their final `r:16` bars are counted in the length, because a line that stopped early
    // would be refused. At 44100 Hz victory takes 48 sixteenths of 5512.5 samples, 6 seconds, and
    // game over 64 of 8268.75, 12 seconds. The notes in each Part are pointers to string literals,
    // which live as long as the program, so pieces can be copied or moved without the text being
    // lost.
    return score;
}
// clang-format on

} // namespace

// The one shared score, read only. PieceOf searches it and gives out references to its pieces, and
// the synthesizer comes back here through PieceOf while it plays: in cue(), at the end of a pass
// to read `loops`, and at a bar where the level changes to read the tempo. So a call has to stay
// cheap once the score is built, and the vector must not grow or be replaced afterwards, or
// references already given out would point at freed memory.
const std::vector<Piece>& Score() {
    // Built on the first call and kept until the program ends; C++ makes the initialization of a
    // local static happen once even if several threads arrive together, the others waiting for it.
    // MusicSynth's constructor looks up its tunes through PieceOf, so the strings of allocations
    // in makescore() are done before that synthesizer renders its first sample, and later calls
    // only find the finished vector. Being local, it is also ready for a caller that runs during
    // another file's static initialization, which a global at file level would not promise.
    static const std::vector<Piece> score = makescore();
    // The return by reference is needed, not only faster. PieceOf loops over Score() and returns a
    // reference to the piece it finds; if this gave back a copy, that copy would be destroyed as
    // PieceOf returned and its caller would read a dead Piece. A copy would also allocate all the
    // vectors again on each lookup, in the middle of rendering.
    return score;
}
