// Food: pellets, their growing in, their flight into an eater's mouth and the sector batches
// that hold the settled ones.
//
// Index:
//   pellet records     PelletArena, the free-list allocator pellets are made with
//   creation           BussMeals
//   food update        UpdateFood
//   removal            RemoveFood, LeaveBatch
//   sector batches     PlaceInFoodBatch
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "MainData/MyBussPutta.h"

// =============================================================================================
// [SECTION] pellet records

// Blocks of one size, kept on an intrusive free list. Pellets are made and dropped all the time
// (spawning, eating, culling, spills); their records (each with its reference count) are recycled
// instead of going back to the heap. The arena lives as long as the last pellet made from it:
// every block's control record keeps it through its allocator.
struct MyBussPutta::PelletArena {
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Bucket {
        size_t size = 0;
        FreeBlock* free = nullptr;
    };
    static constexpr size_t kAlign = alignof(std::max_align_t);
    static constexpr int kBuckets = 4;
    Bucket buckets[kBuckets];
    size_t blocks_made = 0;  // taken from the heap, over the arena's life

    PelletArena() = default;
    PelletArena(const PelletArena&) = delete;
    PelletArena& operator=(const PelletArena&) = delete;
    ~PelletArena() {
        for (Bucket& b : buckets) {
            while (b.free) {
                FreeBlock* next = b.free->next;
                ::operator delete(b.free, std::align_val_t(kAlign));
                b.free = next;
            }
        }
    }

    static size_t Rounded(size_t bytes) {
        return std::max(sizeof(FreeBlock), (bytes + kAlign - 1) / kAlign * kAlign);
    }
    Bucket* BucketFor(size_t size) {
        for (Bucket& b : buckets) {
            if (b.size == size) return &b;
            if (b.size == 0) {
                b.size = size;
                return &b;
            }
        }
        return nullptr;  // more sizes than buckets: plain heap
    }
    void* Take(size_t bytes) {
        const size_t size = Rounded(bytes);
        Bucket* b = BucketFor(size);
        if (b && b->free) {
            FreeBlock* f = b->free;
            b->free = f->next;
            return f;
        }
        ++blocks_made;
        return ::operator new(size, std::align_val_t(kAlign));
    }
    void Give(void* p, size_t bytes) {
        const size_t size = Rounded(bytes);
        Bucket* b = BucketFor(size);
        if (!b) {
            ::operator delete(p, std::align_val_t(kAlign));
            return;
        }
        b->free = new (p) FreeBlock{b->free};
    }
};

namespace {

template <class T>
struct PelletAllocator {
    using value_type = T;
    std::shared_ptr<MyBussPutta::PelletArena> arena;

    explicit PelletAllocator(std::shared_ptr<MyBussPutta::PelletArena> a) : arena(std::move(a)) {}
    template <class U>
    PelletAllocator(const PelletAllocator<U>& other) : arena(other.arena) {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= MyBussPutta::PelletArena::kAlign);
        return static_cast<T*>(arena->Take(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) { arena->Give(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const PelletAllocator<U>& other) const {
        return arena == other.arena;
    }
};

// Animations end when their progress reaches 1; progress summed from many tick fractions may
// land a rounding error short of it on the tick it should end.
constexpr double kEndSlack = 1e-9;

// Quads a new sector batch has room for.
constexpr size_t kCellRoom = 64;

// Drawn scale of a settled pellet.
double FoodScale(const Mydtem& p) { return 1.35 * (p.sz / 16 + 0.2); }

}  // namespace

void MyBussPutta::ReservePelletRecords(size_t n) {
    if (!pellet_arena) pellet_arena = std::make_shared<PelletArena>();
    // Records are made by making pellets and holding them until the arena has made enough; let
    // go together, they all wait on its free list.
    std::vector<std::shared_ptr<Mydtem>> held;
    while (pellet_arena->blocks_made < n)
        held.push_back(std::allocate_shared<Mydtem>(PelletAllocator<Mydtem>(pellet_arena)));
}

// =============================================================================================
// [SECTION] creation

std::shared_ptr<Mydtem> MyBussPutta::BussMeals(double x, double y, double size, bool fast, int colour) {
    if (!pellet_arena) pellet_arena = std::make_shared<PelletArena>();
    // At its spot, which is also where it rests.
    std::shared_ptr<Mydtem> p = std::allocate_shared<Mydtem>(PelletAllocator<Mydtem>(pellet_arena));
    p->xx = p->rx = x;
    p->yy = p->ry = y;
    // Food shed by boosting or dying snakes grows in twice as fast.
    p->rsp = fast ? 2 : 1;
    // Colour sets exist for every palette colour.
    p->cv = ((colour % kPaletteSize) + kPaletteSize) % kPaletteSize;
    // It grows from nothing when it appears.
    p->sz = size;
    p->rad = p->lrrad = 0.000001;
    // The image of the pellet's size within its colour set.
    const int images = p->cv < static_cast<int>(per_color_imgs.size())
                           ? static_cast<int>(per_color_imgs[p->cv].imgs.size())
                           : 1;
    p->cv2 = std::clamp(static_cast<int>(images * size / 16.5), 0, std::max(0, images - 1));
    // Fresh: not yet in a food batch, not eaten.
    p->fr = 0;
    p->eaten_fr = 0;
    p->eaten = false;
    p->food_batch = nullptr;
    // The slots above foods_cm1 keep their storage.
    const size_t slot = static_cast<size_t>(foods_cm1 + 1);
    if (slot < foods.size()) foods[slot] = p;
    else foods.push_back(p);
    ++foods_cm1;
    return p;
}

// =============================================================================================
// [SECTION] food update

void MyBussPutta::UpdateFood() {
    if (has_moving_food) {
        has_moving_food = false;
        if (moving_food_batch) moving_food_batch->Reset();
    }
    // Every live pellet may be growing in or flying at once: the batch gets room for them all
    // when the pellet list itself grows.
    if (moving_food_batch && moving_food_batch->capacity() < foods.capacity())
        moving_food_batch->Reserve(foods.capacity());

    // A pellet that grows in or flies is drawn into the moving batch when the last drawing's food
    // view box holds it.
    auto draw_moving = [&](const Mydtem& p) {
        if (!moving_food_batch || p.rx < fpx1 || p.rx > fpx2 || p.ry < fpy1 || p.ry > fpy2) return;
        if (p.cv >= static_cast<int>(per_color_imgs.size())) return;
        const auto& imgs = per_color_imgs[p.cv].imgs;
        if (p.cv2 >= static_cast<int>(imgs.size()) || !imgs[p.cv2]) return;
        platform::Image& img = *imgs[p.cv2];
        img.x = static_cast<float>(p.rx);
        img.y = static_cast<float>(p.ry);
        img.SetScale(static_cast<float>(p.rad * FoodScale(p)));
        img.alpha = static_cast<float>(p.fr);
        moving_food_batch->AddImage(img);
        has_moving_food = true;
    };

    // Removal moves the last live pellet into the freed slot; walking down, that pellet has
    // already been updated in this pass.
    for (int i = foods_cm1; i >= 0; --i) {
        Mydtem& p = *foods[i];
        if (p.eaten) {
            p.eaten_fr += vfr / 41;
            if (p.eaten_fr >= 1 - kEndSlack || !p.eaten_by) {
                RemoveFood(i);
                continue;
            }
            // It starts slowly and speeds toward a point ahead of the mouth that closes in on the
            // head, shrinking to nothing. An eater that died meanwhile is still held here, so the
            // pellet ends its flight at the dead snake's last head.
            const double t = p.eaten_fr, u = t * t;
            p.rad = p.lrrad * (1 - u * t);
            const MyBuss& e = *p.eaten_by;
            const double reach = (43 - 24 * u) * (1 - u);
            const double tx = e.xx + Cos(e.ang) * reach, ty = e.yy + Sin(e.ang) * reach;
            p.rx = p.xx + (tx - p.xx) * u;
            p.ry = p.yy + (ty - p.yy) * u;
            draw_moving(p);
        } else {
            if (p.fr != 1) {
                p.fr += p.rsp / 150 * vfr;
                if (p.fr >= 1 - kEndSlack) {
                    p.fr = 1;
                    p.rad = 1;
                    PlaceInFoodBatch(p);
                } else {
                    p.rad = 0.5 * (1 - std::cos(M_PI * p.fr));
                    p.rad += (0.5 * (1 - std::cos(M_PI * p.rad)) - p.rad) * 0.66;
                    draw_moving(p);
                }
                p.lrrad = p.rad;
            }
            p.rx = p.xx;
            p.ry = p.yy;
        }
    }
}

// =============================================================================================
// [SECTION] removal

void MyBussPutta::LeaveBatch(Mydtem& p) {
    if (!p.food_batch) return;
    p.food_batch->regenerating = true;
    p.food_batch->count -= 1;
    p.food_batch = nullptr;
}

void MyBussPutta::RemoveFood(int slot) {
    Mydtem& p = *foods[slot];
    LeaveBatch(p);
    // A record still held elsewhere (a bot's target) must not keep its eater alive.
    p.eaten_by.reset();
    if (slot != foods_cm1) foods[slot] = std::move(foods[foods_cm1]);
    foods[foods_cm1] = nullptr;
    --foods_cm1;
}

// =============================================================================================
// [SECTION] sector batches

std::unique_ptr<MyBusstems> MyBussPutta::NewFoodBatch() {
    auto b = std::make_unique<MyBusstems>();
    b->batch = std::make_unique<platform::QuadBatch>();
    // Room for the pellets a cell holds in play, so a batch rarely grows once made.
    b->batch->Reserve(kCellRoom);
    b->batch->visible = false;
    return b;
}

void MyBussPutta::PlaceInFoodBatch(Mydtem& p) {
    // The batch serving the pellet's cell, else the first free one met, else a new one.
    MyBusstems* taken = nullptr;
    MyBusstems* fallback = nullptr;
    for (int i = static_cast<int>(food_batches.size()) - 1; i >= 0; --i) {
        MyBusstems* b = food_batches[i].get();
        if (b->used) {
            if (b->sx == p.sx && b->sy == p.sy) {
                taken = b;
                break;
            }
        } else if (!fallback) {
            fallback = b;
        }
    }
    auto place = [&](MyBusstems& b) {
        b.sx = p.sx;
        b.sy = p.sy;
        b.xx = static_cast<int>(p.sx * sector_size);
        b.yy = static_cast<int>(p.sy * sector_size);
        b.xx2 = static_cast<int>(b.xx + sector_size);
        b.yy2 = static_cast<int>(b.yy + sector_size);
        b.batch->x = static_cast<float>(b.xx);
        b.batch->y = static_cast<float>(b.yy);
    };
    if (!taken && !fallback) {
        std::unique_ptr<MyBusstems> b;
        if (spare_food_batches.empty()) {
            b = NewFoodBatch();
        } else {
            b = std::move(spare_food_batches.back());
            spare_food_batches.pop_back();
        }
        place(*b);
        b->shown = false;
        if (food_layer) food_layer->AddChild(b->batch.get());
        taken = b.get();
        food_batches.push_back(std::move(b));
    } else if (!taken) {
        taken = fallback;
        if (taken->sx != p.sx || taken->sy != p.sy) place(*taken);
    }
    taken->used = true;
    taken->count += 1;
    p.food_batch = taken;

    // The settled image, relative to the cell's corner.
    if (p.cv >= static_cast<int>(per_color_imgs.size())) return;
    const auto& imgs = per_color_imgs[p.cv].imgs;
    if (p.cv2 >= static_cast<int>(imgs.size()) || !imgs[p.cv2]) return;
    platform::Image& img = *imgs[p.cv2];
    img.x = static_cast<float>(p.xx - taken->xx);
    img.y = static_cast<float>(p.yy - taken->yy);
    img.SetScale(static_cast<float>(FoodScale(p)));
    img.alpha = 1;
    taken->batch->AddImage(img);
}
