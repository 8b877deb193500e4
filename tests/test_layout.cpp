// The folders under src/ as a ladder: each stands only on those below it. A folder that includes
// one that includes it back, directly or round a loop, fails here with the loop named, file by
// file; SDL stays behind the platform's door, the music, below it, includes no other folder, and
// each folder includes of the others only what the map in docs/hacking.md says it may.
#include "command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const fs::path kSrc = fs::path(KORBETH_SOURCE_DIR) / "src";

// One `#include "folder/file"` from a file of another folder.
struct Include {
    std::string file; // the including file, relative to src/
    int line;
    std::string to; // what it includes
};

// Every include between folders: from folder -> to folder -> where it is said.
using Graph = std::map<std::string, std::map<std::string, std::vector<Include>>>;

// The includes of `text` as written in `file` (a path relative to src/).
std::vector<Include> includesof(const std::string& file, const std::string& text) {
    std::vector<Include> found;
    int line = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(pos, end - pos);
        line++;
        pos = end + 1;
        size_t at = l.find_first_not_of(" \t");
        if (at == std::string::npos || l.compare(at, 8, "#include") != 0) continue;
        size_t open = l.find_first_of("\"<", at + 8);
        if (open == std::string::npos) continue;
        size_t close = l.find(l[open] == '"' ? '"' : '>', open + 1);
        if (close != std::string::npos)
            found.push_back({file, line, l.substr(open + 1, close - open - 1)});
    }
    return found;
}

Graph graphof(const std::map<std::string, std::string>& files) {
    Graph g;
    for (const auto& [file, text] : files) {
        std::string from = file.substr(0, file.find('/'));
        g[from];
        for (const Include& inc : includesof(file, text)) {
            size_t slash = inc.to.find('/');
            if (slash == std::string::npos) continue;
            std::string to = inc.to.substr(0, slash);
            if (to != from && files.count(inc.to)) g[from][to].push_back(inc);
        }
    }
    return g;
}

// The first loop of folders found, each step with the include that makes it, or "" for none.
std::string loopin(const Graph& g) {
    std::map<std::string, int> state; // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string loop;
    std::function<bool(const std::string&)> visit = [&](const std::string& f) {
        state[f] = 1;
        path.push_back(f);
        for (const auto& [to, how] : g.at(f)) {
            if (state[to] == 1) {
                size_t start = 0;
                while (path[start] != to) start++;
                for (size_t i = start; i < path.size(); i++) {
                    const std::string& a = path[i];
                    const std::string& b = i + 1 < path.size() ? path[i + 1] : to;
                    const Include& inc = g.at(a).at(b).front();
                    loop += a + " -> " + b + " (" + inc.file + ":" + std::to_string(inc.line) +
                            " includes " + inc.to + ")\n";
                }
                return true;
            }
            if (state[to] == 0 && g.count(to) && visit(to)) return true;
        }
        path.pop_back();
        state[f] = 2;
        return false;
    };
    for (const auto& [f, edges] : g)
        if (state[f] == 0 && visit(f)) break;
    return loop;
}

std::map<std::string, std::string> sources() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(kSrc)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[fs::relative(e.path(), kSrc).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST(Layout, NoFolderIncludesOneThatIncludesItBack) {
    std::string loop = loopin(graphof(sources()));
    EXPECT_EQ(loop, "") << "these folders include one another round a loop:\n" << loop;
}

TEST(Layout, OnlyThePlatformIncludesSDL) {
    for (const auto& [file, text] : sources()) {
        if (file.rfind("platform/", 0) == 0) continue;
        for (const Include& inc : includesof(file, text))
            EXPECT_NE(inc.to.rfind("SDL", 0), 0u)
                << file << ":" << inc.line << " includes " << inc.to;
    }
}

// The music stands below the platform: the sound-track renderer, the tests and the bench play it
// without the platform or SDL, so it includes only its own files and the C++ library (whose
// headers, unlike SDL's or any other library's, have no extension).
TEST(Layout, TheMusicIncludesOnlyItselfAndTheCppLibrary) {
    int read = 0;
    for (const auto& [file, text] : sources()) {
        if (file.rfind("music/", 0) != 0) continue;
        read++;
        for (const Include& inc : includesof(file, text)) {
            bool own = inc.to.rfind("music/", 0) == 0;
            bool library = inc.to.find_first_of("./") == std::string::npos;
            EXPECT_TRUE(own || library) << file << ":" << inc.line << " includes " << inc.to;
        }
    }
    EXPECT_GT(read, 0) << "no file of src/music was read";
}

// What the layout table of docs/hacking.md says each folder of src/ may include of the others,
// from its "may include" cell: `folder/` for anything in that folder, `folder/file.h` for that
// file. Read from the page, so that the map and the code cannot drift apart.
std::map<std::string, std::set<std::string>> mayinclude(const std::string& page) {
    std::map<std::string, std::set<std::string>> allowed;
    for (size_t pos = 0; pos < page.size();) {
        size_t end = page.find('\n', pos);
        if (end == std::string::npos) end = page.size();
        std::string line = page.substr(pos, end - pos);
        pos = end + 1;
        if (line.rfind("| `src/", 0) != 0) continue;
        std::string folder = line.substr(7, line.find('`', 7) - 7);
        std::string cell = line.substr(line.rfind('|', line.size() - 2) + 1);
        std::set<std::string>& may = allowed[folder];
        for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', at + 1)) {
            size_t close = cell.find('`', at + 1);
            if (close == std::string::npos) break;
            std::string token = cell.substr(at + 1, close - at - 1);
            if (token.find('/') != std::string::npos) may.insert(token);
            at = close;
        }
    }
    return allowed;
}

// An include of `to` (folder/file) that `may` allows.
bool allows(const std::set<std::string>& may, const std::string& to) {
    return may.count(to) || may.count(to.substr(0, to.find('/') + 1));
}

TEST(Layout, EachFolderIncludesOnlyWhatTheMapSays) {
    std::ifstream in(fs::path(KORBETH_SOURCE_DIR) / "docs" / "hacking.md", std::ios::binary);
    auto allowed = mayinclude(std::string(std::istreambuf_iterator<char>(in), {}));
    auto files = sources();
    std::set<std::string> folders;
    for (const auto& [file, text] : files) folders.insert(file.substr(0, file.find('/')));
    for (const std::string& f : folders)
        EXPECT_TRUE(allowed.count(f))
            << "src/" << f << " has no row in docs/hacking.md's layout table";
    for (const auto& [f, may] : allowed)
        EXPECT_TRUE(folders.count(f))
            << "docs/hacking.md names src/" << f << ", which holds no code";
    for (const auto& [from, edges] : graphof(files))
        for (const auto& [to, how] : edges)
            for (const Include& inc : how)
                EXPECT_TRUE(allowed.count(from) && allows(allowed[from], inc.to))
                    << inc.file << ":" << inc.line << " includes " << inc.to
                    << ", which docs/hacking.md does not let src/" << from << " include";
}

// The map's cells as the check reads them.
TEST(Layout, TheMapIsReadAsItIsWritten) {
    std::string page = "| folder | what lives there | may include |\n|---|---|---|\n"
                       "| `src/a` | things `like/this.h` in prose | the C++ library |\n"
                       "| `src/b` | more | `a/`, `c/c.h`, SDL2 |\n"
                       "| `tools` | not a folder of src | `a/` |\n";
    auto allowed = mayinclude(page);
    ASSERT_EQ(allowed.size(), 2u);
    EXPECT_TRUE(allowed["a"].empty()) << "a token of the middle cell was taken";
    EXPECT_EQ(allowed["b"], (std::set<std::string>{"a/", "c/c.h"}));
    EXPECT_TRUE(allows(allowed["b"], "a/x.h"));
    EXPECT_TRUE(allows(allowed["b"], "c/c.h"));
    EXPECT_FALSE(allows(allowed["b"], "c/d.h"));
}

// The check itself, on small trees: a loop direct or through a third folder is named with the
// includes that close it, and a ladder passes.
TEST(Layout, TheCheckNamesTheLoop) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::string want;
    } cases[] = {
        {"a ladder",
         {{"a/a.h", "#include \"b/b.h\"\n"}, {"b/b.h", "#include \"c/c.h\"\n"}, {"c/c.h", ""}},
         ""},
        {"two folders",
         {{"a/a.h", "#include \"b/b.h\"\n"},
          {"b/b.cpp", "// b\n#include \"a/a.h\"\n"},
          {"b/b.h", ""}},
         "a -> b (a/a.h:1 includes b/b.h)\nb -> a (b/b.cpp:2 includes a/a.h)\n"},
        {"round three",
         {{"a/a.h", "#include \"b/b.h\"\n"},
          {"b/b.h", "#include \"c/c.h\"\n"},
          {"c/c.h", "  #include \"a/a.h\"\n"}},
         "a -> b (a/a.h:1 includes b/b.h)\nb -> c (b/b.h:1 includes c/c.h)\n"
         "c -> a (c/c.h:1 includes a/a.h)\n"},
        {"a folder's own files and files outside src/ are no step",
         {{"a/a.h", "#include \"a/x.h\"\n#include \"harness.h\"\n#include <vector>\n"},
          {"a/x.h", ""}},
         ""},
    };
    for (const Case& c : cases) EXPECT_EQ(loopin(graphof(c.files)), c.want) << c.what;
}

} // namespace
