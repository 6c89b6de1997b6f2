// The library of vector art assets, shared by every build: lookup by asset name, one load per
// file, loading ahead on workers, and the pictures made ahead of time. Loading and rendering
// one asset is the build's own (svg.cpp with librsvg on the desktop).
//
// Index
//   [AssetLibrary]  lookup by asset name, one load per file, loading ahead on workers

#include <algorithm>
#include <condition_variable>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/svg.h"
#include "platform/svg_files.h"
#include "platform/workers.h"

namespace platform {

// =============================================================================================
// [SECTION] AssetLibrary

// Each asset is loaded by one thread; others asking for it meanwhile wait for that load.
struct AssetLibrary::Shelf {
    enum class Step : uint8_t { Waiting, Loading, Loaded };
    struct Slot {
        Step step = Step::Waiting;
        std::unique_ptr<SvgAsset> asset;
        Step picture_step = Step::Waiting;  // Loaded: `picture` waits to be taken
        std::unique_ptr<Bitmap> picture;
        ArtPlacement picture_at;  // how `picture` was made
        bool picture_asked = false;  // TakePicture came: a picture made from now on is wasted
    };
    std::mutex mutex;
    std::condition_variable loaded;
    std::map<std::string, Slot, std::less<>> slots;  // nodes never move: references stay valid
    std::map<std::string, Rect, std::less<>> known_bounds;  // told by KnowBounds
    std::map<std::string, Rect> asked_bounds;               // answered by Bounds
    bool files_ahead = false;                               // Prefetch has loaded the files ahead

    // Loads the asset unless another thread is at it or has done it; waits for that thread.
    // A failed load leaves the slot waiting for the next caller (nothing is kept of it).
    const SvgAsset* Load(std::string_view name, const std::string& path, bool rethrow) {
        std::unique_lock<std::mutex> lock(mutex);
        auto it = slots.find(name);
        if (it == slots.end()) it = slots.emplace(std::string(name), Slot{}).first;
        Slot& slot = it->second;
        for (;;) {
            if (slot.step == Step::Loaded) return slot.asset.get();
            if (slot.step == Step::Waiting) break;
            loaded.wait(lock);
        }
        slot.step = Step::Loading;
        lock.unlock();
        std::unique_ptr<SvgAsset> asset;
        std::exception_ptr failure;
        try {
            asset = SvgAsset::Load(path);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        slot.asset = std::move(asset);
        slot.step = slot.asset ? Step::Loaded : Step::Waiting;
        loaded.notify_all();
        if (failure && rethrow) std::rethrow_exception(failure);
        return slot.asset.get();
    }

    // Makes a picture ahead for TakePicture; a failure leaves it to be made (and reported) by
    // the one who takes it.
    void MakeAhead(const std::string& name, const std::string& path, const PictureAhead& ahead) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            Slot& slot = slots.try_emplace(name).first->second;
            if (slot.picture_step != Step::Waiting || slot.picture_asked) return;
            slot.picture_step = Step::Loading;
        }
        std::unique_ptr<Bitmap> picture;
        std::optional<ArtPlacement> at;
        try {
            if (const SvgAsset* asset = Load(name, path, /*rethrow=*/false)) {
                at = ahead.place(asset->bounds());
                if (at) picture = Draw(*asset, *at);
            }
        } catch (...) {
            picture.reset();
        }
        std::lock_guard<std::mutex> lock(mutex);
        Slot& slot = slots.find(name)->second;
        slot.picture = std::move(picture);
        if (slot.picture) slot.picture_at = *at;
        slot.picture_step = slot.picture ? Step::Loaded : Step::Waiting;
        loaded.notify_all();
    }

    // The picture made ahead, if it was made with this placement; it is handed over once.
    std::unique_ptr<Bitmap> TakeAhead(std::string_view name, const ArtPlacement& at) {
        std::unique_lock<std::mutex> lock(mutex);
        auto it = slots.find(name);
        if (it == slots.end()) return nullptr;
        Slot& slot = it->second;
        slot.picture_asked = true;
        loaded.wait(lock, [&slot] { return slot.picture_step != Step::Loading; });
        if (slot.picture_step != Step::Loaded) return nullptr;
        slot.picture_step = Step::Waiting;
        std::unique_ptr<Bitmap> picture = std::move(slot.picture);
        return slot.picture_at == at ? std::move(picture) : nullptr;
    }

    static std::unique_ptr<Bitmap> Draw(const SvgAsset& asset, const ArtPlacement& at) {
        auto bm = std::make_unique<Bitmap>(at.width, at.height);
        bm->DrawSvg(asset, at.matrix, true);
        return bm;
    }
};

AssetLibrary::AssetLibrary(std::string art_dir) : dir_(std::move(art_dir)), shelf_(std::make_shared<Shelf>()) {}
AssetLibrary::~AssetLibrary() = default;
AssetLibrary::AssetLibrary(AssetLibrary&&) noexcept = default;
AssetLibrary& AssetLibrary::operator=(AssetLibrary&&) noexcept = default;

static std::string AssetPath(const std::string& dir, std::string_view name) {
    return dir + "/" + std::string(name) + ".svg";
}

void AssetLibrary::Prefetch(Workers& pool, const std::vector<PictureAhead>& pictures, bool files_too) {
    if (!pool.threaded()) return;  // on the caller's thread, ahead is no sooner
    if (!pictures.empty() || files_too) LoadSvgLibrary();
    for (const PictureAhead& ahead : pictures)
        pool.Post([shelf = shelf_, path = AssetPath(dir_, ahead.asset), ahead] {
            shelf->MakeAhead(ahead.asset, path, ahead);
        });
    if (!files_too) return;
    {
        std::lock_guard<std::mutex> lock(shelf_->mutex);
        if (std::exchange(shelf_->files_ahead, true)) return;
    }
    struct File {
        std::string name;
        uintmax_t size = 0;
    };
    std::vector<File> files;
    for (auto& [name, size] : ListArtFiles(dir_)) files.push_back({std::move(name), size});
    // The largest files take longest: started first, they finish with the rest.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
        return a.size != b.size ? a.size > b.size : a.name < b.name;
    });
    for (File& f : files) {
        pool.Post([shelf = shelf_, path = AssetPath(dir_, f.name), name = std::move(f.name)] {
            shelf->Load(name, path, /*rethrow=*/false);
        });
    }
}

const SvgAsset& AssetLibrary::Get(std::string_view name) {
    return *shelf_->Load(name, AssetPath(dir_, name), /*rethrow=*/true);
}

Rect AssetLibrary::Bounds(std::string_view name) {
    std::optional<Rect> known;
    {
        std::lock_guard<std::mutex> lock(shelf_->mutex);
        if (auto it = shelf_->known_bounds.find(name); it != shelf_->known_bounds.end()) known = it->second;
    }
    const Rect b = known ? *known : Get(name).bounds();
    std::lock_guard<std::mutex> lock(shelf_->mutex);
    shelf_->asked_bounds.insert_or_assign(std::string(name), b);
    return b;
}

void AssetLibrary::KnowBounds(std::map<std::string, Rect> bounds) {
    std::lock_guard<std::mutex> lock(shelf_->mutex);
    shelf_->known_bounds.clear();
    for (auto& [name, b] : bounds) shelf_->known_bounds.emplace(name, b);
}

std::map<std::string, Rect> AssetLibrary::AskedBounds() const {
    std::lock_guard<std::mutex> lock(shelf_->mutex);
    return shelf_->asked_bounds;
}

std::string AssetLibrary::PathOf(std::string_view name) const { return AssetPath(dir_, name); }

std::unique_ptr<Bitmap> AssetLibrary::TakePicture(std::string_view name, const ArtPlacement& at) {
    if (std::unique_ptr<Bitmap> ahead = shelf_->TakeAhead(name, at)) return ahead;
    return Shelf::Draw(Get(name), at);
}

void AssetLibrary::DropPictures() {
    std::unique_lock<std::mutex> lock(shelf_->mutex);
    for (auto& [name, slot] : shelf_->slots) {
        slot.picture_asked = true;
        shelf_->loaded.wait(lock, [&slot = slot] { return slot.picture_step != Shelf::Step::Loading; });
        slot.picture.reset();
        slot.picture_step = Shelf::Step::Waiting;
    }
}

bool AssetLibrary::Has(std::string_view name) const {
    {
        std::lock_guard<std::mutex> lock(shelf_->mutex);
        auto it = shelf_->slots.find(name);
        if (it != shelf_->slots.end() && it->second.step == Shelf::Step::Loaded) return true;
    }
    return ArtFileExists(AssetPath(dir_, name));
}

}  // namespace platform
