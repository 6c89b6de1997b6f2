// The real program on store files it cannot use: files it cannot read are left exactly as they
// are while the game runs on defaults (one line per store says so), and files that read but are
// damaged are kept beside the stores that replace them. Both stores, NoodleMarch and RateGame.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace e2e;

namespace {

const char* const kStores[] = {"NoodleMarch", "RateGame"};
const std::string kSettings = R"({"Name":"Bo","best_score":"120","control_mode":"3","snakercv123":"4"})";
const std::string kRecord = R"({"date":1759990000000,"launchCount":5,"GameRated":false,"Firstime":false})";

// What a test can see of a path: its kind, mode and bytes.
struct Snapshot {
    bool folder = false;
    unsigned mode = 0;
    std::string bytes;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const fs::path& p) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) return {};
    Snapshot s{S_ISDIR(st.st_mode), static_cast<unsigned>(st.st_mode & 07777), ""};
    if (!s.folder) {
        chmod(p.c_str(), 0600);  // the test reads what the game could not
        s.bytes = ReadFile(p);
        chmod(p.c_str(), s.mode);
    }
    return s;
}

std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

int LinesAbout(const std::string& err, const std::string& store) {
    int n = 0;
    for (const std::string& line : Lines(err)) n += line.find("store " + store + ":") != std::string::npos;
    return n;
}

class StoreFaults : public ProgramTest {
  protected:
    StoreFaults() : ProgramTest("e2e_store_") {}

    // A fresh folder that any user may write in, with a store folder inside.
    void Fresh() {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "store");
        fs::create_directories(dir_ / "cache");
        for (const fs::path& p : {dir_, dir_ / "store", dir_ / "cache"}) chmod(p.c_str(), 0777);
    }
    fs::path Store(const std::string& name) const { return dir_ / "store" / (name + ".json"); }

    // Runs 30 headless frames; `as_other` runs them as the user nobody when the tests run as root.
    int Play(bool as_other) {
        launcher_.clear();
        if (as_other && geteuid() == 0) launcher_ = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        const RunResult r =
            Headless({"--frames", "30"}, "trace.jsonl", "XDG_CACHE_HOME=" + Quote((dir_ / "cache").string()) + " ");
        err_ = r.err;
        return r.code;
    }

    // Whether the game can be run as another user here (the build must be readable by all).
    bool OtherUserCanPlay() {
        if (geteuid() != 0) return true;
        Fresh();
        return Play(true) == 0;
    }

    // Both stores made by `make` stay exactly as they were over a run, which goes on with
    // defaults, and one line says so for each.
    void ExpectLeftAsItIs(const std::function<void(const fs::path&, const std::string&)>& make, bool as_other) {
        Fresh();
        make(Store("NoodleMarch"), kSettings);
        make(Store("RateGame"), kRecord);
        const Snapshot settings = Take(Store("NoodleMarch")), record = Take(Store("RateGame"));
        const std::set<std::string> files = Names(dir_ / "store");

        ASSERT_EQ(Play(as_other), 0) << err_;
        EXPECT_EQ(ReadTrace(dir_ / "trace.jsonl").size(), 30u) << "the game ran";
        EXPECT_TRUE(Take(Store("NoodleMarch")) == settings) << "the settings file was changed";
        EXPECT_TRUE(Take(Store("RateGame")) == record) << "the rate prompt's file was changed";
        EXPECT_EQ(Names(dir_ / "store"), files) << "nothing was added beside them";
        for (const char* store : kStores) {
            EXPECT_EQ(LinesAbout(err_, store), 1) << store << "\n" << err_;
            EXPECT_NE(err_.find("store " + std::string(store) + ": could not read"), std::string::npos) << err_;
        }
    }

    std::string err_;
};

}  // namespace

TEST_F(StoreFaults, AStoreThatCannotBeReadIsLeftAsItIsWhileTheGameRunsOnDefaults) {
    using Make = std::function<void(const fs::path&, const std::string& text)>;
    const std::pair<const char*, Make> cases[] = {
        {"over the size limit",
         [](const fs::path& p, const std::string& text) {
             // A valid store, but larger than any store the game writes may be.
             std::ofstream(p) << text.substr(0, text.size() - 1) << ",\"pad\":\"" << std::string(17 << 20, 'x')
                              << "\"}";
         }},
        {"a folder in its place", [](const fs::path& p, const std::string&) { fs::create_directory(p); }},
        {"a link to itself", [](const fs::path& p, const std::string&) { fs::create_symlink(p.filename(), p); }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        ExpectLeftAsItIs(make, false);
    }
}

TEST_F(StoreFaults, AStoreWithoutReadPermissionIsLeftAsItIs) {
    // Permissions do not stop root: then the game runs as the user nobody.
    if (!OtherUserCanPlay()) GTEST_SKIP() << "the user nobody cannot run the game from this build:\n" << err_;
    ExpectLeftAsItIs(
        [](const fs::path& p, const std::string& text) {
            std::ofstream(p) << text;
            chmod(p.c_str(), 0);
        },
        true);
}

TEST_F(StoreFaults, ADamagedStoreIsKeptBesideTheOneThatReplacesIt) {
    Fresh();
    const std::string truncated = kSettings.substr(0, 30);
    // The rate prompt's record with a date that is no date of the calendar.
    const std::string far_date = R"({"date":1e300,"launchCount":5,"GameRated":false})";
    std::ofstream(Store("NoodleMarch")) << truncated;
    std::ofstream(Store("RateGame")) << far_date;

    ASSERT_EQ(Play(false), 0) << err_;
    EXPECT_EQ(ReadFile(Store("NoodleMarch").string() + ".bad"), truncated);
    EXPECT_EQ(ReadFile(Store("RateGame").string() + ".bad"), far_date);
    const json settings = json::parse(ReadFile(Store("NoodleMarch")), nullptr, false);
    EXPECT_EQ(settings, json({{"stgalertdone", "2"}}));
    const json record = json::parse(ReadFile(Store("RateGame")), nullptr, false);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.value("launchCount", 0.0), 1) << "a first start";
    EXPECT_EQ(record.value("date", 0.0), 1760000000000.0);
    for (const char* store : kStores) EXPECT_EQ(LinesAbout(err_, store), 1) << store << "\n" << err_;

    // The next start finds good stores and keeps no more copies.
    std::ofstream(Store("NoodleMarch").string() + ".bad") << "seen";
    ASSERT_EQ(Play(false), 0) << err_;
    EXPECT_EQ(ReadFile(Store("NoodleMarch").string() + ".bad"), "seen");
    EXPECT_EQ(json::parse(ReadFile(Store("RateGame"))).value("launchCount", 0.0), 2);
    EXPECT_EQ(err_.find("store "), std::string::npos) << err_;
}
