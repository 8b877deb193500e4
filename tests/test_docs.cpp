// The documentation against the tree it describes: README.md and docs/*.md. Every shell block
// (```sh) and every inline command must name files that exist and options that the program
// they are shown with accepts; a block marked <!-- runnable --> on the line above its fence is
// run on this build; links lead to files. A failure names the page, the line and what is wrong.
//
// To teach it something new: a program of ours that takes options goes in kPrograms (how to
// ask it for them); a file that another build makes (build-web/, build-deb/, ...) goes in
// kOtherBuilds. Scripts need nothing: their options are those named in their opening comment.
#include "command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fnmatch.h>
#include <fstream>
#include <glob.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const fs::path kSource = KORBETH_SOURCE_DIR;
const fs::path kBuild = fs::path(kBin).parent_path();
const std::string kVersion = KORBETH_VERSION;

// Our programs that take options, and the command that makes each list them. The Node runner
// (build-web/bin/tdsim.js) and the Windows programs are the native ones built for another
// machine and take their options.
const std::map<std::string, std::string> kPrograms = {
    {"korbeth-td", "korbeth-td --help"},
    {"korbeth-td.exe", "korbeth-td --help"},
    {"tdsim", "tdsim --help"},
    {"tdsim.js", "tdsim --help"},
    {"tdsim.exe", "tdsim --help"},
    {"soundtrack", "soundtrack --help"},
    {"bot", "bot --help"}, // it takes none: its usage says so
    {"korbeth-tests", "korbeth-tests --help"},
    {"korbeth-window-tests", "korbeth-window-tests --help"},
};

// Files that builds other than build/ make, as the docs may name them (shell patterns; VERSION
// is the project's version).
const std::vector<std::string> kOtherBuilds = {
    "build-web",
    "build-web/site",
    "build-web/site/*",
    "build-web/bin/tdsim.js",
    "build-web/bin/bench_music.js",
    "build-web/npm",
    "build-web/checked",
    "build-web/lighthouse",
    "build-web/lighthouse-report.json",
    "build-deb",
    "build-deb/korbeth-td_VERSION_amd64.deb",
    "build-win",
    "build-win/bin",
    "build-win/korbeth-td-VERSION-windows-x64.zip",
    "build-win/korbeth-td-VERSION-windows-x64-setup.exe",
    "build-win/wine",
    "build-asan",
};

// ---- Reading the pages ----

struct Block {
    std::string page;               // e.g. "docs/replays.md"
    int line = 0;                   // line of the opening fence
    std::string info;               // the fence's info string: "sh", "text", ...
    bool runnable = false;          // <!-- runnable --> stands on the line above the fence
    std::vector<std::string> lines; // the block's lines
};

struct Span {
    std::string page;
    int line = 0;
    std::string text; // an inline `code span` or a link's target
};

struct Page {
    std::string name;
    std::vector<std::string> lines;
};

std::vector<Page> pages() {
    std::vector<fs::path> files = {kSource / "README.md"};
    for (const auto& e : fs::directory_iterator(kSource / "docs"))
        if (e.path().extension() == ".md") files.push_back(e.path());
    std::sort(files.begin() + 1, files.end());
    std::vector<Page> out;
    for (const auto& f : files) {
        Page p{fs::relative(f, kSource).string(), {}};
        std::ifstream in(f);
        for (std::string l; std::getline(in, l);) p.lines.push_back(l);
        out.push_back(p);
    }
    return out;
}

struct Parsed {
    std::vector<Block> blocks;
    std::vector<Span> spans, links;
};

const Parsed& parsed() {
    static Parsed p = [] {
        Parsed r;
        for (const Page& page : pages()) {
            Block* open = nullptr;
            std::string fence;
            // Spans and links are looked for in whole paragraphs, since a span may be broken
            // across lines; each is reported at the line it starts on.
            std::string para;
            std::vector<std::pair<size_t, int>> starts; // offset in para, line number
            auto flush = [&] {
                auto lineof = [&](size_t offset) {
                    int n = 0;
                    for (auto [at, line] : starts)
                        if (at <= offset) n = line;
                    return n;
                };
                static const std::regex code("`([^`]+)`"), link("\\]\\(([^)\\s]+)\\)");
                for (std::sregex_iterator m(para.begin(), para.end(), code), e; m != e; ++m)
                    r.spans.push_back({page.name, lineof(m->position()), (*m)[1]});
                for (std::sregex_iterator m(para.begin(), para.end(), link), e; m != e; ++m)
                    r.links.push_back({page.name, lineof(m->position()), (*m)[1]});
                para.clear();
                starts.clear();
            };
            for (size_t i = 0; i < page.lines.size(); i++) {
                const std::string& l = page.lines[i];
                int n = int(i) + 1;
                std::string trimmed = l.substr(std::min(l.find_first_not_of(' '), l.size()));
                if (open) {
                    if (trimmed.rfind(fence, 0) == 0 &&
                        trimmed.find_first_not_of(fence[0]) == std::string::npos) {
                        open = nullptr;
                    } else {
                        open->lines.push_back(l);
                    }
                    continue;
                }
                if (trimmed.rfind("```", 0) == 0 || trimmed.rfind("~~~", 0) == 0) {
                    flush();
                    size_t len = trimmed.find_first_not_of(trimmed[0]);
                    fence = trimmed.substr(0, len);
                    Block b{page.name, n, "", false, {}};
                    std::istringstream(trimmed.substr(len)) >> b.info;
                    for (size_t j = i; j-- > 0;) {
                        if (page.lines[j].empty()) continue;
                        b.runnable = page.lines[j].find("<!-- runnable -->") != std::string::npos;
                        break;
                    }
                    r.blocks.push_back(b);
                    open = &r.blocks.back();
                    continue;
                }
                if (trimmed.empty()) {
                    flush();
                    continue;
                }
                starts.push_back({para.size(), n});
                para += trimmed + " ";
            }
            flush();
        }
        return r;
    }();
    return p;
}

bool isshell(const Block& b) { return b.info == "sh" || b.info == "bash" || b.info == "shell"; }

// ---- Reading commands ----

struct Command {
    std::vector<std::string> env;   // NAME=VALUE before the program
    std::vector<std::string> words; // the program and its arguments
};

// Splits one command line as the shell would, roughly: quotes, backslashes, comments, and the
// operators that end a command (| || && ; & and the parentheses). Redirections and their files
// are dropped. Words holding an expansion keep their $, so that checks can leave them alone.
std::vector<Command> commands(const std::string& line) {
    std::vector<Command> out(1);
    std::string word;
    bool inword = false, redirect = false;
    auto endword = [&] {
        if (!inword) return;
        if (redirect) {
            redirect = false;
        } else if (out.back().words.empty() && word.find('=') != std::string::npos &&
                   word.find('=') > 0 && std::isalpha((unsigned char)word[0])) {
            out.back().env.push_back(word);
        } else {
            out.back().words.push_back(word);
        }
        word.clear();
        inword = false;
    };
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            word += line[++i], inword = true;
        } else if (c == '\'' || c == '"') {
            size_t end = line.find(c, i + 1);
            if (end == std::string::npos) end = line.size();
            word += line.substr(i + 1, end - i - 1), inword = true;
            i = end;
        } else if (c == ' ' || c == '\t') {
            endword();
        } else if (c == '#' && !inword) {
            break;
        } else if (c == '|' || c == '&' || c == ';' || c == '(' || c == ')') {
            endword();
            if (c == '&' && i + 1 < line.size() && line[i + 1] == '>') continue; // &> FILE
            if (!out.back().words.empty() || !out.back().env.empty()) out.emplace_back();
        } else if (c == '>' || c == '<') {
            if (inword && word.find_first_not_of("0123456789") == std::string::npos)
                word.clear(), inword = false; // the 2 of 2>
            endword();
            if (i + 1 < line.size() && line[i + 1] == '>') i++; // >>
            if (i + 1 < line.size() && line[i + 1] == '&') {    // >&2: a descriptor, not a file
                for (i++; i + 1 < line.size() && std::isdigit((unsigned char)line[i + 1]);) i++;
            } else {
                redirect = true;
            }
        } else {
            word += c, inword = true;
        }
    }
    endword();
    std::erase_if(out, [](const Command& c) { return c.words.empty(); });
    // Words that only run the next one.
    for (Command& c : out)
        while (c.words.size() > 1 && (c.words[0] == "sudo" || c.words[0] == "exec" ||
                                      c.words[0] == "time" || c.words[0] == "env"))
            c.words.erase(c.words.begin());
    return out;
}

// A shell block's commands, one per logical line (continued by a trailing \, | or &&), each
// with the line it starts on.
std::vector<std::pair<int, std::string>> logicallines(const Block& b) {
    std::vector<std::pair<int, std::string>> out;
    bool continued = false;
    for (size_t i = 0; i < b.lines.size(); i++) {
        std::string l = b.lines[i];
        if (continued)
            out.back().second += " " + l;
        else
            out.push_back({b.line + 1 + int(i), l});
        std::string t = l.substr(0, l.find_last_not_of(" \t") + 1);
        continued = false;
        if (!t.empty() && t.back() == '\\') out.back().second.pop_back(), continued = true;
        if (t.ends_with("|") || t.ends_with("&&")) continued = true;
    }
    return out;
}

std::string strip(std::string w) {
    while (w.rfind("./", 0) == 0) w = w.substr(2);
    return w;
}

// ---- What exists ----

std::string readfile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The top-level names of the source tree, which tell a repository path from any other word.
const std::set<std::string>& toplevel() {
    static std::set<std::string> names = [] {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(kSource)) {
            std::string s = e.path().filename().string();
            if (s != ".git" && s.rfind("build", 0) != 0) n.insert(s);
        }
        return n;
    }();
    return names;
}

bool isbuilddir(const std::string& first) {
    return first == "build" || first.rfind("build-", 0) == 0;
}

// True when `w` is a path into the repository or one of its builds: "scripts/test",
// "demos/*.golden", "build/bin/tdsim", "build-deb/". Expansions, sketches ("src/...") and
// other places are not.
bool isrepopath(const std::string& w) {
    if (w.find('$') != std::string::npos || w.find("...") != std::string::npos ||
        w.find('~') == 0 || w.empty() || w[0] == '/' || w[0] == '-')
        return false;
    size_t slash = w.find('/');
    if (slash == std::string::npos) return false;
    std::string first = w.substr(0, slash);
    return isbuilddir(first) || toplevel().count(first);
}

// What this build makes, by the outputs its build.ninja lists (a tree built only in part, as
// the sanitizer run's is, still describes every target).
const std::string& ninjafile() {
    static std::string text = readfile(kBuild / "build.ninja");
    return text;
}

bool buildmakes(const std::string& relative) {
    if (fs::exists(kBuild / relative)) return true;
    std::string r = relative;
    while (!r.empty() && r.back() == '/') r.pop_back();
    return ninjafile().find("\nbuild " + r + ":") != std::string::npos ||
           ninjafile().find("\nbuild " + r + " ") != std::string::npos;
}

bool istarget(const std::string& name) {
    return ninjafile().find("\nbuild " + name + ":") != std::string::npos;
}

// Empty when `w` (a repository path) names something that exists or that a build makes;
// otherwise what is wrong with it.
std::string checkpath(std::string w) {
    w = strip(w);
    while (w.size() > 1 && w.back() == '/') w.pop_back();
    std::string first = w.substr(0, w.find('/'));
    if (first == "build") {
        if (w == "build" || buildmakes(w.substr(6))) return "";
        return w + " is not made by the build (no such file or target in " + kBuild.string() + ")";
    }
    if (isbuilddir(first)) {
        for (std::string pattern : kOtherBuilds) {
            size_t v = pattern.find("VERSION");
            if (v != std::string::npos) pattern.replace(v, 7, kVersion);
            if (fnmatch(pattern.c_str(), w.c_str(), 0) == 0) return "";
        }
        return w + " is not among the files other builds make (kOtherBuilds in " +
               "tests/test_docs.cpp; the version is " + kVersion + ")";
    }
    if (w.find_first_of("*?[") != std::string::npos) {
        glob_t g;
        bool found = glob((kSource / w).c_str(), 0, nullptr, &g) == 0 && g.gl_pathc > 0;
        globfree(&g);
        return found ? "" : w + " matches no file";
    }
    return fs::exists(kSource / w) ? "" : w + " does not exist";
}

// The options a program accepts: from its help (a built program) or from its opening comment
// (a script). `unknown` says why they cannot be known; `fault` when the docs test must learn.
struct Accepted {
    std::set<std::string> options;
    std::string unknown;
    bool fault = false;
};

const Accepted& optionsof(const std::string& program) {
    static std::map<std::string, Accepted> cache;
    if (auto it = cache.find(program); it != cache.end()) return it->second;
    Accepted& a = cache[program];
    std::string text;
    std::string name = fs::path(program).filename().string();
    if (program.find('/') != std::string::npos &&
        !isbuilddir(program.substr(0, program.find('/')))) {
        // A script: its opening comment says how to call it.
        std::istringstream in(readfile(kSource / program));
        std::string l;
        std::getline(in, l); // #!
        while (std::getline(in, l) && l.rfind("#", 0) == 0) text += l + "\n";
    } else if (kPrograms.count(name)) {
        std::string help = kPrograms.at(name);
        std::string exe = help.substr(0, help.find(' '));
        if (fs::exists(kBin + "/" + exe))
            text = runcommand("'" + kBin + "/" + exe + "'" + help.substr(exe.size()) + " 2>&1").out;
        else
            a.unknown = exe + " is not built in " + kBuild.string();
    } else {
        a.unknown = "the docs test does not know how to ask " + name +
                    " for its options: add it to kPrograms in tests/test_docs.cpp";
        a.fault = true;
    }
    static const std::regex option("--[A-Za-z0-9][-A-Za-z0-9_]*");
    for (std::sregex_iterator m(text.begin(), text.end(), option), e; m != e; ++m)
        a.options.insert(m->str());
    return a;
}

// The program of a command as the docs show it, with the index of its first argument: one of
// ours ("build/bin/tdsim", "scripts/web", "korbeth-td"), or "" for anyone else's.
std::pair<std::string, size_t> ourprogram(const std::vector<std::string>& words) {
    std::string w = strip(words[0]);
    if (w == "node" && words.size() > 1 && words[1].ends_with(".js")) return {strip(words[1]), 2};
    std::string name = fs::path(w).filename().string();
    if (w.rfind("build/bin/", 0) == 0) return {w, 1};
    if (isrepopath(w)) return {w, 1};
    if (w.find('/') == std::string::npos && kPrograms.count(name)) return {w, 1};
    return {"", 1};
}

struct Problem {
    std::string where, what;
};

// Everything wrong with one command: files, options, the environment it is given, targets.
void checkcommand(const Command& c, const std::string& where, std::vector<Problem>& problems) {
    auto fail = [&](const std::string& what) { problems.push_back({where, what}); };
    auto [program, first] = ourprogram(c.words);
    // Files: every word that names a place in the repository or its builds.
    for (std::string w : c.words) {
        if (size_t colon = w.find(':'); colon != std::string::npos && w.rfind("--", 0) != 0)
            w = w.substr(colon + 1); // T:FILE
        if (size_t eq = w.find('='); eq != std::string::npos && w.rfind("--", 0) == 0)
            w = w.substr(eq + 1); // --option=FILE
        if (isrepopath(strip(w)))
            if (std::string why = checkpath(w); !why.empty()) fail(why);
    }
    if (!program.empty() && program.find('/') != std::string::npos &&
        !isbuilddir(program.substr(0, program.find('/')))) {
        fs::path p = kSource / program;
        if (fs::exists(p) &&
            (fs::status(p).permissions() & fs::perms::owner_exec) == fs::perms::none)
            fail(program + " is not executable");
        for (const std::string& e : c.env) {
            std::string name = e.substr(0, e.find('='));
            if (fs::exists(p) && readfile(p).find(name) == std::string::npos)
                fail(program + " never reads " + name);
        }
    }
    // Options.
    if (!program.empty() && (!isrepopath(program) || checkpath(program).empty())) {
        std::vector<std::string> shown;
        for (size_t i = first; i < c.words.size(); i++) {
            const std::string& w = c.words[i];
            if (w == "--") break;
            if (w.rfind("--", 0) == 0 && w.size() > 2 && std::isalpha((unsigned char)w[2]))
                shown.push_back(w.substr(0, w.find('=')));
        }
        if (!shown.empty()) {
            const Accepted& accepted = optionsof(program);
            if (accepted.fault) {
                fail(accepted.unknown);
            } else if (accepted.unknown.empty()) {
                for (const std::string& o : shown)
                    if (!accepted.options.count(o))
                        fail(fs::path(program).filename().string() + " does not accept " + o +
                             (isrepopath(program) && program.rfind("build", 0) != 0
                                  ? " (its opening comment does not name it)"
                                  : " (its --help does not list it)"));
            }
        }
    }
    // Targets of this build: cmake --build build --target T, ninja -C build T.
    const auto& w = c.words;
    if (w[0] == "cmake" || w[0] == "ninja")
        for (size_t i = 1; i + 1 < w.size(); i++) {
            bool ourbuild = (w[i] == "--build" || w[i] == "-C") && strip(w[i + 1]) == "build";
            if (!ourbuild) continue;
            for (size_t j = i + 2; j < w.size(); j++) {
                bool target = w[0] == "ninja" ? w[j][0] != '-' : w[j - 1] == "--target";
                if (target && !istarget(w[j])) fail("the build has no target " + w[j]);
            }
        }
}

std::string at(const std::string& page, int line) { return page + ":" + std::to_string(line); }

void report(const std::vector<Problem>& problems) {
    for (const Problem& p : problems) ADD_FAILURE() << p.where << ": " << p.what;
}

// ---- The tests ----

TEST(Docs, CommandsNameFilesProgramsAndOptionsThatExist) {
    ASSERT_FALSE(parsed().blocks.empty()) << "no code blocks found in README.md and docs/";
    std::vector<Problem> problems;
    for (const Block& b : parsed().blocks) {
        if (!isshell(b)) continue;
        for (const auto& [line, text] : logicallines(b))
            for (const Command& c : commands(text))
                checkcommand(c, at(b.page, line) + ": `" + text + "`", problems);
    }
    // Inline commands: a span that starts with one of our programs. It may be a sketch such as
    // `bot win|stress|events OUT.txt`, so it is taken whole, as words.
    for (const Span& s : parsed().spans) {
        std::istringstream in(s.text);
        Command c;
        for (std::string w; in >> w;) c.words.push_back(w);
        while (!c.words.empty() && std::isalpha((unsigned char)c.words[0][0]) &&
               c.words[0].find('=') != std::string::npos)
            c.env.push_back(c.words[0]), c.words.erase(c.words.begin());
        // A lone path is a mention, not a command; PathsAndLinksLeadToFiles checks it.
        if (c.words.size() < 2 || ourprogram(c.words).first.empty()) continue;
        checkcommand(c, at(s.page, s.line) + ": `" + s.text + "`", problems);
    }
    report(problems);
}

TEST(Docs, PathsAndLinksLeadToFiles) {
    std::vector<Problem> problems;
    // Links to other pages and pictures, relative to the page.
    for (const Span& l : parsed().links) {
        std::string target = l.text.substr(0, l.text.find('#'));
        if (target.empty() || target.find("://") != std::string::npos ||
            target.rfind("mailto:", 0) == 0)
            continue;
        fs::path p = (kSource / l.page).parent_path() / target;
        if (!fs::exists(p))
            problems.push_back({at(l.page, l.line), "the link to " + target + " leads nowhere"});
    }
    // Files named in the text: `src/shell/game.cpp`, `demos/regen.sh`, ...
    for (const Span& s : parsed().spans) {
        if (s.text.find(' ') != std::string::npos || !isrepopath(s.text)) continue;
        if (std::string why = checkpath(s.text); !why.empty())
            problems.push_back({at(s.page, s.line), why});
    }
    // The package's and the zip's file names follow the version wherever they are written.
    static const std::regex deb("korbeth-td[_-]([0-9][0-9.]*)[_-]");
    for (const Page& page : pages())
        for (size_t i = 0; i < page.lines.size(); i++)
            for (std::sregex_iterator m(page.lines[i].begin(), page.lines[i].end(), deb), e; m != e;
                 ++m)
                if ((*m)[1] != kVersion)
                    problems.push_back({at(page.name, int(i) + 1),
                                        m->str() + "...: the package is version " + kVersion});
    report(problems);
}

TEST(Docs, ShellBlocksAreShell) {
    std::vector<Problem> problems;
    for (const Block& b : parsed().blocks) {
        if (!isshell(b)) continue;
        fs::path f = scratchdir("docs-syntax") / "block.sh";
        std::ofstream(f) << [&] {
            std::string s;
            for (const auto& l : b.lines) s += l + "\n";
            return s;
        }();
        Outcome o = runcommand("bash -n '" + f.string() + "' 2>&1");
        if (o.status != 0)
            problems.push_back({at(b.page, b.line), "the block is not valid shell: " + o.out});
        fs::remove_all(f.parent_path());
    }
    report(problems);
}

// Blocks marked runnable run from a folder that looks like the source tree with this build as
// its build/, so they read and write nothing of the tree itself beyond what they say.
TEST(Docs, RunnableBlocksRunOnABuiltTree) {
    fs::path tree = scratchdir("docs-run");
    for (const auto& e : fs::directory_iterator(kSource)) {
        std::string s = e.path().filename().string();
        if (s != ".git" && !isbuilddir(s)) fs::create_symlink(e.path(), tree / s);
    }
    fs::create_symlink(kBuild, tree / "build");
    int run = 0;
    for (const Block& b : parsed().blocks) {
        if (!b.runnable) continue;
        EXPECT_TRUE(isshell(b)) << at(b.page, b.line) << ": only a ```sh block can be runnable";
        std::string text;
        bool built = true;
        for (const auto& l : b.lines) text += l + "\n";
        for (const auto& [line, t] : logicallines(b))
            for (const Command& c : commands(t))
                if (std::string p = ourprogram(c.words).first; p.rfind("build/bin/", 0) == 0)
                    built = built && fs::exists(tree / p);
        if (!built) {
            std::printf("%s: not run, its programs are not all built here\n",
                        at(b.page, b.line).c_str());
            continue;
        }
        std::ofstream(tree / "block.sh") << text;
        Outcome o = runcommand("cd '" + tree.string() + "' && bash -eo pipefail block.sh 2>&1");
        EXPECT_EQ(o.status, 0) << at(b.page, b.line) << ": the block failed:\n"
                               << text << "--\n"
                               << o.out;
        run++;
    }
    std::printf("%d runnable blocks run\n", run);
    fs::remove_all(tree);
}

// The checks above, on commands with known faults: a page that drifts must fail.
TEST(Docs, TheChecksCatchDrift) {
    struct Case {
        const char* command;
        size_t problems; // how many the checks must find
    };
    const Case cases[] = {
        {"build/bin/tdsim --ticks 10 --shot 5:/tmp/x.bmp demos/win.txt", 0},
        {"KORBETH_WEB=0 scripts/test", 0},
        {"cmake --build build --target contact-sheet && ninja -C build bot", 0},
        {"printf '2 key escape\\n' | build/bin/tdsim - > /dev/null 2>&1", 0},
        {"build/bin/tdsim --no-such-option demos/win.txt", 1},
        {"build/bin/tdsim demos/lose.txt", 1},
        {"build/bin/no-such-program", 1},
        {"scripts/web --no-such-option", 1},
        {"scripts/no-such-script", 1},
        {"NO_SUCH_SETTING=1 scripts/test", 1},
        {"cmake --build build --target no-such-target", 1},
        {"sudo apt install ./build-deb/korbeth-td_0.0.1_amd64.deb", 1},
        {"cmake -E tar xf build-win/korbeth-td-0.0.1-windows-x64.zip", 1},
        {"tdsim.exe --no-such-option win.txt", 1},
        {"korbeth-td --play demos/win.txt --fast", 1},
        {"build/bin/bench_demoframes --frames", 1}, // not in kPrograms
    };
    for (const Case& c : cases) {
        std::vector<Problem> found;
        for (const Command& command : commands(c.command)) checkcommand(command, "", found);
        std::string said;
        for (const Problem& p : found) said += "\n  " + p.what;
        EXPECT_EQ(found.size(), c.problems) << c.command << said;
    }
}

} // namespace
