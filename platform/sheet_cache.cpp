// The texture sheets kept on disk between starts.
//
//   hash         the 64-bit hash of the keys and checksums
//   key          the program and its libraries (build ids), the art and font files
//   format       the file's layout, writing it and reading it back
//   mapping      the pixels as a read-only file mapping whose pages can be given back
//   cache        FileSheetCache: open, check, hand out, save
//
// The file, all numbers little-endian as the machine keeps them (a file from another machine
// fails its checks):
//   header (64 bytes)  magic "NMSHEETS", version, pixel order, file size, bounds key, sheets key,
//                      size of the description, checksum of header and description, checksum of
//                      the pixels
//   description        the art bounds (name, x, y, width, height), the pictures (sheet, width,
//                      height, inset, x, y, name), the sheets (width, height, levels; each level's
//                      width, height and offset)
//   pixels             each level of each sheet from a page boundary, rows top first, in the
//                      pixel order of the header; the padding between them is zeros
#include "platform/sheet_cache.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/bitmap.h"
#include "platform/mip_chain.h"
#include "platform/svg.h"
#include "platform/workers.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] hash

namespace {

constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                   kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;

inline uint64_t Read64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline uint64_t Round(uint64_t acc, uint64_t input) { return std::rotl(acc + input * kP2, 31) * kP1; }
inline uint64_t Merge(uint64_t acc, uint64_t v) { return (acc ^ Round(0, v)) * kP1 + kP4; }

}  // namespace

// Four lanes of 8 bytes, each multiplied and rotated in; the lanes merged and the tail mixed in.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* const end = p + size;
    uint64_t h;
    if (size >= 32) {
        uint64_t v1 = seed + kP1 + kP2, v2 = seed + kP2, v3 = seed, v4 = seed - kP1;
        for (; p + 32 <= end; p += 32) {
            v1 = Round(v1, Read64(p));
            v2 = Round(v2, Read64(p + 8));
            v3 = Round(v3, Read64(p + 16));
            v4 = Round(v4, Read64(p + 24));
        }
        h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
        h = Merge(Merge(Merge(Merge(h, v1), v2), v3), v4);
    } else {
        h = seed + kP5;
    }
    h += size;
    for (; p + 8 <= end; p += 8) h = std::rotl(h ^ Round(0, Read64(p)), 27) * kP1 + kP4;
    for (; p < end; ++p) h = std::rotl(h ^ (*p * kP5), 11) * kP1;
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] key

namespace {

constexpr uint32_t kVersion = 3;
constexpr char kMagic[8] = {'N', 'M', 'S', 'H', 'E', 'E', 'T', 'S'};
constexpr size_t kHeaderSize = 64;
constexpr size_t kPage = 4096;
// The pixels are checked in pieces of this size, each read into a buffer on the checking thread's
// stack: a buffer from the heap would stay with that thread's allocator for the whole run.
constexpr size_t kChunk = size_t{16} << 10;
constexpr size_t kMaxDescription = size_t{16} << 20;

uint64_t Mix(uint64_t h, uint64_t v) { return HashBytes(&v, sizeof v, h); }
uint64_t Mix(uint64_t h, const std::string& s) { return HashBytes(s.data(), s.size(), Mix(h, s.size())); }

bool ReadAll(int fd, void* data, size_t n, off_t at);

// The GNU build id in a run of ELF notes, or empty.
std::string BuildIdInNotes(const unsigned char* at, const unsigned char* end) {
    while (at + sizeof(ElfW(Nhdr)) <= end) {
        ElfW(Nhdr) note;
        std::memcpy(&note, at, sizeof note);
        const unsigned char* name = at + sizeof note;
        const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
        const unsigned char* next = desc + ((note.n_descsz + 3) & ~3u);
        if (next > end || next <= at) break;
        if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0)
            return std::string(reinterpret_cast<const char*>(desc), note.n_descsz);
        at = next;
    }
    return {};
}

// The GNU build id of a loaded object, or empty.
std::string BuildIdOf(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info.dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const auto* at = reinterpret_cast<const unsigned char*>(info.dlpi_addr + ph.p_vaddr);
        std::string id = BuildIdInNotes(at, at + ph.p_memsz);
        if (!id.empty()) return id;
    }
    return {};
}

uint64_t HashFile(const std::string& path, uint64_t seed, bool* ok) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *ok = false;
        return seed;
    }
    uint64_t h = seed;
    std::vector<unsigned char> buf(size_t{1} << 16);
    for (ssize_t n; (n = read(fd, buf.data(), buf.size())) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            *ok = false;
            break;
        }
        h = HashBytes(buf.data(), static_cast<size_t>(n), h);
    }
    close(fd);
    return h;
}

}  // namespace

std::string FileSheetCache::BuildIdOfFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string id;
    ElfW(Ehdr) eh;
    if (ReadAll(fd, &eh, sizeof eh, 0) && std::memcmp(eh.e_ident, ELFMAG, SELFMAG) == 0 &&
        eh.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
        eh.e_phentsize == sizeof(ElfW(Phdr)) && eh.e_phnum < 256) {
        for (unsigned i = 0; i < eh.e_phnum && id.empty(); ++i) {
            ElfW(Phdr) ph;
            if (!ReadAll(fd, &ph, sizeof ph, eh.e_phoff + i * sizeof ph)) break;
            if (ph.p_type != PT_NOTE || ph.p_filesz > 4096) continue;
            unsigned char notes[4096];
            if (!ReadAll(fd, notes, ph.p_filesz, ph.p_offset)) break;
            id = BuildIdInNotes(notes, notes + ph.p_filesz);
        }
    }
    close(fd);
    return id;
}

uint64_t FileSheetCache::ProgramKey() {
    // Taken once, before anything is painted: librsvg and the libraries it brings are loaded only
    // when art is parsed, so a later walk could meet more libraries than a start from the file
    // ever does. librsvg itself counts by its file's build id.
    static const uint64_t key = [] {
        struct Walk {
            uint64_t h = 0;
            bool first = true;
        } walk;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                auto& w = *static_cast<Walk*>(data);
                const std::string id = BuildIdOf(*info);
                const bool program = w.first;
                w.first = false;
                if (!id.empty()) {
                    w.h = Mix(w.h, id);
                } else if (program) {
                    // A program linked without a build id: its own bytes.
                    bool ok = true;
                    w.h = HashFile("/proc/self/exe", w.h, &ok);
                    if (!ok) w.h = Mix(w.h, std::string("unreadable program"));
                } else {
                    w.h = Mix(w.h, std::string(info->dlpi_name ? info->dlpi_name : ""));
                }
                return 0;
            },
            &walk);
        const std::string svg = SvgLibraryFile();
        std::string id = svg.empty() ? std::string() : BuildIdOfFile(svg);
        if (id.empty() && !svg.empty()) {
            bool ok = true;
            return HashFile(svg, Mix(walk.h, svg), &ok);
        }
        return Mix(walk.h, "librsvg " + id);
    }();
    return key;
}

uint64_t FileSheetCache::InputKey(const std::vector<std::string>& dirs) {
    uint64_t h = 0;
    for (const std::string& dir : dirs) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            std::error_code type_ec;
            if (entry.is_regular_file(type_ec)) names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        h = Mix(Mix(h, dir), names.size());
        for (const std::string& name : names) {
            bool ok = true;
            h = HashFile(dir + "/" + name, Mix(h, name), &ok);
            if (!ok) h = Mix(h, std::string("unreadable"));
        }
    }
    return h;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] format

namespace {

uint64_t SheetsKey(uint64_t bounds_key, double art_k) { return Mix(Mix(bounds_key, std::bit_cast<uint64_t>(art_k)), 0x5EE7); }

struct Header {
    char magic[8];
    uint32_t version;
    uint32_t order;
    uint64_t file_size;
    uint64_t bounds_key;
    uint64_t sheets_key;
    uint64_t description_size;
    uint64_t description_sum;  // of the header up to here and the description
    uint64_t pixels_sum;       // of the chunk sums of the pixels, in order
};
static_assert(sizeof(Header) == kHeaderSize);

struct LevelPlace {
    int width = 0, height = 0;
    uint64_t offset = 0;
    size_t bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

struct SheetPlace {
    int width = 0, height = 0;
    std::vector<LevelPlace> levels;  // level 0 first
};

struct PicturePlace {
    std::string asset;
    ArtPlacement at;
    uint64_t offset = 0;  // Cairo's own pixels, rows top first without padding
    size_t bytes() const { return static_cast<size_t>(at.width) * static_cast<size_t>(at.height) * 4; }
};

struct Description {
    std::map<std::string, Rect> bounds;
    std::vector<AtlasPicture> pictures;
    std::vector<SheetPlace> sheets;
    std::vector<PicturePlace> others;  // pictures outside the sheets
};

class Out {
public:
    void U32(uint32_t v) { Raw(&v, 4); }
    void I32(int v) { Raw(&v, 4); }
    void U64(uint64_t v) { Raw(&v, 8); }
    void F64(double v) { Raw(&v, 8); }
    void Str(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    void Raw(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    std::vector<unsigned char> bytes;
};

class In {
public:
    In(const unsigned char* p, size_t n) : p_(p), end_(p + n) {}
    bool ok() const { return ok_; }
    uint32_t U32() { return Get<uint32_t>(); }
    int I32() { return Get<int32_t>(); }
    uint64_t U64() { return Get<uint64_t>(); }
    double F64() { return Get<double>(); }
    std::string Str() {
        const uint32_t n = U32();
        if (!ok_ || n > static_cast<size_t>(end_ - p_)) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    bool AtEnd() const { return p_ == end_; }

private:
    template <typename T>
    T Get() {
        T v{};
        if (static_cast<size_t>(end_ - p_) < sizeof v) {
            ok_ = false;
            return v;
        }
        std::memcpy(&v, p_, sizeof v);
        p_ += sizeof v;
        return v;
    }
    const unsigned char* p_;
    const unsigned char* end_;
    bool ok_ = true;
};

std::vector<unsigned char> WriteDescription(const Description& d) {
    Out o;
    o.U32(static_cast<uint32_t>(d.bounds.size()));
    for (const auto& [name, r] : d.bounds) {
        o.Str(name);
        o.F64(r.x), o.F64(r.y), o.F64(r.width), o.F64(r.height);
    }
    o.U32(static_cast<uint32_t>(d.pictures.size()));
    for (const AtlasPicture& p : d.pictures) {
        o.I32(p.sheet), o.I32(p.width), o.I32(p.height), o.I32(p.inset), o.I32(p.x), o.I32(p.y);
        o.Str(p.name);
    }
    o.U32(static_cast<uint32_t>(d.sheets.size()));
    for (const SheetPlace& s : d.sheets) {
        o.I32(s.width), o.I32(s.height);
        o.U32(static_cast<uint32_t>(s.levels.size()));
        for (const LevelPlace& l : s.levels) o.I32(l.width), o.I32(l.height), o.U64(l.offset);
    }
    o.U32(static_cast<uint32_t>(d.others.size()));
    for (const PicturePlace& p : d.others) {
        o.Str(p.asset);
        o.I32(p.at.width), o.I32(p.at.height);
        const Matrix2D& m = p.at.matrix;
        o.F64(m.a), o.F64(m.b), o.F64(m.c), o.F64(m.d), o.F64(m.tx), o.F64(m.ty);
        o.U64(p.offset);
    }
    return std::move(o.bytes);
}

// The description, checked against itself and the file's size: every level the box-filter size of
// the one above, down to 1 x 1, each inside the file from a page boundary.
bool ReadDescription(const unsigned char* p, size_t n, uint64_t file_size, Description* d) {
    In in(p, n);
    const uint32_t bounds = in.U32();
    for (uint32_t i = 0; in.ok() && i < bounds; ++i) {
        std::string name = in.Str();
        Rect r;
        r.x = in.F64(), r.y = in.F64(), r.width = in.F64(), r.height = in.F64();
        d->bounds.emplace(std::move(name), r);
    }
    const uint32_t pictures = in.U32();
    for (uint32_t i = 0; in.ok() && i < pictures; ++i) {
        AtlasPicture a;
        a.sheet = in.I32(), a.width = in.I32(), a.height = in.I32(), a.inset = in.I32(), a.x = in.I32(), a.y = in.I32();
        a.name = in.Str();
        d->pictures.push_back(std::move(a));
    }
    const uint32_t sheets = in.U32();
    if (!in.ok() || sheets > 64) return false;
    for (uint32_t i = 0; i < sheets; ++i) {
        SheetPlace s;
        s.width = in.I32(), s.height = in.I32();
        const uint32_t levels = in.U32();
        if (!in.ok() || s.width <= 0 || s.height <= 0 || s.width > 16384 || s.height > 16384 || levels > 32) return false;
        int w = s.width, h = s.height;
        for (uint32_t k = 0; k < levels; ++k) {
            LevelPlace l;
            l.width = in.I32(), l.height = in.I32(), l.offset = in.U64();
            if (!in.ok() || l.width != w || l.height != h || l.offset % kPage != 0 || l.offset > file_size ||
                l.bytes() > file_size - l.offset)
                return false;
            s.levels.push_back(l);
            w = std::max(1, w / 2), h = std::max(1, h / 2);
        }
        if (levels == 0 || s.levels.back().width != 1 || s.levels.back().height != 1) return false;
        d->sheets.push_back(std::move(s));
    }
    // A placed picture lies inside its sheet.
    for (const AtlasPicture& a : d->pictures) {
        if (a.x < 0) continue;
        if (a.sheet < 0 || a.sheet >= static_cast<int>(sheets) || a.y < 0 || a.width <= 0 || a.height <= 0) return false;
        const SheetPlace& s = d->sheets[static_cast<size_t>(a.sheet)];
        if (a.x > s.width - a.width || a.y > s.height - a.height) return false;
    }
    const uint32_t others = in.U32();
    for (uint32_t i = 0; in.ok() && i < others; ++i) {
        PicturePlace p;
        p.asset = in.Str();
        p.at.width = in.I32(), p.at.height = in.I32();
        Matrix2D& m = p.at.matrix;
        m.a = in.F64(), m.b = in.F64(), m.c = in.F64(), m.d = in.F64(), m.tx = in.F64(), m.ty = in.F64();
        p.offset = in.U64();
        if (!in.ok() || p.at.width <= 0 || p.at.height <= 0 || p.at.width > 16384 || p.at.height > 16384 ||
            p.offset % kPage != 0 || p.offset > file_size || p.bytes() > file_size - p.offset)
            return false;
        d->others.push_back(std::move(p));
    }
    return in.ok() && in.AtEnd();
}

uint64_t DescriptionSum(const Header& h, const unsigned char* description, size_t n) {
    return HashBytes(description, n, HashBytes(&h, offsetof(Header, description_sum), 0xD5C));
}

// The pixel checksum from the sums of its chunks.
uint64_t PixelsSum(const std::vector<uint64_t>& chunks) {
    return HashBytes(chunks.data(), chunks.size() * sizeof(uint64_t), 0x9C5);
}

size_t AlignUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

bool WriteAll(int fd, const void* data, size_t n, off_t at) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = pwrite(fd, p, n, at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w, n -= static_cast<size_t>(w), at += w;
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t n, off_t at) {
    auto* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t r = pread(fd, p, n, at);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r, n -= static_cast<size_t>(r), at += r;
    }
    return true;
}

// The pixels written from the first page after the description, chunk by chunk, each chunk's
// sum taken as it goes.
class PixelWriter {
public:
    PixelWriter(int fd, uint64_t start) : fd_(fd), at_(start) { buf_.reserve(kChunk); }
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        while (n > 0 && ok_) {
            const size_t take = std::min(n, kChunk - buf_.size());
            buf_.insert(buf_.end(), p, p + take);
            p += take, n -= take;
            if (buf_.size() == kChunk) Flush();
        }
    }
    void Zeros(size_t n) {
        static const unsigned char zeros[kPage] = {};
        for (; n > 0 && ok_;) {
            const size_t take = std::min(n, sizeof zeros);
            Add(zeros, take);
            n -= take;
        }
    }
    uint64_t offset() const { return at_ + buf_.size(); }
    bool Finish(uint64_t* sum) {
        if (!buf_.empty()) Flush();
        *sum = PixelsSum(sums_);
        return ok_;
    }

private:
    void Flush() {
        sums_.push_back(HashBytes(buf_.data(), buf_.size(), sums_.size()));
        ok_ = ok_ && WriteAll(fd_, buf_.data(), buf_.size(), static_cast<off_t>(at_));
        at_ += buf_.size();
        buf_.clear();
    }
    int fd_;
    uint64_t at_;
    std::vector<unsigned char> buf_;
    std::vector<uint64_t> sums_;
    bool ok_ = true;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] mapping

namespace {

// The whole file mapped read-only: its pages leave memory when given back and come back from the
// file when read again.
class FileMapping final : public PixelPages {
public:
    FileMapping(void* base, size_t size) : base_(base), size_(size) {}
    ~FileMapping() override { munmap(base_, size_); }
    const unsigned char* bytes() const { return static_cast<const unsigned char*>(base_); }
    void Release(const void* data, size_t bytes) const override {
        const auto from = reinterpret_cast<uintptr_t>(data), to = from + bytes;
        const uintptr_t first = AlignUp(from, kPage), last = to / kPage * kPage;
        if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }

private:
    void* base_;
    size_t size_;
};

}  // namespace

struct FileSheetCache::Loaded {
    Header header{};
    Description description;
    std::shared_ptr<FileMapping> mapping;
    int fd = -1;
    // The pixels' check, on the workers: each job sums its chunks.
    std::unique_ptr<JobBatch> check;
    std::vector<uint64_t> chunk_sums;
    std::atomic<bool> read_failed{false};
    bool checked = false;
    bool pixels_ok = false;

    ~Loaded() {
        check.reset();  // waits for the jobs reading the file
        if (fd >= 0) close(fd);
    }
};

struct FileSheetCache::Writer {
    std::mutex mutex;
    std::condition_variable done_signal;
    bool done = false;
    bool written = false;
    // The file as written, mapped from the writer's own descriptor (whatever lies at the path
    // later), its sheets' places, and the sheets it was written from; for MoveSavedSheets.
    std::shared_ptr<FileMapping> mapping;
    std::vector<SheetPlace> places;
    PixelOrder order = PixelOrder::Bgra;
    std::vector<std::shared_ptr<Bitmap>> sheets;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] cache

FileSheetCache::FileSheetCache(std::string path, Workers& workers) : path_(std::move(path)), workers_(workers) {}

FileSheetCache::~FileSheetCache() = default;

namespace {

// Temporary files of writers that are gone: "<file>.<pid>.tmp" of a process that is not running.
void RemoveStaleTemps(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".";
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() + 4 || name.rfind(prefix, 0) != 0 || !name.ends_with(".tmp")) continue;
        const std::string pid_text = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        char* end = nullptr;
        const long pid = std::strtol(pid_text.c_str(), &end, 10);
        if (pid_text.empty() || *end != '\0' || pid <= 0) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code rm_ec;
        fs::remove(entry.path(), rm_ec);
    }
}

}  // namespace

void FileSheetCache::Open(const std::vector<std::string>& input_dirs) {
    loaded_.reset();
    bounds_key_ = Mix(Mix(ProgramKey(), InputKey(input_dirs)), kVersion);
    if (path_.empty()) return;
    RemoveStaleTemps(path_);

    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    auto loaded = std::make_shared<Loaded>();
    loaded->fd = fd;
    struct stat st{};
    Header& h = loaded->header;
    if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kHeaderSize) || !ReadAll(fd, &h, sizeof h, 0) ||
        std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion ||
        h.file_size != static_cast<uint64_t>(st.st_size) || h.bounds_key != bounds_key_ ||
        h.order > static_cast<uint32_t>(PixelOrder::Bgra) || h.description_size > kMaxDescription ||
        h.description_size > h.file_size - kHeaderSize)
        return;
    std::vector<unsigned char> description(h.description_size);
    if (!ReadAll(fd, description.data(), description.size(), kHeaderSize) ||
        DescriptionSum(h, description.data(), description.size()) != h.description_sum ||
        !ReadDescription(description.data(), description.size(), h.file_size, &loaded->description))
        return;
    void* base = mmap(nullptr, h.file_size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (base == MAP_FAILED) return;
    loaded->mapping = std::make_shared<FileMapping>(base, h.file_size);

    // The pixels are summed on the workers with reads of the file, not through the mapping, so
    // that checking them brings none of them into this process's memory.
    const uint64_t start = AlignUp(kHeaderSize + h.description_size, kPage);
    const size_t chunks = h.file_size > start ? (h.file_size - start + kChunk - 1) / kChunk : 0;
    loaded->chunk_sums.assign(chunks, 0);
    loaded->check = std::make_unique<JobBatch>(&workers_);
    constexpr size_t kChunksPerJob = 256;
    Loaded* raw = loaded.get();
    for (size_t first = 0; first < chunks; first += kChunksPerJob) {
        loaded->check->Add([raw, start, first, chunks, size = h.file_size] {
            unsigned char buf[kChunk];
            for (size_t c = first; c < std::min(chunks, first + kChunksPerJob); ++c) {
                const uint64_t at = start + c * kChunk;
                const size_t n = static_cast<size_t>(std::min<uint64_t>(kChunk, size - at));
                if (!ReadAll(raw->fd, buf, n, static_cast<off_t>(at))) {
                    raw->read_failed = true;
                    return;
                }
                raw->chunk_sums[c] = HashBytes(buf, n, c);
            }
        });
    }
    loaded_ = std::move(loaded);
}

const std::map<std::string, Rect>* FileSheetCache::Bounds() const {
    return loaded_ ? &loaded_->description.bounds : nullptr;
}

bool FileSheetCache::PixelsChecked() {
    if (!loaded_) return false;
    Loaded& l = *loaded_;
    if (!l.checked) {
        l.checked = true;
        l.check->Wait();
        l.pixels_ok = !l.read_failed && PixelsSum(l.chunk_sums) == l.header.pixels_sum;
        close(l.fd);
        l.fd = -1;
    }
    return l.pixels_ok;
}

const std::vector<AtlasPicture>* FileSheetCache::Pictures(double art_k) {
    if (!loaded_ || loaded_->header.sheets_key != SheetsKey(bounds_key_, art_k) || !PixelsChecked()) return nullptr;
    return &loaded_->description.pictures;
}

bool FileSheetCache::HasPicture(const std::string& asset, const ArtPlacement& at) const {
    if (!loaded_) return false;
    for (const PicturePlace& p : loaded_->description.others)
        if (p.asset == asset && p.at == at) return true;
    return false;
}

std::unique_ptr<Bitmap> FileSheetCache::Picture(const std::string& asset, const ArtPlacement& at) {
    if (!loaded_) return nullptr;
    for (const PicturePlace& p : loaded_->description.others) {
        if (p.asset != asset || !(p.at == at)) continue;
        if (!PixelsChecked()) return nullptr;
        auto bm = std::make_unique<Bitmap>(at.width, at.height);
        const auto* src = reinterpret_cast<const uint32_t*>(loaded_->mapping->bytes() + p.offset);
        const size_t row = static_cast<size_t>(at.width);
        for (int y = 0; y < at.height; ++y) std::memcpy(bm->Row(y), src + static_cast<size_t>(y) * row, row * 4);
        loaded_->mapping->Release(src, p.bytes());
        return bm;
    }
    return nullptr;
}

void FileSheetCache::KeepPicture(const std::string& asset, const ArtPlacement& at, const Bitmap& picture) {
    // The file holds a picture as its placement's size; one of another size is no such picture.
    if (picture.width() != at.width || picture.height() != at.height) return;
    auto copy = std::make_shared<Bitmap>(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(copy->Row(y), picture.Row(y), static_cast<size_t>(picture.width()) * 4);
    std::erase_if(kept_, [&](const Kept& k) { return k.asset == asset && k.at == at; });
    kept_.push_back({asset, at, std::move(copy)});
}

int FileSheetCache::SheetCount() const {
    return loaded_ ? static_cast<int>(loaded_->description.sheets.size()) : 0;
}

std::unique_ptr<TextureSource> FileSheetCache::Sheet(int s) const {
    if (!loaded_ || !loaded_->pixels_ok || s < 0 || s >= SheetCount()) return nullptr;
    const SheetPlace& place = loaded_->description.sheets[static_cast<size_t>(s)];
    const unsigned char* base = loaded_->mapping->bytes();
    const auto at = [base](const LevelPlace& l) { return reinterpret_cast<const uint32_t*>(base + l.offset); };
    std::vector<MipLevel> chain;
    for (size_t k = 1; k < place.levels.size(); ++k) {
        MipLevel level;
        level.width = place.levels[k].width;
        level.height = place.levels[k].height;
        level.view = at(place.levels[k]);
        chain.push_back(std::move(level));
    }
    ++taken_;
    return TextureSource::Mapped(place.width, place.height, static_cast<PixelOrder>(loaded_->header.order),
                                 at(place.levels[0]), std::move(chain), loaded_->mapping);
}

namespace {

// Writes the file aside and renames it into place; false when any step fails (the temporary file
// is then removed).
bool WriteSheets(const std::string& path, uint64_t bounds_key, double art_k, PixelOrder order,
                 const std::vector<AtlasPicture>& pictures, const std::vector<std::shared_ptr<Bitmap>>& sheets,
                 const std::map<std::string, Rect>& bounds, const std::vector<FileSheetCache::Kept>& others,
                 std::shared_ptr<FileMapping>* mapping, std::vector<SheetPlace>* places) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temp = path + "." + std::to_string(getpid()) + ".tmp";
    // Read and write: the file is mapped from this descriptor once written (MoveSavedSheets).
    const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;

    // Every sheet's levels, by the CPU box filter the renderer uses, on the sheet's own bytes (the
    // filter treats the four channels alike, so the order can change after it).
    Description d;
    d.bounds = bounds;
    d.pictures = pictures;
    for (const auto& sheet : sheets) {
        const Bitmap& bm = *sheet;
        if (bm.height() < 2 || bm.Row(1) - bm.Row(0) != bm.width()) {
            close(fd);
            fs::remove(temp, ec);
            return false;
        }
        SheetPlace place;
        place.width = bm.width(), place.height = bm.height();
        for (int w = bm.width(), h = bm.height();; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
            place.levels.push_back({w, h, 0});
            if (w == 1 && h == 1) break;
        }
        d.sheets.push_back(std::move(place));
    }
    for (const FileSheetCache::Kept& k : others) d.others.push_back({k.asset, k.at, 0});
    // The offsets: each level from a page boundary after the description (whose size does not
    // depend on the offsets' values).
    size_t at = AlignUp(kHeaderSize + WriteDescription(d).size(), kPage);
    const uint64_t pixels_start = at;
    for (SheetPlace& s : d.sheets)
        for (LevelPlace& l : s.levels) {
            l.offset = at;
            at = AlignUp(at + l.bytes(), kPage);
        }
    for (PicturePlace& p : d.others) {
        p.offset = at;
        at = AlignUp(at + p.bytes(), kPage);
    }
    const std::vector<unsigned char> description = WriteDescription(d);

    // Cairo keeps B, G, R, A bytes on little-endian machines; a GPU that wants R, G, B, A gets
    // them swapped here, once, instead of at every upload.
    const bool swap_sheets = order == PixelOrder::Rgba;
    std::vector<uint32_t> row;
    PixelWriter pixels(fd, pixels_start);
    const auto add_level = [&](const uint32_t* data, int w, int h, bool swap) {
        const size_t n = static_cast<size_t>(w);
        for (int y = 0; y < h; ++y) {
            const uint32_t* src = data + static_cast<size_t>(y) * n;
            if (!swap) {
                pixels.Add(src, n * 4);
                continue;
            }
            row.resize(n);
            for (size_t x = 0; x < n; ++x) {
                const uint32_t v = src[x];
                row[x] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            }
            pixels.Add(row.data(), n * 4);
        }
        pixels.Zeros(AlignUp(pixels.offset(), kPage) - pixels.offset());
    };
    for (size_t s = 0; s < sheets.size(); ++s) {
        add_level(sheets[s]->Row(0), sheets[s]->width(), sheets[s]->height(), swap_sheets);
        // One sheet's levels at a time: they are made just before they are written.
        const std::vector<MipLevel> chain = MakeMipChain(sheets[s]->Row(0), sheets[s]->width(), sheets[s]->height(), nullptr);
        if (chain.size() + 1 != d.sheets[s].levels.size()) {
            close(fd);
            fs::remove(temp, ec);
            return false;
        }
        for (const MipLevel& l : chain) add_level(l.data(), l.width, l.height, swap_sheets);
    }
    // The pictures outside the sheets stay as Cairo keeps them: they become bitmaps again.
    for (const FileSheetCache::Kept& k : others) {
        for (int y = 0; y < k.at.height; ++y) pixels.Add(k.picture->Row(y), static_cast<size_t>(k.at.width) * 4);
        pixels.Zeros(AlignUp(pixels.offset(), kPage) - pixels.offset());
    }

    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    h.order = static_cast<uint32_t>(order);
    h.file_size = pixels.offset();
    h.bounds_key = bounds_key;
    h.sheets_key = SheetsKey(bounds_key, art_k);
    h.description_size = description.size();
    h.description_sum = DescriptionSum(h, description.data(), description.size());
    bool ok = pixels.Finish(&h.pixels_sum) && WriteAll(fd, description.data(), description.size(), kHeaderSize) &&
              WriteAll(fd, &h, sizeof h, 0);
    if (ok) {
        void* base = mmap(nullptr, h.file_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (base != MAP_FAILED) *mapping = std::make_shared<FileMapping>(base, h.file_size);
        *places = d.sheets;
    }
    ok = close(fd) == 0 && ok;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        mapping->reset();
    }
    return ok;
}

}  // namespace

void FileSheetCache::Save(double art_k, std::vector<AtlasPicture> pictures,
                          std::vector<std::shared_ptr<Bitmap>> sheets, std::map<std::string, Rect> bounds) {
    if (path_.empty()) return;
    WaitSaved();
    auto writer = std::make_shared<Writer>();
    writer_ = writer;
    workers_.Post([writer, path = path_, key = bounds_key_, art_k, order = order_, pictures = std::move(pictures),
                   sheets = std::move(sheets), bounds = std::move(bounds), others = kept_]() mutable {
        bool written = false;
        std::shared_ptr<FileMapping> mapping;
        std::vector<SheetPlace> places;
        try {
            written = WriteSheets(path, key, art_k, order, pictures, sheets, bounds, others, &mapping, &places);
        } catch (...) {
            written = false;  // out of memory or disk trouble: the next start paints again
        }
        std::lock_guard<std::mutex> lock(writer->mutex);
        writer->done = true;
        writer->written = written;
        writer->mapping = std::move(mapping);
        writer->places = std::move(places);
        writer->order = order;
        writer->sheets = std::move(sheets);
        writer->done_signal.notify_all();
    });
}

void FileSheetCache::WaitSaved() {
    if (!writer_) return;
    std::unique_lock<std::mutex> lock(writer_->mutex);
    writer_->done_signal.wait(lock, [this] { return writer_->done; });
}

bool FileSheetCache::MoveSavedSheets() {
    if (!writer_ || moving_.empty()) return false;
    std::unique_lock<std::mutex> lock(writer_->mutex);
    if (!writer_->done) return false;
    std::vector<TextureSource*> sources = std::move(moving_);
    moving_.clear();
    Writer& w = *writer_;
    // Only a file written from these very sheets, each source's size matching its sheet's.
    bool matches = w.written && w.mapping && w.places.size() == sources.size() && w.sheets.size() == sources.size();
    for (size_t s = 0; matches && s < sources.size(); ++s)
        matches = sources[s] && sources[s]->width() == w.places[s].width && sources[s]->height() == w.places[s].height;
    if (!matches) {
        w.sheets.clear();
        return false;
    }
    for (size_t s = 0; s < sources.size(); ++s) {
        const SheetPlace& place = w.places[s];
        const unsigned char* base = w.mapping->bytes();
        std::vector<MipLevel> chain;
        for (size_t k = 1; k < place.levels.size(); ++k) {
            MipLevel level;
            level.width = place.levels[k].width;
            level.height = place.levels[k].height;
            level.view = reinterpret_cast<const uint32_t*>(base + place.levels[k].offset);
            chain.push_back(std::move(level));
        }
        sources[s]->MoveTo(w.order, reinterpret_cast<const uint32_t*>(base + place.levels[0].offset), std::move(chain),
                           w.mapping);
        // Nobody reads the painted sheet now: its memory goes back.
        w.sheets[s]->ReleaseRowsFrom(0);
    }
    w.sheets.clear();
    w.mapping.reset();
    return true;
}

bool FileSheetCache::Saved() const {
    if (!writer_) return false;
    std::lock_guard<std::mutex> lock(writer_->mutex);
    return writer_->done && writer_->written;
}

}  // namespace platform
