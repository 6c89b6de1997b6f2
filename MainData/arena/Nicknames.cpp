// The nickname list: assets/nicknames.txt, one text of nicknames separated by backticks, read
// when the controller is made. The leaderboard's cast and the bots take their names from it.
//
// Index:
//   LoadNicknames      reading, checking and splitting the list
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "MainData/MyBussPutta.h"
#include "platform/fatal.h"

namespace {

// The cast takes fifty names out of the list; bots need at least one left after that.
constexpr size_t kFewestNames = 51;

// The list lives beside the art folder, in the game's asset folder.
std::string NicknamesPath(const std::string& art_dir) {
    std::filesystem::path art(art_dir);
    if (!art.has_filename()) art = art.parent_path();  // "assets/art/"
    return (art.parent_path() / "nicknames.txt").string();
}

}  // namespace

// =============================================================================================
// [SECTION] LoadNicknames

void MyBussPutta::LoadNicknames() {
    const std::string path = NicknamesPath(pf.assets.dir());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw platform::FatalError("nickname list " + path + " is missing");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in) content << in.rdbuf();
    if (!in || in.bad()) throw platform::FatalError("cannot read the nickname list " + path);
    std::string text = std::move(content).str();

    // A line break at the very end (editors add one) belongs to no name.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c > 126)
            throw platform::FatalError("nickname list " + path + " is malformed: byte " + std::to_string(i) +
                                       " is not printable ASCII");
    }

    fake_names.clear();
    size_t start = 0;
    for (;;) {
        const size_t tick = text.find('`', start);
        fake_names.push_back(text.substr(start, tick == std::string::npos ? std::string::npos : tick - start));
        if (tick == std::string::npos) break;
        start = tick + 1;
    }
    if (fake_names.size() < kFewestNames)
        throw platform::FatalError("nickname list " + path + " is malformed: " + std::to_string(fake_names.size()) +
                                   " names, at least " + std::to_string(kFewestNames) + " needed");
}
