// Local key-value stores. Each store is one JSON object in <dir>/<Name>.json, read once when
// opened and written back, atomically, only by Flush().
//
// A store file is outside input, and the player's values in it are never thrown away:
//  - a file that exists but cannot be read (permissions, too large, a read error) is left alone
//    for the whole run: the store opens empty, lives in memory only, and one line says so;
//  - a file that reads but is not a store (empty, truncated, garbage) opens as an empty store and
//    is kept beside it, once, as <name>.json.bad by the write that replaces it.
// Values of the wrong type read as absent: GetString of a key that holds a number gives nothing,
// never a number's text. A failed flush leaves the previous file intact, is reported once on the
// log, and keeps the values pending so a later flush can still write them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class StoreBackend;

class KeyValueStore {
public:
    using Value = std::variant<std::string, double, bool>;

    KeyValueStore(std::string name, StoreBackend* backend);

    const std::string& name() const { return name_; }
    std::optional<std::string> GetString(std::string_view key) const;
    std::optional<double> GetNumber(std::string_view key) const;
    std::optional<bool> GetBool(std::string_view key) const;
    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }

    void SetString(std::string_view key, std::string value);
    // A number that is not finite has no JSON form: setting one removes the key.
    void SetNumber(std::string_view key, double value);
    void SetBool(std::string_view key, bool value);
    void Remove(std::string_view key);

    // Writes the whole store if anything changed since the last successful flush. Returns false
    // when the write failed (the old file is kept and the values stay pending).
    bool Flush();
    bool dirty() const { return dirty_; }

    // The file could not be read: nothing is written for the rest of the run, so it survives.
    bool memoryOnly() const { return memory_only_; }
    // The contents on disk are damaged (not a store, or a value no reader can use): the next
    // write first keeps the text as read beside the store (StoreBackend::KeepDamaged).
    void MarkDamaged() { damaged_ = true; }
    bool damaged() const { return damaged_; }

    // Serialisation used by the backends. Never throws: bytes that are not UTF-8 are written as
    // U+FFFD.
    std::string ToJson() const;
    // Replaces the contents and clears dirty(); text that is not a JSON object yields an empty
    // store, and values that are not a string, a number or a Boolean are dropped. Returns true
    // when the text was a JSON object and every value in it was kept.
    bool LoadJson(std::string_view text);

private:
    using Values = std::map<std::string, Value, std::less<>>;
    // A new key takes one of a few entries made with the store, so a player's first best score,
    // set in the middle of play, does not reach for the allocator; removed keys give theirs back.
    static constexpr size_t kSpareEntries = 8;

    void Put(std::string_view key, Value value);

    std::string name_;
    StoreBackend* backend_;
    Values values_;
    std::vector<Values::node_type> spare_;
    bool dirty_ = false;
    bool failure_reported_ = false;
    bool memory_only_ = false;
    bool damaged_ = false;
    std::string read_text_;  // the file as read, until a write has replaced it

    friend class StoreBackend;
};

class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Opens (creating in memory when absent) the store of that name; nullptr when the store
    // cannot be opened at all (for example an unusable store directory).
    std::unique_ptr<KeyValueStore> Open(const std::string& name);

    // The file's whole text, or nothing when it does not exist or cannot be read. A file that
    // exists but cannot be read also sets read_error() ("<where>: <reason>").
    virtual std::optional<std::string> Read(const std::string& name) = 0;
    // Replaces the file atomically; false on failure, with the old file untouched and
    // last_error() saying where and why.
    virtual bool Write(const std::string& name, const std::string& text) = 0;
    // Keeps the text of a damaged store beside it (<name>.json.bad), replacing an earlier copy;
    // false on failure, with last_error() set. A backend with no place for it keeps nothing.
    virtual bool KeepDamaged(const std::string& /*name*/, const std::string& /*text*/) { return true; }
    virtual bool Available() const { return true; }

    // "<where>: <reason>" of the latest failed Write or KeepDamaged.
    const std::string& last_error() const { return last_error_; }
    // Why the latest Read gave nothing for a store that is there; empty when it simply is not.
    const std::string& read_error() const { return read_error_; }

protected:
    std::string last_error_;
    std::string read_error_;
};

// Files in a directory: <dir>/<name>.json, written through <name>.json.tmp.<pid> in the same
// directory, fsync and rename, so a crash mid-write leaves the previous file whole. Store names
// are plain file names: one with '/', a NUL, or "." / ".." is refused.
class FileStoreBackend final : public StoreBackend {
public:
    // Files larger than this are not store files; they read as unreadable.
    static constexpr size_t kMaxFileBytes = 16 << 20;

    explicit FileStoreBackend(std::string dir);
    std::optional<std::string> Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& text) override;
    bool KeepDamaged(const std::string& name, const std::string& text) override;
    // Creates the directory (and its parents) when missing; false when that fails or the path
    // is not a directory.
    bool Available() const override;
    std::string PathOf(const std::string& name) const;

private:
    bool WriteAtomically(const std::string& name, const std::string& target, const std::string& text);

    std::string dir_;
};

// In memory, for tests: can be told to fail reads or writes, or to refuse opening. A damaged
// store is kept under "<name>.bad".
class MemoryStoreBackend final : public StoreBackend {
public:
    std::optional<std::string> Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& text) override;
    bool KeepDamaged(const std::string& name, const std::string& text) override;
    bool Available() const override { return available; }

    std::map<std::string, std::string> files;
    bool fail_reads = false;  // every file there reads as unreadable
    bool fail_writes = false;
    bool available = true;
    int writes = 0;  // successful writes
};

// Where stores live when --store-dir is not given: $XDG_DATA_HOME/NoodleMarch, or
// ~/.local/share/NoodleMarch when that is unset or not absolute (the folder SDL's per-user
// preference path names on Linux for an application without an organisation). Empty when no
// home directory is known.
std::string DefaultStoreDir();

}  // namespace platform
