// Key-value stores: what a store file may hold, how values round-trip, and that no failed or
// interrupted write ever loses the previous flush.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/store.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Collects log lines for as long as it lives, with ids[i] and lines[i] describing the same line.
// The sink holds a pointer to this object, so it must stay where it was built. Construct it before
// the call whose log lines a test wants to see.
struct LogCapture {
    LogCapture() {
        previous = SetLogSink([this](LogId id, std::string_view line) {
            ids.push_back(id);
            lines.emplace_back(line);
        });
    }
    // The body runs before the members are destroyed, so the sink stops pointing here while both
    // vectors still exist.
    ~LogCapture() { SetLogSink(std::move(previous)); }
    std::vector<LogId> ids;
    std::vector<std::string> lines;
    LogSink previous;
};

// Reads bytes without newline translation. A file that cannot be opened gives an empty string, so
// a comparison with this result cannot tell a missing file from an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes straight to the path, unlike a store's flush. The stream closes on return, so the text is
// in place for whatever opens the path next.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Returns a set so that listings compare equal whatever order readdir yields. A directory that
// cannot be opened looks the same as an empty one.
std::set<std::string> ListDir(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

class StoreDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/noodle_store_XXXXXX";
        // mkdtemp fills in the X's inside the buffer, so the template has to be a writable array.
        // The fatal assertion also keeps the test body from running without a directory.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // A test may leave the directory read-only, and entries cannot be removed from a directory
        // without write permission on it, so this comes before the rm.
        chmod(dir.c_str(), 0755);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string dir;
};

// --- opening whatever lies on disk -----------------------------------------------------------

struct OpenCase {
    const char* what;
    std::optional<std::string> file;  // nothing: no file at all
    // Compared as exact text, so key order and number form count: keys come out sorted and 7 comes
    // out as 7.0.
    std::string kept;                 // the store's contents after opening, as JSON
    bool logged;                      // a line says contents were dropped
};

// Builds well-formed JSON of 200020 characters: 19 before the brackets, 100000 opening and 100000
// closing ones, and the final brace. Expecting "ok" to survive means opening must get through the
// whole nest and drop only that one value.
std::string DeepNesting() {
    const int depth = 100000;
    return "{\"ok\":\"yes\",\"deep\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST_F(StoreDirTest, AnyFileOpensAsAStoreKeepingOnlyReadableValues) {
    // Text that does not parse, or whose top level is not an object, loses everything. Inside an
    // object that parses, only strings, numbers and booleans stay, and their unreadable neighbours
    // are dropped one by one. The garbage row passes its length, 4 bytes plus 7 letters, because
    // its third byte is NUL and would end a plain literal.
    const OpenCase cases[] = {
        {"missing file", std::nullopt, "{}", false},
        {"empty file", "", "{}", true},
        {"truncated JSON", R"({"Name":"Bo","best_score":"12)", "{}", true},
        {"garbage bytes", std::string("\xff\xfe\x00\x01garbage", 11), "{}", true},
        {"a JSON array", R"(["Name","Bo"])", "{}", true},
        {"a number", "7", "{}", true},
        {"a string", R"("Name")", "{}", true},
        {"null", "null", "{}", true},
        {"number out of range", R"({"best_score":1e999})", "{}", true},
        {"string that is not UTF-8", "{\"Name\":\"\xff\"}", "{}", true},
        {"values of other kinds",
         R"({"Name": 7, "best_score": [1], "control_mode": {"a":1}, "x": null, "ok":"yes"})",
         R"({"Name":7.0,"ok":"yes"})", true},
        {"deep nesting", DeepNesting(), R"({"ok":"yes"})", true},
        {"every kind kept", R"({"s":"07","n":12,"b":false})", R"({"b":false,"n":12.0,"s":"07"})", false},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        FileStoreBackend backend(dir);
        // The rows share one directory, so the file of the row before has to go, or a row without
        // a file would open that one.
        std::remove(backend.PathOf("NoodleMarch").c_str());
        if (c.file) WriteFile(backend.PathOf("NoodleMarch"), *c.file);
        LogCapture log;
        const std::unique_ptr<KeyValueStore> store = backend.Open("NoodleMarch");
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->ToJson(), c.kept);
        // Dropping values does not count as a change: opening a damaged file gives the store
        // nothing to flush yet.
        EXPECT_FALSE(store->dirty());
        // One line per opening, however many values were lost. The row with values of other kinds
        // drops three (an array, an object and a null) and still logs once.
        if (c.logged) EXPECT_THAT(log.ids, ElementsAre(LogId::StoreDamaged));
        else EXPECT_THAT(log.ids, IsEmpty());
    }
}

// --- files that exist but are not usable ------------------------------------------------------

// A store file that cannot be read holds values we never saw: nothing may replace it this run.
TEST_F(StoreDirTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* reason;  // in the one line
    };
    std::vector<Case> cases = {
        // The read itself fails (EISDIR): the store's path is a folder.
        {"a folder in its place", [](const std::string& p) { mkdir(p.c_str(), 0755); }, "Is a directory"},
        {"over the size limit",
         [](const std::string& p) {
             // Well-formed JSON of kMaxFileBytes + 22 bytes, counting the 20 characters before the
             // padding and the 2 after it. Only its size can be the reason to refuse it.
             WriteFile(p, "{\"Name\":\"Bo\",\"pad\":\"" + std::string(FileStoreBackend::kMaxFileBytes, 'x') + "\"}");
         },
         "larger than a store can be"},
    };
    // Permissions do not stop root.
    if (geteuid() != 0)
        cases.push_back({"no read permission",
                         [](const std::string& p) {
                             // The text goes in first, since mode 0 would stop this write as well.
                             // The lstat calls below still work, because they need no read
                             // permission on the file itself.
                             WriteFile(p, R"({"Name":"Bo"})");
                             chmod(p.c_str(), 0);
                         },
                         "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the row before left behind. The permissions come back first so that rm can
        // enter any folder among it.
        std::system(("chmod -R u+rwx '" + dir + "'; rm -rf '" + dir + "'/*").c_str());
        FileStoreBackend backend(dir);
        const std::string path = backend.PathOf("NoodleMarch");
        c.make(path);
        struct stat before {};
        // The baseline is taken after the obstacle is made and before Open, so a change made by
        // opening alone would show up too.
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        const std::set<std::string> files = ListDir(dir);

        LogCapture log;
        auto store = backend.Open("NoodleMarch");
        ASSERT_NE(store, nullptr);
        // The caller still gets a working store, empty and marked memory-only, rather than the
        // null that an unusable location gives.
        EXPECT_TRUE(store->memoryOnly());
        EXPECT_EQ(store->ToJson(), "{}");
        // The game goes on with its values in memory.
        store->SetString("stgalertdone", "2");
        // Flush reports false every time because nothing reaches the disk, yet the value stays
        // readable. Neither failure logs anything: the single StoreUnreadable line checked below
        // covers the opening and both flushes.
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(store->GetString("stgalertdone"), "2");
        EXPECT_FALSE(store->Flush());
        ASSERT_THAT(log.ids, ElementsAre(LogId::StoreUnreadable));
        EXPECT_THAT(log.lines[0], HasSubstr(path + ": "));
        EXPECT_THAT(log.lines[0], HasSubstr(c.reason));

        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        // Replacing the file by a rename would change the inode, and rewriting it in place would
        // change the size or the modification time, so the three are checked together.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(ListDir(dir), files) << "no temporary or kept copy either";
    }
}

TEST(KeyValueStore, AnUnreadableStoreInAnyBackendStaysInMemory) {
    MemoryStoreBackend backend;
    backend.files["RateGame"] = R"({"launchCount":5})";
    // Makes the backend refuse to read a file that does exist, which must not be treated like a
    // missing one: the stored 5 would then be replaced by the 1 set below.
    backend.fail_reads = true;
    LogCapture log;
    auto store = backend.Open("RateGame");
    ASSERT_NE(store, nullptr);
    store->SetNumber("launchCount", 1);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(backend.writes, 0);
    EXPECT_EQ(backend.files["RateGame"], R"({"launchCount":5})");
    EXPECT_THAT(log.ids, ElementsAre(LogId::StoreUnreadable));
    // The message arguments are the store's name and then the backend's reason, which itself
    // starts with where the store lies.
    EXPECT_EQ(log.lines[0], LogText(LogId::StoreUnreadable, {"RateGame", "memory:RateGame: reads are switched off"}));
}

// A file that reads but is no store is replaced by the next write, but its text is kept first.
TEST_F(StoreDirTest, ADamagedFileIsKeptOnceBesideTheStoreThatReplacesIt) {
    const std::string damaged[] = {
        R"({"Name":"Bo","best_score":"12)",                   // truncated
        std::string("\xff\xfe\x00\x01garbage", 11),          // garbage
        R"({"Name":"Bo","best_score":[12]})",                  // a value nobody can read
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // Also removes the ".bad" copy of the previous text, so each round starts with no copy
        // kept.
        std::system(("rm -rf '" + dir + "'/*").c_str());
        FileStoreBackend backend(dir);
        const std::string path = backend.PathOf("NoodleMarch");
        WriteFile(path, text);
        LogCapture log;
        auto store = backend.Open("NoodleMarch");
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->memoryOnly());
        EXPECT_TRUE(store->damaged());
        EXPECT_EQ(ListDir(dir), std::set<std::string>{"NoodleMarch.json"}) << "nothing happens before a write";

        store->SetString("stgalertdone", "2");
        ASSERT_TRUE(store->Flush());
        // The copy holds the original bytes, including the parts the store could not read.
        EXPECT_EQ(ReadFile(path + ".bad"), text);
        // Parsed rather than compared as text, because the rows differ in what else survives: the
        // third still has its readable "Name", while the first two start from nothing.
        EXPECT_EQ(nlohmann::json::parse(ReadFile(path)).at("stgalertdone"), "2");
        // Once: a later write leaves the kept copy alone.
        WriteFile(path + ".bad", "mine now");
        // A new value gives the second flush something to write; the planted text would be lost if
        // that flush kept a copy again.
        store->SetString("stgalertdone", "3");
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(ReadFile(path + ".bad"), "mine now");
        EXPECT_EQ(ListDir(dir), (std::set<std::string>{"NoodleMarch.json", "NoodleMarch.json.bad"}));
        // Keeping the copy and replacing the file add no lines to the one logged on opening.
        EXPECT_THAT(log.ids, ElementsAre(LogId::StoreDamaged));
    }
}

// Fixes the order of the two writes: the damaged text must be stored under the ".bad" name before
// the store itself is replaced. If the first fails, the second must not happen.
TEST(KeyValueStore, ADamagedStoreIsNotReplacedWhenItsTextCannotBeKept) {
    MemoryStoreBackend backend;
    backend.files["NoodleMarch"] = "{\"Name\":";
    auto store = backend.Open("NoodleMarch");
    backend.fail_writes = true;
    store->SetString("Name", "Al");
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(backend.files["NoodleMarch"], "{\"Name\":");
    EXPECT_FALSE(backend.files.contains("NoodleMarch.bad"));
    backend.fail_writes = false;
    // The failed attempt must not use up the duty to keep the text. This retry, with no new Set
    // call, writes both the copy and the store.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(backend.files["NoodleMarch.bad"], "{\"Name\":");
    EXPECT_EQ(backend.files["NoodleMarch"], R"({"Name":"Al"})");
}

// Getters do not convert between kinds. A value of another kind gives nullopt, just as a missing
// key does, so callers fall back to their default in both cases.
TEST(KeyValueStore, ValuesOfAnotherKindReadAsAbsent) {
    MemoryStoreBackend backend;
    backend.files["NoodleMarch"] = R"({"Name": 7, "control_mode": "2", "flipped_controls": true})";
    const auto store = backend.Open("NoodleMarch");
    EXPECT_EQ(store->GetString("Name"), std::nullopt);  // never "7"
    EXPECT_EQ(store->GetNumber("Name"), 7.0);
    EXPECT_EQ(store->GetNumber("control_mode"), std::nullopt);
    EXPECT_EQ(store->GetString("control_mode"), "2");
    EXPECT_EQ(store->GetString("flipped_controls"), std::nullopt);
    EXPECT_EQ(store->GetBool("flipped_controls"), true);
    EXPECT_EQ(store->GetBool("missing"), std::nullopt);
}

// --- values round-trip ---------------------------------------------------------------------------

TEST_F(StoreDirTest, ValuesReadBackExactlyAfterAFlush) {
    // Values that a careless number format would change. A third has no finite decimal form, so
    // the text must carry enough digits to lead back to the same double. 9007199254740993 is 2^53
    // + 1, which a double cannot hold: the literal is already 9007199254740992 here, and that is
    // what must come back.
    const double numbers[] = {0.1,
                              1.0 / 3.0,
                              1e-300,
                              -0.0,
                              9007199254740993.0,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              1700000000123.0};
    {
        FileStoreBackend backend(dir);
        auto store = backend.Open("RateGame");
        for (size_t i = 0; i < std::size(numbers); ++i) store->SetNumber("n" + std::to_string(i), numbers[i]);
        // Quotes, the backslash and control characters need escaping in JSON, while the accented
        // letter is ordinary UTF-8.
        store->SetString("quote", "a \"b\" \\ \n\t\x01 é");
        store->SetString("bad_utf8", "x\xffy");
        store->SetString("", "empty key");
        store->SetBool("GameRated", true);
        // NaN has no JSON form. Setting it leaves no entry behind, and it must not make the flush
        // fail.
        store->SetNumber("nan", std::numeric_limits<double>::quiet_NaN());
        ASSERT_TRUE(store->Flush());
    }
    // The first backend and store are gone by now, so every value checked below has to come from
    // the file.
    FileStoreBackend backend(dir);
    auto store = backend.Open("RateGame");
    for (size_t i = 0; i < std::size(numbers); ++i) {
        const std::optional<double> n = store->GetNumber("n" + std::to_string(i));
        ASSERT_TRUE(n.has_value());
        // Compares bytes because == treats -0.0 and 0.0 as equal.
        EXPECT_EQ(std::memcmp(&*n, &numbers[i], sizeof(double)), 0)
            << numbers[i];  // bit-exact, sign of zero too
    }
    EXPECT_EQ(store->GetString("quote"), "a \"b\" \\ \n\t\x01 é");
    EXPECT_EQ(store->GetString("bad_utf8"), "x\xEF\xBF\xBDy");  // U+FFFD in place of the stray byte
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_EQ(store->GetBool("GameRated"), true);
    EXPECT_FALSE(store->Has("nan"));
}

TEST(KeyValueStore, FlushWritesOnlyWhatChanged) {
    MemoryStoreBackend backend;
    auto store = backend.Open("NoodleMarch");
    // With nothing changed, Flush succeeds without touching the backend. True therefore means that
    // nothing is pending, not that a write took place.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(backend.writes, 0);

    store->SetString("Name", "Bo");
    store->SetString("control_mode", "3");
    EXPECT_TRUE(store->dirty());
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->Flush());
    // Two sets and two flushes make one write: the first flush carries both values and the second
    // finds the store unchanged.
    EXPECT_EQ(backend.writes, 1);
    EXPECT_EQ(backend.files["NoodleMarch"], R"({"Name":"Bo","control_mode":"3"})");

    // Removing a key that is not there changes nothing, so it must not cause a write.
    store->Remove("absent");
    EXPECT_FALSE(store->dirty());
    store->Remove("Name");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(backend.files["NoodleMarch"], R"({"control_mode":"3"})");
}

// Keys taking, giving back and taking again the entries a store keeps for new keys, past as many
// as it keeps, with values changing kind.
TEST(KeyValueStore, KeysComeAndGoAndChangeKind) {
    MemoryStoreBackend backend;
    auto store = backend.Open("NoodleMarch");
    // Traced through: k0 to k11 go in and the even ones leave, so six odd keys remain. The long
    // key is added, k0 returns as a boolean, k1 turns into a string, k3 disappears and k12
    // arrives, which leaves eight entries. They are sorted as text, so k11 and k12 come before k5.
    for (int i = 0; i < 12; ++i) store->SetNumber("k" + std::to_string(i), i);
    for (int i = 0; i < 12; i += 2) store->Remove("k" + std::to_string(i));
    store->SetString("a key longer than any short string", "long");
    store->SetBool("k0", true);
    store->SetString("k1", "one");
    store->SetNumber("k3", std::numeric_limits<double>::infinity());  // no JSON form: removed
    store->SetNumber("k12", 12);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(backend.files["NoodleMarch"],
              R"({"a key longer than any short string":"long","k0":true,"k1":"one","k11":11.0,"k12":12.0,)"
              R"("k5":5.0,"k7":7.0,"k9":9.0})");
}

// --- failed writes ---------------------------------------------------------------------------

TEST(KeyValueStore, FailedFlushKeepsValuesPendingAndIsReportedOncePerFailingSpell) {
    MemoryStoreBackend backend;
    backend.files["NoodleMarch"] = R"({"Name":"old"})";
    auto store = backend.Open("NoodleMarch");
    LogCapture log;

    backend.fail_writes = true;
    store->SetString("Name", "new");
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    // Still dirty after two failures, so the value is neither lost nor taken for written, and a
    // later Flush can try again.
    EXPECT_TRUE(store->dirty());
    EXPECT_THAT(log.ids, ElementsAre(LogId::StoreUnwritable));
    EXPECT_EQ(log.lines[0], LogText(LogId::StoreUnwritable, {"NoodleMarch", "memory:NoodleMarch: writes are switched off"}));
    EXPECT_EQ(backend.files["NoodleMarch"], R"({"Name":"old"})");

    backend.fail_writes = false;
    // No Set call is needed between the failure and this retry; the pending value is enough.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(backend.files["NoodleMarch"], R"({"Name":"new"})");

    // A success ends the spell: the next failure is news again.
    backend.fail_writes = true;
    store->SetString("Name", "newer");
    EXPECT_FALSE(store->Flush());
    EXPECT_THAT(log.ids, ElementsAre(LogId::StoreUnwritable, LogId::StoreUnwritable));
}

TEST_F(StoreDirTest, FailedFileWriteLeavesTheOldFileByteIdentical) {
    // Each breakage is applied before every flush, as a lasting fault would be there each time.
    struct Breakage {
        const char* what;
        // Receives the path the store is going to use for its temporary file.
        std::function<void(const std::string& temp)> apply;
    };
    // The link to /dev/full lets the temporary file open normally and then fails the writing with
    // "no space left", so a later step of the flush is reached than when the path is taken.
    std::vector<Breakage> breakages = {
        // Something is in the way of the temporary file: it cannot even be created.
        {"temporary path taken", [](const std::string& temp) { mkdir(temp.c_str(), 0755); }},
        // Every write fails as on a full disk.
        {"disk full", [](const std::string& temp) { symlink("/dev/full", temp.c_str()); }},
    };
    // Permissions do not stop root, so the read-only directory is only tried for other users.
    if (geteuid() != 0)
        breakages.push_back(
            {"read-only directory", [this](const std::string&) { chmod(dir.c_str(), 0555); }});

    for (const Breakage& b : breakages) {
        SCOPED_TRACE(b.what);
        std::system(("rm -rf '" + dir + "'/* && chmod 0755 '" + dir + "'").c_str());
        FileStoreBackend backend(dir);
        const std::string path = backend.PathOf("NoodleMarch");
        // Must match the name the store builds, such as NoodleMarch.json.tmp.1234 for process
        // 1234. With another name the obstacles would sit beside the flush and it would succeed.
        const std::string temp = path + ".tmp." + std::to_string(getpid());
        // The closing newline is something the store does not write, so even a rewrite with the
        // same values would be noticed.
        const std::string old_text = "{\"Name\":\"old\",\"best_score\":\"41\"}\n";  // not our own formatting
        WriteFile(path, old_text);
        auto store = backend.Open("NoodleMarch");
        ASSERT_NE(store, nullptr);
        const std::set<std::string> before = ListDir(dir);
        b.apply(temp);
        const std::set<std::string> broken = ListDir(dir);

        LogCapture log;
        store->SetString("best_score", "42");
        EXPECT_FALSE(store->Flush());
        // The store may have removed the link along with its failed temporary file, so it is put
        // back. For the folder and the permissions a second call changes nothing.
        b.apply(temp);
        EXPECT_FALSE(store->Flush());
        ASSERT_THAT(log.ids, ElementsAre(LogId::StoreUnwritable));
        EXPECT_THAT(log.lines[0], HasSubstr("could not write " + dir + "/"));
        EXPECT_EQ(ReadFile(path), old_text);
        EXPECT_TRUE(store->dirty());
        // A temporary file we made is gone again; what was in our way is left alone.
        const std::set<std::string> after = ListDir(dir);
        // Equal to the first listing when the link was cleaned up, and to the second when the
        // folder is still in the way. In the read-only case the two listings are the same.
        EXPECT_TRUE(after == before || after == broken);

        // Undoes all the breakages at once, with the permissions first because rm needs to write
        // to the directory.
        chmod(dir.c_str(), 0755);
        std::system(("rm -rf '" + temp + "'").c_str());
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(ReadFile(path), R"({"Name":"old","best_score":"42"})");
    }
}

// --- atomic writes and crashes -----------------------------------------------------------------

TEST_F(StoreDirTest, FlushReplacesTheFileAndLeavesNoTemporaryFiles) {
    const std::string sub = dir + "/a/b";  // created on demand
    FileStoreBackend backend(sub);
    auto store = backend.Open("NoodleMarch");
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < 5; ++i) {
        store->SetString("best_score", std::to_string(i));
        ASSERT_TRUE(store->Flush());
    }
    // Exactly one name after five flushes, so none of them left its temporary file behind.
    EXPECT_EQ(ListDir(sub), std::set<std::string>{"NoodleMarch.json"});
    EXPECT_EQ(ReadFile(backend.PathOf("NoodleMarch")), R"({"best_score":"4"})");
}

TEST_F(StoreDirTest, TemporaryFileOfACrashedWriterIsIgnored) {
    FileStoreBackend backend(dir);
    {
        auto store = backend.Open("RateGame");
        store->SetNumber("launchCount", 3);
        store->SetBool("GameRated", false);
        ASSERT_TRUE(store->Flush());
    }
    // A writer killed half-way through its temporary file.
    WriteFile(backend.PathOf("RateGame") + ".tmp.999999", R"({"launchCount":4,"GameRa)");

    auto store = backend.Open("RateGame");
    // 3 comes from the complete file; the half-written one says 4.
    EXPECT_EQ(store->GetNumber("launchCount"), 3.0);
    EXPECT_EQ(store->GetBool("GameRated"), false);
    store->SetNumber("launchCount", 4);
    ASSERT_TRUE(store->Flush());
    // A new backend and store read the file again, so this checks the disk and not the values held
    // by the store above.
    EXPECT_EQ(FileStoreBackend(dir).Open("RateGame")->GetNumber("launchCount"), 4.0);
}

// A child process flushes a large store over and over and is killed at varying moments; whatever
// the moment, the file on disk is one complete flush.
TEST_F(StoreDirTest, KillDuringFlushNeverLeavesAPartialStore) {
    FileStoreBackend backend(dir);
    // At 256 KiB, a flush takes long enough for a kill to have a chance of landing inside it.
    const std::string pad(256 * 1024, 'x');
    {
        auto store = backend.Open("NoodleMarch");
        // The child counts from 0, so -1 marks a file that still holds the parent's own flush.
        store->SetNumber("round", -1);
        store->SetString("pad", pad);
        ASSERT_TRUE(store->Flush());
    }
    for (int kill_no = 0; kill_no < 12; ++kill_no) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileStoreBackend own(dir);
            auto store = own.Open("NoodleMarch");
            // Has no way out but the _exit below or the parent's SIGKILL, so the child never runs
            // on into the checks or the test framework.
            for (double round = 0;; ++round) {
                store->SetNumber("round", round);
                store->SetString("pad", pad);
                store->Flush();
                // The byte goes out only after the first Flush has returned, which tells the
                // parent that a flush of this child is done.
                if (round == 0 && write(ready[1], "r", 1) != 1) _exit(1);
            }
        }
        // Killed after its first flush, somewhere in one of the following ones.
        char byte = 0;
        // Blocks until the child's first flush is over. Without this wait a kill could come before
        // the child has written anything, and the round check below would fail for no reason.
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(ready[1]);
        // Spreads the kills from 0 to 4400 microseconds after the signal, in steps of 400, to hit
        // different stages of a flush.
        usleep(static_cast<useconds_t>(kill_no * 400));
        kill(child, SIGKILL);
        int status = 0;
        // Collects the child and makes sure it has ended before the file is opened, so nothing is
        // still writing while the checks run.
        waitpid(child, &status, 0);

        LogCapture log;  // a dropped-contents line here would mean a torn file
        auto store = FileStoreBackend(dir).Open("NoodleMarch");
        ASSERT_NE(store, nullptr);
        EXPECT_THAT(log.ids, IsEmpty()) << "kill " << kill_no;
        EXPECT_EQ(store->GetString("pad"), pad);
        // A store without the key would give -2 and the parent's first flush -1, so both fail the
        // check.
        EXPECT_GE(store->GetNumber("round").value_or(-2), 0) << "kill " << kill_no << " lost the first flush";
    }
}

// --- locations ---------------------------------------------------------------------------------

TEST_F(StoreDirTest, UnusableLocationsOpenNoStore) {
    WriteFile(dir + "/file", "x");
    LogCapture log;
    EXPECT_FALSE(FileStoreBackend("").Available());
    EXPECT_FALSE(FileStoreBackend(dir + "/file").Available());
    // A directory cannot be created below a regular file, so Open returns null instead of a
    // memory-only store.
    EXPECT_EQ(FileStoreBackend(dir + "/file/sub").Open("NoodleMarch"), nullptr);
    MemoryStoreBackend refusing;
    refusing.available = false;
    EXPECT_EQ(refusing.Open("NoodleMarch"), nullptr);
    // Two lines for the two Open calls; asking Available logs nothing, even when the answer is no.
    EXPECT_THAT(log.ids, ElementsAre(LogId::StoreNoLocation, LogId::StoreNoLocation));
}

TEST_F(StoreDirTest, StoreNamesCannotLeaveTheDirectory) {
    const std::string inner = dir + "/stores";
    FileStoreBackend backend(inner);
    ASSERT_TRUE(backend.Available());
    // Names that would climb out, reach into a subfolder or name no file of their own. Read and
    // Write must both refuse them, not only Open.
    for (const char* name : {"../escape", "a/b", "", ".", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(backend.Write(name, "{}"));
        EXPECT_EQ(backend.Read(name), std::nullopt);
    }
    // Both levels are listed because "../escape" would land beside the stores folder, while "a/b"
    // would show up inside it.
    EXPECT_EQ(ListDir(dir), std::set<std::string>{"stores"});
    EXPECT_EQ(ListDir(inner), std::set<std::string>{});
}

TEST(DefaultStoreDir, FollowsTheXdgDataHome) {
    const char* saved_xdg = std::getenv("XDG_DATA_HOME");
    const char* saved_home = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. From here on the
    // two pointers only tell whether each variable was set.
    const std::string xdg = saved_xdg ? saved_xdg : "", home = saved_home ? saved_home : "";

    // The trailing slash must not appear twice in the paths expected below.
    setenv("HOME", "/home/player/", 1);
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(DefaultStoreDir(), "/data/home/NoodleMarch");
    // A relative path counts as if the variable were not set, so the result falls back to the one
    // built from HOME.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(DefaultStoreDir(), "/home/player/.local/share/NoodleMarch");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultStoreDir(), "/home/player/.local/share/NoodleMarch");

    // The environment belongs to the whole process, so it is put back for later tests.
    // XDG_DATA_HOME needs no other branch because it is already unset here, whereas HOME still
    // holds the test's value.
    if (saved_xdg) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    if (saved_home)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
}

}  // namespace
}  // namespace platform
