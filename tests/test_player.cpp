// The one player of recordings, fed flips by hand with made-up checksums: the answer it gives
// after each flip, in the order it checks (the flip's checksum, the end, the input, a pause),
// and the input it hands the game at that flip and not before.
#include "platform/headless.h"
#include "platform/platform.h"
#include "replay/player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A file of `text`, parsed as every player parses it.
struct File {
    std::vector<ScriptEvent> events;
    Checksums want;
    explicit File(const std::string& text) {
        std::string error;
        EXPECT_TRUE(parsescript(text, events, error) && parserecorded(text, want, error)) << error;
    }
};

const std::string kRecording = std::string(kRecordingHeader) + ", version " + kGameVersion +
                               ": test\n# last flip 0000000600\n3 key space\n"
                               "# checksum 600 00000000000000aa\n";

TEST(Player, AnswersAfterEachFlipInOneOrder) {
    struct Case {
        const char* what;
        bool continuing;
        uint64_t sumat600;
        Next at599, at600;
        bool ok;
    } cases[] = {
        {"watched, true to the end", false, 0xaa, Next::GoOn, Next::Stop, true},
        {"watched, a forged checksum on the last flip", false, 0xab, Next::GoOn, Next::Stop, false},
        {"continued, true to the end", true, 0xaa, Next::GoOn, Next::GoLive, true},
        {"continued, a forged checksum on the last flip", true, 0xab, Next::GoOn, Next::Stop,
         false},
    };
    for (const Case& c : cases) {
        File f(kRecording);
        int64_t last = c.continuing ? f.want.lastflip : Player::stopafter(f.events, f.want);
        ASSERT_EQ(last, 600) << c.what << ": an unfinished recording stops where it stood";
        Player p(f.events, f.want, last, c.continuing);
        p.start();
        EXPECT_FALSE(p.wantsum(599)) << c.what;
        EXPECT_EQ(p.flipped(599, 0), c.at599) << c.what;
        EXPECT_TRUE(p.wantsum(600)) << c.what;
        EXPECT_EQ(p.flipped(600, c.sumat600), c.at600) << c.what;
        EXPECT_EQ(p.check().ok(), c.ok) << c.what << ": " << p.check().verdict;
        if (!c.ok) {
            EXPECT_NE(p.check().verdict.find("differs by tick 600"), std::string::npos) << c.what;
        }
    }
}

TEST(Player, HandsOverEachFlipsInputAfterThatFlipAndPausesWhereAsked) {
    PlatformInit(Backend::HeadlessNone);
    PlatformReset();
    File f("0 move 10 20\n3 key space\n5 key 27\n");
    Player p(f.events, f.want, 100, false);
    p.pauseafter(4);
    p.start();
    EXPECT_EQ(PointerX(), 10) << "the input before the first frame";
    EXPECT_EQ(p.flipped(2, 0), Next::GoOn);
    EXPECT_EQ(KeyPressed(32), 0) << "tick 3's key, after flip 2";
    EXPECT_EQ(p.flipped(3, 0), Next::GoOn);
    EXPECT_EQ(KeyPressed(32), 1);
    EXPECT_EQ(p.flipped(4, 0), Next::Pause);
    EXPECT_EQ(p.flipped(5, 0), Next::GoOn);
    EXPECT_EQ(KeyPressed(27), 1);
    // The game left by itself with the Escape; a plain script has nothing to hold that against.
    p.ended(5, 0);
    EXPECT_TRUE(p.check().ok()) << p.check().verdict;
}

// A continued game that ends before its recording did played differently; a watched game that
// is stopped from outside before its recorded end is no fault.
TEST(Player, EndsBeforeTheRecordingDid) {
    File f(kRecording);
    Player go(f.events, f.want, 600, true);
    go.ended(300, 0);
    EXPECT_NE(go.check().verdict.find("before tick 600"), std::string::npos) << go.check().verdict;
    File ended(std::string(kRecordingHeader) +
               "\n3 key space\n# checksum end 700 00000000000000aa\n");
    Player watch(ended.events, ended.want, 700, false);
    watch.stopped(300, 0);
    EXPECT_TRUE(watch.check().ok()) << watch.check().verdict;
}

} // namespace
