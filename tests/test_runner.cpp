// The replay runner's contract, seen from outside as tools and scripts use it: options, script
// errors by line, the final object, traces and shots; and the game's answer to missing or
// damaged data files.
#include "script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string out; // standard output and standard error together
};

Outcome run(const std::string& command) {
    std::string out;
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

const std::string bin = KORBETH_BIN_DIR;
const std::string tdsim = "'" + bin + "/tdsim'";

fs::path tempdir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("korbeth-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

TEST(ScriptParser, ReadsEveryVerbAndExpandsClicks) {
    std::vector<ScriptEvent> ev;
    std::string err;
    ASSERT_TRUE(parsescript("# comment\n\n0 move 1 2\n3 click 10 20 # trailing\n3 key space\n"
                            "4 key escape\n4 key 65\n5 down\n5 up\n6 blur\n7 focus",
                            ev, err))
        << err;
    ASSERT_EQ(ev.size(), 11u);
    EXPECT_EQ(ev[1].verb, ScriptEvent::Move);
    EXPECT_EQ(ev[2].verb, ScriptEvent::Down);
    EXPECT_EQ(ev[3].verb, ScriptEvent::Key); // the click's release comes after tick 3's events
    EXPECT_EQ(ev[3].key, 32);
    EXPECT_EQ(ev[4].verb, ScriptEvent::Up);
    EXPECT_EQ(ev[4].tick, 4);
    EXPECT_EQ(ev[5].key, 27);
    EXPECT_EQ(ev[6].key, 65);
}

TEST(ScriptParser, NamesTheBadLine) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"1 jump", "line 1: unknown verb 'jump'"},
        {"\n\nx move 1 1", "line 3: 'x' is not a tick"},
        {"5 key space\n4 key space", "line 2: tick 4 comes after tick 5"},
        {"1 move 840 10", "line 1: '840 10' is not a canvas pixel"},
        {"1 move 5", "line 1: 'move' takes 2 arguments, not 1"},
        {"1 down 3", "line 1: 'down' takes 0 arguments, not 1"},
        {"1 key enter", "line 1: 'enter' is not a key"},
        {"-1 down", "line 1: '-1' is not a tick"},
        {"1", "line 1: a verb is missing"},
        {"99999999999999999999 down", "line 1:"},
    };
    for (auto c : cases) {
        std::vector<ScriptEvent> ev;
        std::string err;
        EXPECT_FALSE(parsescript(c.script, ev, err)) << c.script;
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.script << " -> " << err;
    }
}

TEST(Runner, BadOptionsAndScriptsExitWithTwoAndSayWhy) {
    struct Case {
        std::string args, says;
    } cases[] = {
        {"--ticks 0 -", "--ticks"},
        {"--ticks ten -", "--ticks"},
        {"--render gl -", "--render"},
        {"--shot 5 -", "--shot"},
        {"--bogus -", "unknown option --bogus"},
        {"", "no script"},
        {"/no/such/script", "cannot read the script"},
    };
    for (auto& c : cases) {
        Outcome r = run("echo '1 down' | " + tdsim + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    }
    Outcome r = run("printf '1 down\\n2 fly\\n' | " + tdsim + " -");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("line 2: unknown verb 'fly'"), std::string::npos) << r.out;
}

TEST(Runner, FinalObjectTraceAndEscape) {
    fs::path d = tempdir("trace");
    std::string trace = (d / "t.jsonl").string();
    Outcome r = run("printf '2 click 400 300\\n' | " + tdsim + " --ticks 30 --every 10 --entities --trace '" +
                trace + "' -");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"tick\":30"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"ended\":\"ticks\""), std::string::npos);
    EXPECT_NE(r.out.find("\"money\":250"), std::string::npos);
    EXPECT_NE(r.out.find("\"tenwlist\":0"), std::string::npos);
    EXPECT_NE(r.out.find("\"sounds\":{\"bomb4.wav\":0"), std::string::npos);
    std::ifstream in(trace);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        lines++;
        EXPECT_NE(line.find("\"towerlist_items\":["), std::string::npos);
    }
    EXPECT_EQ(lines, 3);

    Outcome e = run("printf '2 click 400 300\\n9 key escape\\n' | " + tdsim + " --timedemo -");
    ASSERT_EQ(e.status, 0) << e.out;
    EXPECT_NE(e.out.find("\"ended\":\"escape\""), std::string::npos);
    EXPECT_NE(e.out.find("\"tick\":9,"), std::string::npos);
    EXPECT_NE(e.out.find("\"flips_per_second\":"), std::string::npos);
    fs::remove_all(d);
}

TEST(Runner, ShotsAreBitmapsOfTheCanvas) {
    fs::path d = tempdir("shot");
    std::string shot = (d / "s.bmp").string();
    Outcome r = run("printf '2 click 400 300\\n' | " + tdsim + " --ticks 12 --shot 10:'" + shot + "' -");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_GE(fs::file_size(shot), 840u * 480u * 4u);
    std::ifstream in(shot, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    fs::remove_all(d);
}

// A copy of a program beside a copy of the data files, one of them missing or damaged.
class BadData : public ::testing::TestWithParam<std::string> {};

TEST_P(BadData, MissingOrDamagedFileStopsWithItsName) {
    const char* files[] = {"White Enemy.bmp", "Road map.bmp", "explode.bmp", "Sonar.wav"};
    for (const char* file : files) {
        fs::path d = tempdir("bad");
        fs::copy_file(bin + "/" + GetParam(), d / GetParam());
        for (auto& e : fs::directory_iterator(bin)) {
            auto ext = e.path().extension();
            if (ext == ".bmp" || ext == ".wav") fs::copy_file(e.path(), d / e.path().filename());
        }
        std::string prog = "'" + (d / GetParam()).string() + "'";
        std::string args = GetParam() == "tdsim" ? " --ticks 5 - < /dev/null" : " < /dev/null";

        fs::remove(d / file);
        Outcome missing = run("env -u DISPLAY SDL_VIDEODRIVER=dummy " + prog + args);
        EXPECT_NE(missing.status, 0) << file;
        EXPECT_NE(missing.out.find(std::string("cannot find \"") + file + "\""), std::string::npos)
            << missing.out;
        EXPECT_NE(missing.out.find(d.string()), std::string::npos) << missing.out;

        // The same file cut short: a header and a little of its body.
        fs::copy_file(bin + "/" + file, d / file);
        fs::resize_file(d / file, 40);
        Outcome damaged = run("env -u DISPLAY SDL_VIDEODRIVER=dummy " + prog + args);
        EXPECT_NE(damaged.status, 0) << file;
        EXPECT_NE(damaged.out.find(file), std::string::npos) << damaged.out;
        fs::remove_all(d);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, BadData, ::testing::Values("tdsim", "korbeth-td"));

} // namespace
