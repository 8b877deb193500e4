// scripts/apt-sources: the private list of source archives that the SDL builds for other
// targets fetch through, made from the machine's own apt configuration. Each case is an apt
// folder as a machine may have it and the lists that must come out of it.
#include "command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using Files = std::map<std::string, std::string>; // path below the folder, text

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* kDebianStanza = "Types: deb\n"
                            "# http://snapshot.debian.org/archive/debian/20250520T000000Z\n"
                            "URIs: http://deb.debian.org/debian\n"
                            "Suites: bookworm bookworm-updates\n"
                            "Components: main\n"
                            "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n";

struct Case {
    const char* what;
    Files etc;  // the machine's /etc/apt
    Files want; // "list" is the one-line list; the rest are files of the parts folder
    int status; // the script's exit status
};

const Case kCases[] = {
    {"a one-line list keeps its options and mirror, and drops comments and other types",
     {{"sources.list",
       "# the machine's mirror\n"
       "deb [signed-by=/etc/keys/mirror.gpg arch=amd64] http://mirror.example/debian bookworm "
       "main\n"
       "  deb http://mirror.example/debian-security bookworm-security main # fixes\n"
       "#deb http://old.example/debian bookworm main\n"
       "deb-src http://mirror.example/debian bookworm main\n"
       "rpm http://elsewhere.example/ x y\n"}},
     {{"list", "deb-src [signed-by=/etc/keys/mirror.gpg arch=amd64] http://mirror.example/debian "
               "bookworm main\n"
               "deb-src http://mirror.example/debian bookworm main\n"
               "deb-src http://mirror.example/debian-security bookworm-security main\n"}},
     0},
    {"deb822 stanzas become deb-src; disabled ones and disabled files are left out",
     {{"sources.list.d/debian.sources",
       std::string(kDebianStanza) + "\n" +
           "Types: deb deb-src\nURIs: http://deb.debian.org/debian-security\n"
           "Suites: bookworm-security\nComponents: main\n\n"
           "Types: deb\nURIs: http://off.example/\nSuites: x\nComponents: main\nEnabled: no\n"},
      {"sources.list.d/nodesource.sources.disabled-by-farm",
       "Types: deb\nURIs: https://nodes.example/\nSuites: nodistro\nComponents: main\n"},
      {"sources.list.d/cloud.list.disabled", "deb https://cloud.example/apt sdk main\n"}},
     {{"list", ""},
      {"debian.sources",
       "Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\n"
       "Components: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
       "Types: deb-src\nURIs: http://deb.debian.org/debian-security\n"
       "Suites: bookworm-security\nComponents: main\n\n"}},
     0},
    {"a key written into the stanza stays whole",
     {{"sources.list.d/inline.sources", "Types: deb\nURIs: http://k.example/\nSuites: s\n"
                                        "Components: main\nSigned-By:\n -----BEGIN PGP\n .\n"
                                        " abc\n -----END PGP\n"},
      {"sources.list.d/extra.list", "deb http://extra.example/ s main\n"}},
     {{"list", "deb-src http://extra.example/ s main\n"},
      {"inline.sources", "Types: deb-src\nURIs: http://k.example/\nSuites: s\nComponents: main\n"
                         "Signed-By:\n -----BEGIN PGP\n .\n abc\n -----END PGP\n\n"}},
     0},
    {"nothing enabled: no list, and a failure that says so",
     {{"sources.list", "# nothing\n"},
      {"sources.list.d/off.sources", "Types: deb\nURIs: http://x/\nEnabled: no\n"}},
     {{"list", ""}},
     1},
};

TEST(AptSources, SourceListsFollowTheMachinesOwn) {
    for (const Case& c : kCases) {
        fs::path d = scratchdir("aptsources");
        fs::create_directories(d / "etc/sources.list.d");
        for (const auto& [path, text] : c.etc) std::ofstream(d / "etc" / path) << text;
        Outcome r = runcommand(std::string("'") + KORBETH_SOURCE_DIR + "/scripts/apt-sources' '" +
                               (d / "list").string() + "' '" + (d / "parts").string() + "' '" +
                               (d / "etc").string() + "' 2>&1");
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.out;
        Files got;
        got["list"] = slurp(d / "list");
        for (const auto& e : fs::directory_iterator(d / "parts"))
            got[e.path().filename().string()] = slurp(e.path());
        EXPECT_EQ(got, c.want) << c.what;
        fs::remove_all(d);
    }
}

} // namespace
