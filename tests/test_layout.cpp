// The folders under src/ as a ladder: each stands only on those below it. A folder that includes
// one that includes it back, directly or round a loop, fails here with the loop named, file by
// file; SDL stays behind the platform's door, and the music, below it, includes no other folder.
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
