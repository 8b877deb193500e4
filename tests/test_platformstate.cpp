// The state the platform and the window's furniture keep between calls, each piece with its one
// owner and what PlatformReset does with it: a variable that nobody decided about fails here, as a
// state member does in test_state.cpp, and so does a decision about a variable that is gone. Then
// one reset, seen from outside, putting back what a run changes.
#include "frontend/controls.h"
#include "frontend/menu.h"
#include "frontend/notes.h"
#include "frontend/offer.h"
#include "frontend/pad.h"
#include "frontend/spots.h"
#include "music/tune.h"
#include "platform/driver.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/run.h"
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- The scanner ----

// `text` with its comments, string and character literals and preprocessor lines blanked out,
// every line kept where it was: what is left is code alone, whose braces and semicolons count.
std::string codeof(const std::string& text) {
    // Turns source text into text that can be scanned for braces, semicolons and words without
    // being misled. It walks by index through one loop, and each branch moves `i` past what it has
    // dealt with before it continues. Newlines in directives and comments are copied through,
    // since variablesin counts lines from this result.
    std::string out;
    size_t i = 0, n = text.size();
    // Starts true so that a `#` on the very first line counts as a directive.
    bool linestart = true;
    while (i < n) {
        char c = text[i];
        // A `#` opens a directive when nothing but white space came before it on its line. The
        // loop below looks at text[i - 1] once it stands on a newline, which can't be the first
        // character here, so the index stays in range.
        if (linestart && c == '#') {
            // A directive, and the lines its backslashes carry on to.
            while (i < n && !(text[i] == '\n' && text[i - 1] != '\\')) {
                // Blanked one character for one, so that a directive carried over three lines
                // still leaves three lines. Because the directives vanish, code on both sides of
                // an #if is scanned alike, whatever machine the test runs on.
                out += text[i] == '\n' ? '\n' : ' ';
                i++;
            }
            // The newline that ended the directive is still ahead. The end of the loop copies it
            // and sets linestart again, which is how a second directive right below the first is
            // seen.
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n') i++;
            // The newline is left for the next turn, as after a directive, so the line is still
            // counted.
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            // A comment without its end runs to the end of the text; otherwise `end` is put past
            // the two closing characters, so that the slash isn't read again as the start of
            // another comment.
            end = end == std::string::npos ? n : end + 2;
            for (; i < end; i++)
                if (text[i] == '\n') out += '\n';
            continue;
        }
        // The quotes stay and what they held goes: "a; b { c" becomes "" and '{' becomes ''. An
        // extern "C" therefore reaches variablesin as extern "", which is the form it compares
        // with.
        if (c == '"' || c == '\'') {
            // A literal becomes an empty one; its escapes never end it.
            out += c;
            for (i++; i < n && text[i] != c && text[i] != '\n'; i++)
                if (text[i] == '\\') i++;
            out += c;
            i++;
            continue;
        }
        // Leading blanks leave linestart as it was, so an indented `#` is still a directive; the
        // first other character clears it until the next newline.
        if (c == '\n')
            linestart = true;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            linestart = false;
        out += c;
        i++;
    }
    return out;
}

std::string trim(const std::string& s) {
    // For an empty or blank string both searches give npos, and the return below answers "" before
    // `a` is used as a position.
    size_t a = s.find_first_not_of(" \t\n"), b = s.find_last_not_of(" \t\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The cast is needed because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool isword(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The words of `s`, in order: names, keywords and numbers.
std::vector<std::string> wordsof(const std::string& s) {
    std::vector<std::string> words;
    // Has no step of its own: a character outside a word moves `i` by one, and a word moves it to
    // the word's end. "std::map<> m" gives std, map and m.
    for (size_t i = 0; i < s.size();) {
        if (!isword(s[i])) {
            i++;
            continue;
        }
        // s[i] is known to be part of a word, so `j` ends at least one past it. The word is never
        // empty and the loop gets on.
        size_t j = i;
        while (j < s.size() && isword(s[j])) j++;
        words.push_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

// Compares whole words, which a plain find would not: "constexpr" does not count as "const", nor
// does a name that merely contains it.
bool hasword(const std::string& s, const std::string& word) {
    for (const auto& w : wordsof(s))
        if (w == word) return true;
    return false;
}

// `s` with what its angle brackets hold left out: std::map<int, int> m -> std::map<> m.
std::string shallow(const std::string& s) {
    std::string out;
    // How many brackets are open. Above zero, characters are dropped.
    int depth = 0;
    for (char c : s) {
        // The order of these three steps keeps the outermost pair itself: `>` lowers the depth
        // before the test and `<` raises it after, so both are written at depth 0. In map<pair<a,
        // b>, c> the inner pair is met at depths 1 and 2 and goes. The check for a positive depth
        // lets a stray `>`, as in `->`, pass through without going below zero.
        if (c == '>' && depth > 0) depth--;
        if (depth == 0) out += c;
        if (c == '<') depth++;
    }
    return out;
}

// The names a declaration of one statement defines as mutable variables, none for anything
// else: types, functions, aliases, constants and what `extern` only declares.
std::vector<std::string> mutablesof(std::string s) {
    // Taken by value because it is cut down step by step: first attributes, then storage words,
    // then whatever comes before the declarators. variablesin passes statements without their
    // semicolon and with a braced part shortened to {}.
    s = trim(s);
    while (s.rfind("[[", 0) == 0) s = trim(s.substr(s.find("]]") + 2));
    std::vector<std::string> words = wordsof(s);
    // A lone semicolon, or the one after a block, comes here as an empty statement. Returning now
    // also makes words[0] below exist.
    if (words.empty()) return {};
    // Judged by the first word alone. A template is left out whole, and `extern` covers both
    // declarations and a single extern "C" function.
    static const std::set<std::string> kNotVariables = {
        "using", "typedef", "template", "static_assert", "extern", "friend", "namespace", "return"};
    if (kNotVariables.count(words[0])) return {};
    // Taken off so that the text begins with its type, which the look for struct, class, union and
    // enum below depends on. The test for the whole word comes with the one for the start, and the
    // words are tried in this order: "static thread_local int x" becomes "int x".
    for (const char* lead : {"static", "inline", "thread_local"})
        while (hasword(s, lead) && s.rfind(lead, 0) == 0)
            s = trim(s.substr(std::string(lead).size()));
    // Asked before any declarator is read, because constexpr makes the variable itself constant,
    // even a table of pointers such as constexpr void (*kSteps[])(), whose `const` would otherwise
    // be looked for in vain.
    if (hasword(s, "constexpr")) return {};
    std::string base;   // what the declarators after the first share: their type
    bool typed = false; // the statement defines a type, and its declarators follow its body
    std::string rest = s;
    std::string first = wordsof(s).empty() ? "" : wordsof(s)[0];
    if (first == "struct" || first == "class" || first == "union" || first == "enum") {
        size_t body = s.rfind('}');
        // No body means nothing is defined here, as in a forward declaration.
        if (body == std::string::npos) return {};
        typed = true;
        // Leaves what follows the last closing brace. "struct Pattern {} pattern" leaves "
        // pattern", which is a variable, and "struct Span {}" leaves nothing, which ends as an
        // empty name below.
        rest = s.substr(body + 1);
    }
    // The declarators, split at the commas between them (not those of a type's template
    // arguments, of parentheses, of an initializer's braces).
    std::vector<std::string> pieces(1);
    // A comma separates declarators when both counts are zero. In std::map<std::pair<Image*, int>,
    // Baked> baked the first comma is met with `angles` at 2 and the second at 1, so the statement
    // stays in one piece; in "canvasw = 840, canvash = 480" both are 0 and it splits in two.
    int depth = 0, angles = 0;
    // Set once a declarator's `=` has passed. From there on `<` is a comparison and opens no
    // template arguments: "int a = 1 < 2, b" must still split at its comma.
    bool initializing = false;
    for (char c : rest) {
        if (c == '(' || c == '[' || c == '{') depth++;
        if (c == ')' || c == ']' || c == '}') depth--;
        if (!initializing && depth == 0 && c == '<') angles++;
        if (!initializing && depth == 0 && c == '>' && angles > 0) angles--;
        if (depth == 0 && angles == 0 && (c == '=' || c == '{')) initializing = true;
        if (c == ',' && depth == 0 && angles == 0) {
            pieces.emplace_back();
            // The next declarator begins without an initializer, so its angle brackets count
            // again.
            initializing = false;
            continue;
        }
        pieces.back() += c;
    }
    std::vector<std::string> names;
    for (size_t p = 0; p < pieces.size(); p++) {
        // Template arguments go before the search for parentheses. std::function<void()> gFlipHook
        // becomes std::function<> gFlipHook; with its arguments left in, the parentheses would
        // make it look like a function's declaration.
        std::string d = shallow(pieces[p]);
        // The initializer goes: what is left declares.
        size_t init = std::string::npos;
        // Finds the first `=` or `{` outside parentheses and square brackets. "level{}" is cut to
        // "level". With neither found, `init` stays npos and the substr keeps the whole
        // declarator.
        for (size_t i = 0, level = 0; i < d.size(); i++) {
            if (d[i] == '(' || d[i] == '[') level++;
            if (d[i] == ')' || d[i] == ']') level--;
            if (level == 0 && (d[i] == '=' || d[i] == '{')) {
                init = i;
                break;
            }
        }
        d = trim(d.substr(0, init));
        std::string name, type;
        // A pointer to a function has its name in its first parentheses, a function parameters.
        size_t pointer = d.find('(');
        // For "bool (*gSyncFileHook)(std::FILE*)" the first parenthesis is at 5, so `inside` is
        // gSyncFileHook, up to the first closing one. The check comes before the one for
        // functions, since this form has parameters as well.
        if (pointer != std::string::npos && d.compare(pointer, 2, "(*") == 0) {
            std::string inside = d.substr(pointer + 2, d.find(')', pointer) - pointer - 2);
            std::vector<std::string> w = wordsof(inside);
            if (w.empty()) continue;
            name = w.back();
            // Puts the pointer back between the two halves, so that a `const` written inside the
            // parentheses stands after the last `*`. "(*const kHook)" then counts as constant,
            // while "const char (*hook)" does not.
            type = d.substr(0, pointer) + " *" + inside.substr(0, inside.rfind(name));
        } else {
            if (d.find('(') != std::string::npos) {
                // The whole statement is dropped, not just this piece: when the first declarator
                // is a function there is no variable's type to share with the rest. A later piece
                // with parentheses is skipped by itself.
                if (p == 0) return {}; // a function's declaration
                continue;
            }
            while (!d.empty() && d.back() == ']') d = trim(d.substr(0, d.rfind('[')));
            // After the array bounds are gone the name is the last word, found by walking back
            // from the end. "Uint64 started[kChannels]" gives the name started and the type
            // "Uint64 ".
            size_t at = d.size();
            while (at > 0 && isword(d[at - 1])) at--;
            name = d.substr(at);
            type = d.substr(0, at);
            // An empty name is the usual end of a type defined without a variable after its body;
            // a number isn't a name either.
            if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) continue;
        }
        // The first declarator carries the type for those after it. A statement that defined a
        // type has none here, and its `base` stays empty, so its declarators must not be thrown
        // out for lacking one.
        if (p == 0 && !typed) {
            // The type without the first declarator's own pointers.
            size_t own = type.find_first_of("*&");
            // Pointers belong to one declarator, not to the type they share: "int *a, b" gives the
            // base "int ", so `b` is a plain int.
            base = own == std::string::npos ? type : type.substr(0, own);
            if (trim(base).empty()) return {}; // no type: a call or a statement, not a definition
        }
        // What this declarator's own type would be if it were written alone. Of "const char *p, q"
        // the first is "const char *", a pointer that can change, and the second "const char ",
        // which is constant and left out.
        std::string full = (p == 0 ? type : base + type);
        // Constant when `const` qualifies the variable itself: after its last pointer, or
        // anywhere in a type with none.
        size_t star = full.find_last_of("*&");
        // const char* shown leaves nothing after its star and counts as mutable, while const char*
        // const kName leaves " const " and is skipped. Without a star or `&`, a `const` anywhere
        // in the type will do, as in const Position kPositions[].
        std::string own = star == std::string::npos ? full : full.substr(star + 1);
        if (hasword(own, "const")) continue;
        names.push_back(name);
    }
    return names;
}

// A variable found in a file, with its line.
struct Found {
    std::string name; // "static NAME" for one inside a function or a class
    // At namespace scope the line where the statement begins, counted from 1; for a static one
    // inside braces, the line of the semicolon or brace that ended its text.
    int line;
};

// Every mutable variable `text` defines at namespace scope, in an anonymous namespace too, and
// every static one inside a function or a class, which should live at namespace scope instead.
std::vector<Found> variablesin(const std::string& text) {
    // One pass over the blanked code, a character at a time. Outside every type and function the
    // text gathers in `statement` until a semicolon hands it to mutablesof; inside, it gathers in
    // `fragment` and matters only if it begins with static. `braces` decides which of the two
    // applies.
    std::string code = codeof(text);
    std::vector<Found> found;
    // What each open brace opened: a namespace (or an extern "C" block), a function's body, or
    // anything else (a type's body, an initializer).
    enum Brace { Namespace, Body, Other };
    // The open braces from the outside in. Text is at namespace scope when there are none or they
    // are all namespaces, so an anonymous namespace scans just like the file around it.
    std::vector<Brace> braces;
    std::string statement; // at namespace scope: the statement so far
    std::string fragment;  // inside braces: the text since the last ';', '{' or '}'
    // `begins` is where the current statement's first character stood, and `parens` counts the
    // open parentheses at namespace scope; characters inside a body never reach it.
    int line = 1, begins = 1, parens = 0;
    auto atnamespace = [&] {
        for (Brace b : braces)
            if (b != Namespace) return false;
        return true;
    };
    auto emit = [&](const std::string& s, int at, bool inside) {
        // One statement may give several names or none; they share its line. The prefix marks
        // those found inside a function or class, and the test over the sources looks for exactly
        // that prefix.
        for (const auto& name : mutablesof(s))
            found.push_back({inside ? "static " + name : name, at});
    };
    auto localstatic = [&] {
        std::string f = trim(fragment);
        // The word must end after its six letters, or static_assert would pass for static.
        // Functions and constexpr values that do begin with it are sorted out by mutablesof.
        if (f.rfind("static", 0) == 0 && (f.size() == 6 || !isword(f[6]))) emit(f, line, true);
        fragment.clear();
    };
    for (char c : code) {
        // Counted before anything else, because the branch for text inside braces ends with its
        // own `continue`.
        if (c == '\n') line++;
        if (!atnamespace()) {
            // Done before the brace itself is handled. An opening brace ends the fragment too, so
            // static int a[] = {1, 2} is reported at the brace; what follows starts from an empty
            // fragment and isn't reported a second time.
            if (c == ';' || c == '{' || c == '}') localstatic();
            // Deeper braces need no kind of their own. Only the outermost one decides, on its
            // closing, what happens to the statement.
            if (c == '{') braces.push_back(Other);
            if (c == '}') {
                // There is something to take: with no open braces the code would be at namespace
                // scope and not in this branch.
                Brace closed = braces.back();
                braces.pop_back();
                // Back at namespace scope: a function is over; anything else goes on to its
                // declarators, or its initializer to the semicolon.
                if (atnamespace()) {
                    // No semicolon follows a function's body, so its head has to be forgotten
                    // here, or it would run into the next declaration. For the rest a bare {}
                    // stands in for the body: "struct Pattern" becomes "struct Pattern {}",
                    // gathers " pattern" and goes to mutablesof at the semicolon.
                    if (closed == Body)
                        statement.clear();
                    else
                        statement += "{}";
                }
            }
            if (c != ';' && c != '{' && c != '}') fragment += c;
            continue;
        }
        // Holds until the statement has its first visible character. The line therefore isn't that
        // of the blank lines before it, nor that of the semicolon many lines further down.
        if (trim(statement).empty() && !std::isspace(static_cast<unsigned char>(c))) begins = line;
        if (c == '(') parens++;
        if (c == ')') parens--;
        // A semicolon within parentheses doesn't end a statement at this level.
        if (c == ';' && parens == 0) {
            emit(statement, begins, false);
            statement.clear();
        } else if (c == '{') {
            std::string head = trim(statement);
            std::vector<std::string> w = wordsof(head);
            // Matches a namespace with one name or none, and the block that codeof left as extern
            // "". Neither is part of a declaration, so the statement is emptied and the scan goes
            // on inside as if at the top of the file.
            if ((w.size() <= 2 && !w.empty() && w[0] == "namespace") || head == "extern \"\"") {
                braces.push_back(Namespace);
                statement.clear();
                continue;
            }
            // A function's head has parameters and no initializer outside them.
            std::string flat = shallow(head);
            // A default argument sits inside the parentheses and doesn't count, so "int f(int a =
            // 0)" is still a function. In "auto later = [](int x)" the sign stands outside them,
            // which makes the brace part of an initializer and `later` a variable.
            bool assigned = false;
            for (size_t i = 0, level = 0; i < flat.size(); i++) {
                if (flat[i] == '(') level++;
                if (flat[i] == ')') level--;
                assigned = assigned || (level == 0 && flat[i] == '=');
            }
            // In "void hook(void (*then)())" the first parenthesis opens the parameters, so it is
            // a function although a pointer comes later. A head whose first one is "(*" declares a
            // pointer, and its brace is an initializer. The check of the first word covers types
            // whose head has parentheses, as alignas(8) would give them.
            size_t open = flat.find('(');
            bool isfunction = parens == 0 && open != std::string::npos &&
                              flat.compare(open, 2, "(*") != 0 && !assigned && !w.empty() &&
                              w[0] != "struct" && w[0] != "class" && w[0] != "union" &&
                              w[0] != "enum";
            braces.push_back(isfunction ? Body : Other);
            // Whatever an earlier body left over must not be put in front of this one's first
            // statement.
            fragment.clear();
        } else if (c == '}') {
            // At namespace scope the open braces are all namespaces, so this closes the innermost.
            // The check keeps a closing brace without a partner from popping an empty vector.
            if (!braces.empty()) braces.pop_back();
            statement.clear();
        } else {
            statement += c;
        }
    }
    return found;
}

// What the scanner finds in a few lines of this code base's style, and what it must not find.
TEST(PlatformState, TheScannerFindsEveryMutableVariableAndNothingElse) {
    // Text in, names out in the order they are found; an empty list means the text must yield
    // nothing. A new way of writing a declaration in the sources belongs here first, as the check
    // of kState is only as good as this scanner.
    struct Case {
        const char* text;
        std::vector<std::string> found;
    } cases[] = {
        {"int paced = 0;", {"paced"}},
        {"bool device = false;       // the audio device is open", {"device"}},
        {"int canvasw = 840, canvash = 480; // pixels", {"canvasw", "canvash"}},
        {"SpotsNews told, last;", {"told", "last"}},
        {"std::map<std::pair<Image*, int>, Baked> baked; // by image and frame", {"baked"}},
        {"std::atomic<int> level{kMusicVolume}; // eighths", {"level"}},
        {"Uint64 started[kChannels];", {"started"}},
        {"uint64_t (*gStateProbe)() = nullptr;", {"gStateProbe"}},
        {"bool (*gSyncFileHook)(std::FILE*) = TargetSyncFile;", {"gSyncFileHook"}},
        {"std::function<void()> gFlipHook;", {"gFlipHook"}},
        {"volatile std::sig_atomic_t endasked = 0;", {"endasked"}},
        {"const char* shown = nullptr; // the pointer is not constant", {"shown"}},
        {"std::string where = \"a; b { c\"; // \"}\"", {"where"}},
        {"char open = '{';", {"open"}},
        {"namespace {\nbool asked = false;\n} // namespace", {"asked"}},
        {"struct Pattern {\n    bool held = false;\n    int w = 0;\n} pattern;", {"pattern"}},
        {"const Position kPositions[] = {\n    {1, 2},\n    {3, 4},\n};", {}},
        {"constexpr int kChannels = 32;", {}},
        {"const char* const kName = \"x\";", {}},
        {"constexpr void (*kSteps[])() = {one, two};", {}},
        {"extern Driver* gDriver;", {}},
        {"using Clock = std::chrono::steady_clock;", {}},
        {"namespace fs = std::filesystem;", {}},
        {"static_assert(kFullVolume == MIX_MAX_VOLUME);", {}},
        {"enum class CloseEscape { None, Queued, Given };", {}},
        {"struct Span {\n    int x, y, n;\n};", {}},
        {"void PadOpen();", {}},
        {"void SetStateProbe(uint64_t (*checksum)());", {}},
        {"void hook(void (*then)()) {\n    then();\n}\nint g;", {"g"}},
        {"[[noreturn]] void WindowEnd(int status);", {}},
        {"int FrameStepMs(uint64_t n) { return n % 3 == 0 ? 16 : 17; }", {}},
        {"inline bool CatchingUp() { return gDriver && gDriver->feed() == Feed::Unseen; }", {}},
        {"extern \"C\" {\nvoid webhop();\n}", {}},
        {"#define KORBETH_DATADIR \\\n    \"/usr/share\"\nint after = 0;", {"after"}},
        {"void f() {\n    int x = 0;\n    for (int i = 0; i < 3; i++) x += i;\n}", {}},
        {"void f() {\n    static std::vector<int> tri;\n    static constexpr int k = 1;\n}",
         {"static tri"}},
        {"struct Sink {\n    static int made;\n    static void count();\n};", {"static made"}},
        {"void f(int a) {\n    if (a) {\n        static bool told = false;\n    }\n}\nint g;",
         {"static told", "g"}},
        {"auto later = [](int x) {\n    return x;\n};", {"later"}},
        {"class WindowSink : public PadSink {\n  public:\n    void up() override {}\n};\n"
         "WindowSink sink;",
         {"sink"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const Found& f : variablesin(c.text)) names.push_back(f.name);
        // Compares the whole lists, so a name too many, one reported twice or a wrong order fails
        // as a missing one does. The text is printed to tell the cases apart.
        EXPECT_EQ(names, c.found) << c.text;
    }
}

// ---- The sources ----

const fs::path kSrc = fs::path(KORBETH_SOURCE_DIR) / "src";

// A file that can't be opened reads as empty text. For system.cpp that shows up as the missing
// table in resetsnamed, and for the others as rows whose variable is no longer defined.
std::string readsource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The platform's files and the furniture's, sources and headers, by their path under src/.
std::map<std::string, std::string> ownfiles() {
    // The keys have the form "platform/system.cpp", the same as Owned::file, so the two can be
    // matched directly. Files for other machines are read too, since they are only scanned as text
    // and not built; that is how the rows for Windows and the web are checked everywhere. Folders
    // below these two are not entered.
    std::map<std::string, std::string> files;
    for (const char* folder : {"platform", "frontend"})
        for (const auto& e : fs::directory_iterator(kSrc / folder)) {
            std::string ext = e.path().extension().string();
            if (ext == ".cpp" || ext == ".h")
                files[std::string(folder) + "/" + e.path().filename().string()] =
                    readsource(e.path());
        }
    return files;
}

// ---- What becomes of each ----

constexpr const char* kResetBy = "reset by PlatformReset through ";
// Every `how` must begin with one of these two texts, letter for letter and with the space at the
// end, because the test below tells the two kinds apart by them and cuts the function's name off
// after the first.
constexpr const char* kKept = "kept: ";

// File and name together identify a variable, since names recur: `shown` is in both render.cpp and
// timeline.cpp, and `guard` in filesync.cpp and settings.cpp, with separate rows.
struct Owned {
    const char* file;     // its owner, under src/, which defines it
    const char* variable; // its name
    const char* how;      // kResetBy "X()", X defined in the owner; or kKept and why
};

// The order of the rows is for the reader; the test finds them by file and name. A row that names
// a reset needs three things to agree: the variable defined in that file, the function defined in
// the same file, and the function listed in PlatformReset's table.
const Owned kState[] = {
    // The run (system.cpp).
    {"platform/system.cpp", "gBackend",
     "kept: chosen by PlatformInit, which a run calls before the reset"},
    {"platform/system.cpp", "gVirtualMillis", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "gFlipHook",
     "kept: the runner's hook, set after the reset and taken out after its run"},
    {"platform/system.cpp", "gDriver", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "gStateProbe",
     "kept: the game's checksum, handed over once by the program"},
    {"platform/system.cpp", "gEnded",
     "kept: the program ended and may start over in its place; StartOver takes it"},
    {"platform/system.cpp", "gFlips", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "gFrameHeld", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "gUnwinding", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "gDataFolders",
     "kept: found by PlatformInit, with the runner's own put first after it"},
    {"platform/system.cpp", "gCaption", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "slot", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "slotset", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "paced", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "screenw", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "screenh", "reset by PlatformReset through resetrun()"},
    {"platform/system.cpp", "spotsheard",
     "kept: a test's choice, made around the runs it listens to (HeadlessListenSpots)"},
    // Input (input.cpp).
    {"platform/input.cpp", "gInput", "reset by PlatformReset through InputReset()"},
    {"platform/input.cpp", "gPumpEvents",
     "kept: the window's, set as it opens and cleared as it closes"},
    // Drawing (render.cpp, canvas.cpp).
    {"platform/render.cpp", "gDraw", "reset by PlatformReset through DrawReset()"},
    {"platform/render.cpp", "gRenderer",
     "kept: an SDL handle: the offscreen canvas's, made once and kept for every run, or a "
     "window's, made and freed with it (RenderOpen, RenderReset)"},
    {"platform/render.cpp", "gCanvas", "kept: an SDL handle, like gRenderer"},
    {"platform/render.cpp", "target",
     "kept: an SDL texture of the window's, made by RenderOpen and freed by RenderReset as the "
     "window closes"},
    {"platform/render.cpp", "shown", "kept: an SDL texture of the window's, like target"},
    {"platform/render.cpp", "canvasw",
     "kept: the window's canvas's size, set by RenderOpen with each window"},
    {"platform/render.cpp", "canvash",
     "kept: the window's canvas's size, set by RenderOpen with each window"},
    {"platform/render.cpp", "fonttex",
     "kept: a texture of the renderer's, made on first use and freed by RenderReset with it"},
    {"platform/render.cpp", "screenfont",
     "kept: a texture of the screen's, made on first use and freed by RenderReset with it"},
    {"platform/render.cpp", "textured",
     "kept: the pictures whose textures belong to the renderer, freed by RenderReset with it"},
    {"platform/render.cpp", "baked",
     "kept: tinted copies for the renderer, remade when the tint changes, freed by RenderReset"},
    {"platform/render.cpp", "ovalruns", "kept: room, filled afresh by every oval"},
    {"platform/render.cpp", "fanpoints", "kept: room, filled afresh by every fan"},
    {"platform/render.cpp", "fantriangles", "kept: room, filled afresh by every fan"},
    {"platform/canvas.cpp", "usedirect",
     "kept: a test's choice (CanvasUseDirect), made around the runs it compares"},
    {"platform/canvas.cpp", "pattern",
     "kept: drawing held back, settled before the canvas is read or shown, forgotten with the "
     "canvas (CanvasForget)"},
    {"platform/canvas.cpp", "tinted",
     "kept: tinted copies of the pictures, remade when the tint changes, forgotten with the canvas "
     "(CanvasForget)"},
    // The window (window.cpp, fullscreen.cpp).
    {"platform/window.cpp", "gWindow",
     "kept: an SDL handle, made by WindowOpen and destroyed by WindowClose"},
    {"platform/window.cpp", "gScreen",
     "kept: an SDL handle, made by WindowOpen and destroyed by WindowClose"},
    {"platform/window.cpp", "canvasw", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "canvash", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "closeasked", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "reshow", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "lastpump", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "pending", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "downflip", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "downmidframe", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "swallowed", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "shownoverlay", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "showncontrols", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "closeescape", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "closegivenat", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "catchbegan", "reset by PlatformReset through WindowReset()"},
    {"platform/window.cpp", "catchtold", "reset by PlatformReset through WindowReset()"},
    {"platform/fullscreen.cpp", "covering", "reset by PlatformReset through FullscreenReset()"},
    {"platform/fullscreen.cpp", "windowed", "reset by PlatformReset through FullscreenReset()"},
    // The controller's device (pad.cpp).
    {"platform/pad.cpp", "pads",
     "kept: SDL handles, opened as controllers are plugged in and closed by PadClose with the "
     "window"},
    {"platform/pad.cpp", "lasttick", "reset by PlatformReset through PadReset()"},
    {"platform/pad.cpp", "escaped", "reset by PlatformReset through PadReset()"},
    {"platform/pad.cpp", "readings", "kept: room, filled afresh by every reading"},
    {"platform/pad.cpp", "sink",
     "kept: holds nothing, the window's side of what a controller means"},
    // The sound device (sound.cpp).
    {"platform/sound.cpp", "device",
     "kept: the audio device, opened by SoundOpen and closed by SoundClose"},
    {"platform/sound.cpp", "tried", "reset by PlatformReset through SoundReset()"},
    {"platform/sound.cpp", "started", "reset by PlatformReset through SoundReset()"},
    {"platform/sound.cpp", "playsmade", "reset by PlatformReset through SoundReset()"},
    {"platform/sound.cpp", "wanted", "reset by PlatformReset through SoundReset()"},
    {"platform/sound.cpp", "level", "reset by PlatformReset through SoundReset()"},
    {"platform/sound.cpp", "held", "reset by PlatformReset through SoundReset()"},
    {"platform/sound.cpp", "synth",
     "kept: the mixer's thread's own, made by SoundOpen and dropped by SoundClose"},
    {"platform/sound.cpp", "cued", "kept: the mixer's thread's own, reset by SoundClose"},
    {"platform/sound.cpp", "sides",
     "kept: the mixer's thread's own, the device's channels, set by SoundOpen"},
    {"platform/sound.cpp", "gain", "kept: the mixer's thread's own, reset by SoundClose"},
    {"platform/sound.cpp", "glide",
     "kept: the mixer's thread's own, set by SoundOpen from the device's rate"},
    {"platform/sound.cpp", "mono",
     "kept: the mixer's thread's room, filled afresh for every buffer"},
    // The headless backends' counts and logs (headless.cpp).
    {"platform/headless.cpp", "gCounters", "reset by PlatformReset through HeadlessReset()"},
    {"platform/headless.cpp", "logtexts",
     "kept: a test's log, switched on around what it reads (HeadlessLogTexts)"},
    {"platform/headless.cpp", "texts",
     "kept: a test's log, emptied as it is switched on or off (HeadlessLogTexts)"},
    {"platform/headless.cpp", "logplays",
     "kept: the sound-track renderer's log, switched on around whole runs (HeadlessLogPlays)"},
    {"platform/headless.cpp", "plays",
     "kept: the sound-track renderer's log, emptied as it is switched (HeadlessLogPlays)"},
    {"platform/headless.cpp", "music",
     "kept: the sound-track renderer's log, emptied as it is switched (HeadlessLogPlays)"},
    // Loading (image.cpp) and the program's files (filesync.cpp).
    {"platform/image.cpp", "loaderror", "reset by PlatformReset through ImageReset()"},
    {"platform/image.cpp", "later",
     "kept: pictures a page fetches after the rest, loaded once as the catalogue is and read by "
     "AwaitPictures"},
    {"platform/filesync.cpp", "gSyncFileHook",
     "kept: a test's slow disk, which the test itself puts back"},
    {"platform/filesync.cpp", "syncer", "reset by PlatformReset through SyncReset()"},
    {"platform/filesync.cpp", "syncing", "reset by PlatformReset through SyncReset()"},
    {"platform/filesync.cpp", "guard", "kept: a mutex, which holds nothing between its locks"},
    {"platform/filesync.cpp", "running", "reset by PlatformReset through SyncReset()"},
    {"platform/filesync.cpp", "again", "reset by PlatformReset through SyncReset()"},
    {"platform/filesync.cpp", "failed", "reset by PlatformReset through SyncReset()"},
    {"platform/filesync.cpp", "failure", "reset by PlatformReset through SyncReset()"},
    // The machines (target_*.cpp, web.cpp).
    {"platform/target_posix.cpp", "endasked",
     "kept: the system asked this process to end, which no new run undoes"},
    {"platform/target_windows.cpp", "endasked",
     "kept: Windows asked this process to end, which no new run undoes"},
    {"platform/target_windows.cpp", "consoleseen",
     "kept: done once a process, whatever runs it starts"},
    {"platform/target_windows.cpp", "endwatched",
     "kept: done once a process, whatever runs it starts"},
    {"platform/target_windows.cpp", "finetimer",
     "kept: done once a process, whatever runs it starts"},
    {"platform/web.cpp", "woke",
     "kept: in step with the page's own showing of frames, which lasts as long as the page"},
    {"platform/web.cpp", "staged",
     "kept: in step with the page's own showing of frames, which lasts as long as the page"},
    {"platform/web.cpp", "waited",
     "kept: in step with the page's own showing of frames, which lasts as long as the page"},
    {"platform/web.cpp", "nextdue",
     "kept: in step with the page's own showing of frames, which lasts as long as the page"},
    {"platform/web.cpp", "work",
     "kept: the work of the frame handed to the page, told to it at the flip, in step with the "
     "page's own showing"},
    {"platform/web.cpp", "pagepixels", "kept: room, filled afresh by every frame shown"},
    {"platform/web.cpp", "renderertold",
     "kept: the page is told once which renderer SDL settled on"},
    // The window's furniture (src/frontend).
    {"frontend/controls.cpp", "gControls", "reset by PlatformReset through ForgetControls()"},
    {"frontend/timeline.cpp", "shown", "reset by PlatformReset through ForgetTimeline()"},
    {"frontend/timeline.cpp", "shownat", "reset by PlatformReset through ForgetTimeline()"},
    {"frontend/timeline.cpp", "shownscale", "reset by PlatformReset through ForgetTimeline()"},
    {"frontend/timeline.cpp", "near", "reset by PlatformReset through ForgetTimeline()"},
    {"frontend/timeline.cpp", "dragging", "reset by PlatformReset through ForgetTimeline()"},
    {"frontend/timeline.cpp", "dragged", "reset by PlatformReset through ForgetTimeline()"},
    {"frontend/timeline.cpp", "usedat", "reset by PlatformReset through ForgetTimeline()"},
    {"frontend/notes.cpp", "note", "reset by PlatformReset through ForgetNotes()"},
    {"frontend/notes.cpp", "noteuntil", "reset by PlatformReset through ForgetNotes()"},
    {"frontend/notes.cpp", "progress", "reset by PlatformReset through ForgetNotes()"},
    {"frontend/notes.cpp", "hint", "reset by PlatformReset through ForgetNotes()"},
    {"frontend/notes.cpp", "hintuntil", "reset by PlatformReset through ForgetNotes()"},
    // The pause menu (menu.cpp).
    {"frontend/menu.cpp", "up", "reset by PlatformReset through ForgetMenu()"},
    {"frontend/menu.cpp", "at", "reset by PlatformReset through ForgetMenu()"},
    {"frontend/menu.cpp", "keys", "reset by PlatformReset through ForgetMenu()"},
    {"frontend/menu.cpp", "drawn", "reset by PlatformReset through ForgetMenu()"},
    {"frontend/menu.cpp", "valued", "reset by PlatformReset through ForgetMenu()"},
    // The settings kept between starts (settings.cpp).
    {"platform/settings.cpp", "keeping", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "kept", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "written", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "start", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "started", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "changed", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "folder", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "windoww", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "windowh", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "fullscreen", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "guard", "kept: a mutex, which holds nothing between its locks"},
    {"platform/settings.cpp", "wake", "kept: a condition, which holds nothing between its waits"},
    {"platform/settings.cpp", "next", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "told", "reset by PlatformReset through SettingsReset()"},
    {"platform/settings.cpp", "writer", "reset by PlatformReset through SettingsReset()"},
    {"frontend/offer.cpp", "offer", "reset by PlatformReset through ForgetOffer()"},
    {"frontend/offer.cpp", "asked", "reset by PlatformReset through ForgetOffer()"},
    {"frontend/offer.cpp", "up", "reset by PlatformReset through ForgetOffer()"},
    {"frontend/pad.cpp", "out",
     "kept: where the meaning goes, connected by PadOpen with the window (a test connects its "
     "own)"},
    {"frontend/pad.cpp", "used", "reset by PlatformReset through PadForget()"},
    {"frontend/pad.cpp", "inuse", "reset by PlatformReset through PadForget()"},
    {"frontend/pad.cpp", "fx", "reset by PlatformReset through PadForget()"},
    {"frontend/pad.cpp", "fy", "reset by PlatformReset through PadForget()"},
    {"frontend/pad.cpp", "px", "reset by PlatformReset through PadForget()"},
    {"frontend/pad.cpp", "py", "reset by PlatformReset through PadForget()"},
    {"frontend/pad.cpp", "adown", "reset by PlatformReset through PadForget()"},
    {"frontend/pad.cpp", "asking", "reset by PlatformReset through PadForget()"},
    {"frontend/pad.cpp", "held", "reset by PlatformReset through PadForget()"},
    {"frontend/pad.cpp", "repeatat", "reset by PlatformReset through PadForget()"},
    {"frontend/pad.cpp", "middles", "kept: room, filled afresh by every step"},
    {"frontend/pad.cpp", "rests", "reset by PlatformReset through PadForget()"},
    {"frontend/spots.cpp", "listening",
     "kept: who reads the news, said by PlatformInit and HeadlessListenSpots"},
    {"frontend/spots.cpp", "told", "reset by PlatformReset through SpotsForget()"},
    {"frontend/spots.cpp", "last", "reset by PlatformReset through SpotsForget()"},
};

// The functions PlatformReset calls, as its table in system.cpp names them.
std::set<std::string> resetsnamed() {
    // The comments are blanked first, so a reset that is commented out of the table doesn't count
    // as called.
    std::string code = codeof(readsource(kSrc / "platform/system.cpp"));
    // Matches the table's declaration as it is spelled and spaced in system.cpp; changing its form
    // there means changing this text as well.
    size_t from = code.find("kResets[])() = {");
    EXPECT_NE(from, std::string::npos) << "no table of resets in platform/system.cpp";
    if (from == std::string::npos) return {};
    size_t to = code.find("};", from);
    std::vector<std::string> w = wordsof(code.substr(from, to - from));
    // The piece begins at kResets, so there is always a first word to leave out, and the remaining
    // words are the functions' names.
    return std::set<std::string>(w.begin() + 1, w.end()); // all but kResets itself
}

TEST(PlatformState, EveryVariableHasAnOwnerAndAWordOnWhatTheResetDoes) {
    // Built from the table before any file is read, so that the loop over the sources can ask
    // about a file and name directly.
    std::map<std::pair<std::string, std::string>, const Owned*> decided;
    for (const Owned& o : kState) {
        // insert leaves an existing entry alone and says so in `second`, which is how a row
        // written twice shows up.
        bool fresh = decided.insert({{o.file, o.variable}, &o}).second;
        EXPECT_TRUE(fresh) << o.file << ": " << o.variable << " is listed twice";
    }
    std::map<std::string, std::string> files = ownfiles();
    // The variables really found, kept for the opposite check: the first loop looks for variables
    // without a row, the second for rows without a variable.
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& [file, text] : files)
        for (const Found& f : variablesin(text)) {
            std::string at = file + ":" + std::to_string(f.line) + ": ";
            if (f.name.rfind("static ", 0) == 0) {
                // substr(7) takes off the word static and its space. Such a variable isn't added
                // to `seen`, so a row in kState doesn't excuse it; it has to be moved.
                ADD_FAILURE() << at << f.name.substr(7)
                              << " is kept in a function or a class: move it to its file's "
                                 "namespace scope and say below what the reset does with it";
                continue;
            }
            seen.insert({file, f.name});
            EXPECT_TRUE(decided.count({file, f.name}))
                << at << f.name
                << " is new state: decide what PlatformReset does with it, reset it through its "
                   "owner's reset (in the table of system.cpp) or say why it is kept, and add "
                   "the row to kState here";
        }
    std::set<std::string> resets = resetsnamed();
    for (const Owned& o : kState) {
        std::string row = std::string(o.file) + ": " + o.variable + ": ";
        EXPECT_TRUE(seen.count({o.file, o.variable}))
            << row << "is no longer defined there: take its row out, or move it with the variable";
        std::string how = o.how;
        if (how.rfind(kKept, 0) == 0) {
            // The prefix is 6 characters long, so the whole text needs at least 15: an empty or
            // token reason isn't enough.
            EXPECT_GT(how.size(), std::string(kKept).size() + 8) << row << "say why it is kept";
            continue;
        }
        // An ASSERT, unlike the checks around it, because the lines below cut the text on the
        // assumption that this prefix is there. A row that has neither ends the test at once.
        ASSERT_EQ(how.rfind(kResetBy, 0), 0u)
            << row << "say \"" << kResetBy << "X()\" or \"" << kKept << "why\"";
        std::string reset = how.substr(std::string(kResetBy).size());
        ASSERT_GT(reset.size(), 2u) << row;
        // "resetrun()" becomes "resetrun", the form in which resetsnamed holds it.
        reset = reset.substr(0, reset.find("()"));
        EXPECT_TRUE(resets.count(reset)) << row << reset << " is not in PlatformReset's table";
        auto owner = files.find(o.file);
        ASSERT_NE(owner, files.end()) << row << "no such file";
        // The space before the name and the " {" after its empty parentheses single out a
        // definition: a call ends in a semicolon, a declaration too, and a longer name ending in
        // the same letters has no space there. It is searched for in blanked code, so a mention in
        // a comment won't do.
        EXPECT_NE(codeof(owner->second).find(" " + reset + "() {"), std::string::npos)
            << row << reset << " is not defined in its owner";
    }
}

// ---- One reset, seen from outside ----

// Where a controller's meaning goes in these tests: nowhere, in a window neither paused nor
// watching.
struct Nowhere : PadSink {
    void move(int, int) override {}
    void down() override {}
    void up() override {}
    void space() override {}
    void escape() override {}
    void togglepause() override {}
    void slower() override {}
    void faster() override {}
    void seek(TimelineMove) override {}
    void cursor(bool) override {}
    bool paused() const override { return false; }
    bool watching() const override { return false; }
    void sticks(std::vector<PadStick>&) const override {}
} nowhere;

// A driver that leaves the game to the player and never stops it.
struct Idle : Driver {
    Feed feed() const override { return Feed::Player; }
    bool screenheld(uint64_t) const override { return false; }
    void took(const InputEvent&, uint64_t) override {}
    Next flipped(uint64_t) override { return Next::GoOn; }
    void framestart(uint64_t) override {}
    int end(uint64_t, bool) override { return 0; }
    void close(uint64_t) override {}
    std::string outcome() const override { return ""; }
} idle;

// Compares with a freshly made DrawState and not with numbers, so the defaults stay written in one
// place. A field added to DrawState has to be added here to be covered. The floats are compared
// exactly, as a reset should assign the very same values.
bool drawnasstarted() {
    const DrawState start;
    return gDraw.r == start.r && gDraw.g == start.g && gDraw.b == start.b &&
           gDraw.alpha == start.alpha && gDraw.angle == start.angle && gDraw.sx == start.sx &&
           gDraw.sy == start.sy && gDraw.blend == start.blend;
}

// The same for the window's controls; a new field of WindowControls needs its own comparison here.
bool controlsasstarted() {
    const WindowControls start;
    const WindowControls& c = gControls;
    return c.paused == start.paused && c.speed == start.speed && c.volume == start.volume &&
           c.music == start.music && c.musicon == start.musicon && c.muted == start.muted &&
           c.integerscale == start.integerscale && c.volumeshown == start.volumeshown &&
           c.musicshown == start.musicshown && c.fullscreen == start.fullscreen &&
           c.confirmend == start.confirmend && c.pausehidden == start.pausehidden &&
           c.question == start.question;
}

// What a run changes, each as a test can see it. Each change is seen to take, then all are made
// again (a look at the offer or the targets uses up what it looks at), and one reset must put
// every one of them back.
TEST(PlatformState, OneResetPutsBackWhatARunChanged) {
    // The reset right after the init gives a known start, whatever tests ran before in this
    // process.
    PlatformInit(Backend::HeadlessNone);
    PlatformReset();
    // The reset doesn't undo this connection, which kState lists as kept. It therefore holds
    // through the whole test and is taken back at its end.
    PadConnect(&nowhere);
    int startx, starty;
    // The place the pointer has after a reset is read and not assumed; the controller's case
    // compares with it later.
    PadPointer(&startx, &starty);
    WindowOffer offer;
    offer.head = "Continue the last game", offer.takeable = true;
    // `atstart` is asked three times: before any change, where it must be true, after the change,
    // where it must be false, and after the reset, where it must be true again. The middle one
    // keeps a case from passing merely because its change did nothing.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> atstart;
    } cases[] = {
        {"the flips and the clock", [] { Flip(-1), Pause(40); },
         [] { return HeadlessFlips() == 0 && HeadlessMillis() == 0; }},
        {"the keys, the mouse and the pointer",
         [] { HeadlessKey(32), HeadlessDown(), HeadlessMove(100, 50); },
         [] {
             // Covers each thing the change touched: the key 32, the button and the place of the
             // pointer.
             return gInput.keyhits[32] == 0 && gInput.mousehits[1] == 0 &&
                    gInput.mouseheld[1] == 0 && gInput.px == 0 && gInput.py == 0;
         }},
        {"the draw settings",
         [] {
             SetColor(10, 20, 30), SetAlpha(0.5f), SetDrawAngle(45), SetDrawScale(2, 3);
             SetBlend(4);
         },
         drawnasstarted},
        {"the driver", [] { SetDriver(&idle); }, [] { return gDriver == nullptr; }},
        {"the caption", [] { SetCaption("Korbeth's Tower Defense"); },
         [] { return gCaption.empty(); }},
        {"the pages opened and the lives lost",
         [] { OpenURL("https://korbeth.example.org/"), LifeLost(100, 200); },
         [] {
             return HeadlessUrls() == 0 && HeadlessLastUrl().empty() && HeadlessLivesLost().empty();
         }},
        {"the load's error", [] { LoadImageFile("no-such-picture.bmp", 0); },
         [] { return std::string(LoadError()).empty(); }},
        {"the window's controls",
         [] {
             gControls.paused = gControls.muted = gControls.integerscale = true;
             gControls.speed = 4, gControls.volume = 3, gControls.music = 0;
             gControls.volumeshown = 1000, gControls.musicshown = true;
             gControls.fullscreen = true, gControls.confirmend = gControls.pausehidden = false;
             gControls.question = Question::Quit;
         },
         controlsasstarted},
        {"the note, the progress line and the hint",
         [] {
             ShowNote("This game is not being kept"), ShowProgress("Catching up: 40%");
             ShowHint();
         },
         [] { return !NoteShown(0) && !ProgressShown() && !HintShown(0); }},
        {"the pause menu",
         [] {
             // Opening, moving, taking a line and switching the drawing off touch different parts
             // of the menu's state. `atstart` is true only with all of it back: not up, on Resume
             // and drawn.
             OpenMenu(), MenuPress(MenuKey::Down), MenuPress(MenuKey::Down);
             MenuPress(MenuKey::Down), MenuPress(MenuKey::Down), MenuPress(MenuKey::Down);
             MenuPress(MenuKey::Down), MenuPress(MenuKey::Take), SetMenuDrawn(false);
         },
         [] { return !MenuUp() && MenuAt() == MenuLine::Resume && MenuDrawn(); }},
        // One offer up and another made: neither is up, nor comes up with the next frame.
        {"the offer", [&] { OfferInWindow(offer), RaiseOffer(), OfferInWindow(offer); },
         [] {
             // Read before RaiseOffer, which would bring up an offer that is still waiting. The
             // first look finds one left up, the second one left waiting, and neither may survive
             // the reset.
             bool up = OfferUp();
             RaiseOffer();
             return !up && !OfferUp();
         }},
        {"the controller's pointer and its question",
         [] { PadPlace(100, 200), PadPress(1, PadButton::Back, 0); },
         [&] {
             int x, y;
             bool inuse = PadPointer(&x, &y);
             return !inuse && !PadAsking() && x == startx && y == starty;
         }},
        // The news of the last frame, and of the frame after it.
        {"the targets told",
         [] {
             // Listening has to be on for the calls below to be recorded. SpotsFlipped then closes
             // the first frame's news, and the last PointAt belongs to a frame that is still open,
             // so both places hold something for the reset to clear.
             HeadlessListenSpots(true);
             PointAt(Spot::Tower, 10, 20, 30, 40), CancelBy(5, 6), SpotsFlipped();
             PointAt(Spot::Cell, 50, 60, 30, 30);
         },
         [] {
             auto none = [] { return LastSpots().targets.empty() && LastSpots().cancel.empty(); };
             // The finished frame is looked at first, because SpotsFlipped replaces it with the
             // news of the open one, which the second look then reads.
             bool last = none();
             SpotsFlipped();
             return last && none();
         }},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.atstart()) << c.what << ": not so at the start";
    // Changed and checked one case at a time, so a failure names the case whose change had no
    // effect.
    for (const Case& c : cases) {
        c.change();
        EXPECT_FALSE(c.atstart()) << c.what << ": the change did not take";
    }
    // All of the changes stand together when the reset comes, so it is one call that has to undo
    // them, with none of them already used up by an earlier look.
    for (const Case& c : cases) c.change();
    PlatformReset();
    for (const Case& c : cases) EXPECT_TRUE(c.atstart()) << c.what << ": not put back";
    // The choice to listen is not the run's but the test's, so here the reset must leave things as
    // they are. This is the one expectation in the test that goes the other way.
    EXPECT_TRUE(SpotsWanted()) << "the reset stopped a test listening to the targets";
    // What the reset keeps must be undone by hand: first the listening, then the controller's
    // connection. The last reset clears what the checks themselves have left behind.
    HeadlessListenSpots(false);
    PadConnect(nullptr);
    PlatformReset();
}

// What tests and tools set around whole runs, which the reset at each run's start must leave as
// they set it: the sound-track renderer's log, a test's log of texts and its flip hook, the
// runner's data folder.
TEST(PlatformState, TheResetLeavesWhatAProgramSetAroundItsRuns) {
    PlatformInit(Backend::HeadlessNone);
    PlatformReset();
    // Captured by reference in the hook below. As the reset leaves the hook in place, the test
    // must take it out before this variable goes out of scope.
    int flipped = 0;
    // The mirror image of the test above: something is set, the reset runs, and `held` shows by
    // use that it still works.
    struct Case {
        const char* what;
        std::function<void()> set;  // before the reset
        std::function<bool()> held; // after it
    } cases[] = {
        {"the log of plays and music", [] { HeadlessLogPlays(true); },
         [] {
             // Exactly one entry: the log is still on, and neither the reset nor the cases before
             // have written to it.
             PlayMusic(Tune::Title);
             return HeadlessMusicLog().size() == 1;
         }},
        {"the log of texts", [] { HeadlessLogTexts(true); },
         [] {
             DrawTextAt("kept", 0, 0);
             return HeadlessTexts().size() == 1;
         }},
        {"the flip hook", [&] { HeadlessSetFlipHook([&] { flipped++; }); },
         [&] {
             // Exactly one flip means that the hook is still there and that neither the reset nor
             // the cases before it have shown a frame.
             Flip(-1);
             return flipped == 1;
         }},
        {"the runner's data folder", [] { HeadlessDataFolderFirst("/korbeth-data/"); },
         [] { return !gDataFolders.empty() && gDataFolders.front() == "/korbeth-data/"; }},
    };
    // Everything is set before the one reset, the order in which a tool prepares its run.
    for (const Case& c : cases) c.set();
    PlatformReset();
    for (const Case& c : cases) EXPECT_TRUE(c.held()) << c.what << ": lost by the reset";
    HeadlessLogPlays(false);
    HeadlessLogTexts(false);
    HeadlessSetFlipHook(nullptr);
    // The reset doesn't touch the data folders, so taking the test's own folder out again needs
    // PlatformInit, which finds them. The reset after it follows the order a run uses.
    PlatformInit(Backend::HeadlessNone);
    PlatformReset();
}

} // namespace
