// Local key-value stores.
//
//   [SECTION] KeyValueStore: values, JSON form, flush
//   [SECTION] StoreBackend: opening a store
//   [SECTION] FileStoreBackend: directory, read, atomic write
//   [SECTION] MemoryStoreBackend
//   [SECTION] DefaultStoreDir
#include "platform/store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] KeyValueStore: values, JSON form, flush

KeyValueStore::KeyValueStore(std::string name, StoreBackend* backend)
    : name_(std::move(name)), backend_(backend) {
    assert(backend_ && "a store needs a backend to flush to");
    Values made;
    for (size_t i = 0; i < kSpareEntries; ++i) made.emplace(std::string(1, static_cast<char>('a' + i)), Value());
    spare_.reserve(kSpareEntries);
    while (!made.empty()) spare_.push_back(made.extract(made.begin()));
}

void KeyValueStore::Put(std::string_view key, Value value) {
    if (const auto it = values_.find(key); it != values_.end()) {
        it->second = std::move(value);
    } else if (!spare_.empty()) {
        Values::node_type entry = std::move(spare_.back());
        spare_.pop_back();
        entry.key().assign(key);
        entry.mapped() = std::move(value);
        values_.insert(std::move(entry));
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}

std::optional<double> KeyValueStore::GetNumber(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* d = std::get_if<double>(&it->second)) return *d;
    return std::nullopt;
}

std::optional<bool> KeyValueStore::GetBool(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* b = std::get_if<bool>(&it->second)) return *b;
    return std::nullopt;
}

void KeyValueStore::SetString(std::string_view key, std::string value) { Put(key, Value(std::move(value))); }

void KeyValueStore::SetNumber(std::string_view key, double value) {
    // JSON has no NaN or infinity; keeping one in memory would make the file and the memory
    // disagree after the next start.
    if (!std::isfinite(value)) {
        Remove(key);
        return;
    }
    Put(key, Value(value));
}

void KeyValueStore::SetBool(std::string_view key, bool value) { Put(key, Value(value)); }

void KeyValueStore::Remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    if (spare_.size() < kSpareEntries)
        spare_.push_back(values_.extract(it));
    else
        values_.erase(it);
    dirty_ = true;
}

std::string KeyValueStore::ToJson() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : values_) {
        const std::string& key = entry.first;
        std::visit([&doc, &key](const auto& v) { doc[key] = v; }, entry.second);
    }
    // The default handler throws on bytes that are not UTF-8; a nickname must never stop a save.
    // Doubles are written in their shortest form that reads back to the same value.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool KeyValueStore::LoadJson(std::string_view text) {
    values_.clear();
    dirty_ = false;
    const nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr,
                                                     /*allow_exceptions=*/false);
    if (!doc.is_object()) return false;
    bool all_kept = true;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string())
            values_.emplace(key, Value(value.get<std::string>()));
        else if (value.is_boolean())
            values_.emplace(key, Value(value.get<bool>()));
        else if (value.is_number())
            values_.emplace(key, Value(value.get<double>()));
        else
            all_kept = false;  // null, arrays and objects are nobody's value
    }
    return all_kept;
}

bool KeyValueStore::Flush() {
    if (!dirty_) return true;
    // The file there could not be read: writing would replace values we never saw.
    if (memory_only_) return false;
    const auto failed = [this] {
        // A full or read-only disk fails every flush; one line says so, the rest would be noise.
        if (!failure_reported_) {
            Log(LogId::StoreUnwritable, {name_, backend_->last_error()});
            failure_reported_ = true;
        }
        return false;
    };
    // The damaged text goes beside the store before the store replaces it, and only once.
    if (damaged_ && !read_text_.empty()) {
        if (!backend_->KeepDamaged(name_, read_text_)) return failed();
        damaged_ = false;
    }
    if (!backend_->Write(name_, ToJson())) return failed();
    dirty_ = false;
    damaged_ = false;
    failure_reported_ = false;
    read_text_ = std::string();
    return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] StoreBackend: opening a store

std::unique_ptr<KeyValueStore> StoreBackend::Open(const std::string& name) {
    if (!Available()) {
        Log(LogId::StoreNoLocation, {name});
        return nullptr;
    }
    auto store = std::make_unique<KeyValueStore>(name, this);
    read_error_.clear();
    if (std::optional<std::string> text = Read(name)) {
        // The file is outside input: the game starts from what it can use, and the rest is kept.
        if (!store->LoadJson(*text)) {
            store->MarkDamaged();
            Log(LogId::StoreDamaged, {name, name});
        }
        store->read_text_ = std::move(*text);
    } else if (!read_error_.empty()) {
        store->memory_only_ = true;
        Log(LogId::StoreUnreadable, {name, read_error_});
    }
    return store;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] FileStoreBackend: directory, read, atomic write

namespace {

std::string ErrnoText(int err) {
    return std::strerror(err);
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p: every missing component is created; existing directories are fine.
bool MakeDirectories(const std::string& path) {
    if (path.empty()) return false;
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        const std::string prefix = path.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    if (IsDirectory(path)) return true;
    errno = ENOTDIR;
    return false;
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileStoreBackend::FileStoreBackend(std::string dir) : dir_(std::move(dir)) {
    while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
}

std::string FileStoreBackend::PathOf(const std::string& name) const {
    return dir_ + "/" + name + ".json";
}

bool FileStoreBackend::Available() const {
    return MakeDirectories(dir_);
}

std::optional<std::string> FileStoreBackend::Read(const std::string& name) {
    if (!IsPlainFileName(name)) return std::nullopt;
    const std::string path = PathOf(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) read_error_ = path + ": " + ErrnoText(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            read_error_ = path + ": " + ErrnoText(errno);  // a directory lands here too
            break;
        }
        if (n == 0) break;
        if (text.size() + static_cast<size_t>(n) > kMaxFileBytes) {
            read_error_ = path + ": larger than a store can be (" + std::to_string(kMaxFileBytes >> 20) + " MiB)";
            break;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!read_error_.empty()) return std::nullopt;
    return text;
}

bool FileStoreBackend::Write(const std::string& name, const std::string& text) {
    return WriteAtomically(name, PathOf(name), text);
}

bool FileStoreBackend::KeepDamaged(const std::string& name, const std::string& text) {
    return WriteAtomically(name, PathOf(name) + ".bad", text);
}

bool FileStoreBackend::WriteAtomically(const std::string& name, const std::string& target, const std::string& text) {
    if (!IsPlainFileName(name)) {
        last_error_ = dir_ + ": \"" + name + "\" is not a store name";
        return false;
    }
    if (!MakeDirectories(dir_)) {
        last_error_ = dir_ + ": " + ErrnoText(errno);
        return false;
    }
    const std::string temp = target + ".tmp." + std::to_string(::getpid());
    const auto fail = [&](const std::string& where, int err) {
        last_error_ = where + ": " + ErrnoText(err);
        ::unlink(temp.c_str());
        return false;
    };

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        // The path may be something we must not unlink (a directory, another file's name).
        last_error_ = temp + ": " + ErrnoText(errno);
        return false;
    }
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail(temp, err);
    }
    if (::close(fd) != 0) return fail(temp, errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(target, errno);

    // Makes the rename itself durable. The new file is already the one every reader sees, so a
    // directory that cannot be synced is not a failed write.
    const int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] MemoryStoreBackend

std::optional<std::string> MemoryStoreBackend::Read(const std::string& name) {
    const auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    if (fail_reads) {
        read_error_ = "memory:" + name + ": reads are switched off";
        return std::nullopt;
    }
    return it->second;
}

bool MemoryStoreBackend::Write(const std::string& name, const std::string& text) {
    if (fail_writes) {
        last_error_ = "memory:" + name + ": writes are switched off";
        return false;
    }
    files[name] = text;
    ++writes;
    return true;
}

bool MemoryStoreBackend::KeepDamaged(const std::string& name, const std::string& text) {
    if (fail_writes) {
        last_error_ = "memory:" + name + ".bad: writes are switched off";
        return false;
    }
    files[name + ".bad"] = text;
    return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] DefaultStoreDir

std::string DefaultStoreDir() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return std::string(data_home) + "/NoodleMarch";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !home[0]) return {};
    std::string dir = home;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/.local/share/NoodleMarch";
}

}  // namespace platform
