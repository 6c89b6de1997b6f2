// The layer tree and the texture atlas. Every picture is drawn once at start-up into a bitmap,
// queued, packed into 2048 x 2048 sheets by BitmapsCreated, and used from then on as a region of
// its sheet.
//
// Index:
//   scene objects      LoadGameData, NewQuadBatch, NewImage, GameScaling
//   layer tree         BuildLayerTree
//   registration       FindBitmaps, StartPainting, AvaliableBitmap, LoadBitmaps, LoadBitmapLater, LoadPaintedBitmap,
//                      LoadArtBitmap,
//                      LibraryPlacement, CreateBitmapsFromLibrary, DrawPicture (start-up
//                      drawing on the workers)
//   build              BitmapsCreated
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/rect_pack.h"
#include "platform/svg.h"
#include "platform/workers.h"

using platform::Bitmap;
using platform::Layer;
using platform::QuadBatch;

// =============================================================================================
// [SECTION] scene objects

platform::Layer* MyBussPutta::LoadGameData() {
    scene_objects_.push_back(std::make_unique<Layer>());
    return static_cast<Layer*>(scene_objects_.back().get());
}

platform::QuadBatch* MyBussPutta::NewQuadBatch() {
    scene_objects_.push_back(std::make_unique<QuadBatch>());
    return static_cast<QuadBatch*>(scene_objects_.back().get());
}

platform::Image* MyBussPutta::NewImage(const platform::Texture& texture) {
    scene_objects_.push_back(std::make_unique<platform::Image>(texture));
    return static_cast<platform::Image*>(scene_objects_.back().get());
}

void MyBussPutta::GameScaling() {
    gameholder_layer->SetScale(static_cast<float>(gsc));
}

// =============================================================================================
// [SECTION] layer tree

void MyBussPutta::BuildLayerTree() {
    // Drawing order: a later sibling is drawn over an earlier one.
    all_layer = LoadGameData();
    starfield->AddChild(all_layer);
    gameholder_layer = LoadGameData();
    all_layer->AddChild(gameholder_layer);
    bg_layer = LoadGameData();
    gameholder_layer->AddChild(bg_layer);
    game_layer = LoadGameData();
    gameholder_layer->AddChild(game_layer);
    food_layer = LoadGameData();
    game_layer->AddChild(food_layer);
    moving_food_batch = NewQuadBatch();
    game_layer->AddChild(moving_food_batch);
    snake_batch = NewQuadBatch();
    game_layer->AddChild(snake_batch);
    snake_add_batch = NewQuadBatch();
    game_layer->AddChild(snake_add_batch);
    accessories_batch = NewQuadBatch();
    game_layer->AddChild(accessories_batch);
    stats_layer = LoadGameData();
    all_layer->AddChild(stats_layer);
    login_layer = LoadGameData();
    all_layer->AddChild(login_layer);
    skin_layer = LoadGameData();
    all_layer->AddChild(skin_layer);
    settings_layer = LoadGameData();
    all_layer->AddChild(settings_layer);
    arrow_batch = NewQuadBatch();
    all_layer->AddChild(arrow_batch);
    arrow_add_batch = NewQuadBatch();
    all_layer->AddChild(arrow_add_batch);

    skin_layer->visible = false;
    settings_layer->visible = false;
}

// =============================================================================================
// [SECTION] registration

// A new sheet's memory is only reserved; its pages are made on first write. Jobs write them
// while the pictures are painted, so the copies into the sheet do not take those faults together
// (they would queue on the same page-table locks). A job per 2 MB, the span of one page table.
static void WarmSheet(MyBussPutta& g, Bitmap& sheet) {
    auto* const bytes = reinterpret_cast<unsigned char*>(sheet.Row(0));
    const size_t size =
        (static_cast<size_t>(std::as_const(sheet).Row(sheet.height() - 1) - sheet.Row(0)) + sheet.width()) * 4;
    constexpr size_t kSpan = size_t{2} << 20;
    for (size_t at = 0; at < size; at += kSpan) {
        const size_t n = std::min(kSpan, size - at);
        g.DrawPicture([p = bytes + at, n] { std::memset(p, 0, n); });  // it is transparent black already
    }
}

void MyBussPutta::FindBitmaps() {
    picture_jobs.reset();  // a build still painting finishes before its records go
    held_jobs.clear();
    textures.clear();
    // Sheets kept from an earlier start: the pictures are registered as usual, their painting
    // held back until BitmapsCreated has compared them with the sheets' own.
    cached_pictures = pf.sheets ? pf.sheets->Pictures(art_k) : nullptr;
    if (cached_pictures) return;
    // Every picture registered from here to BitmapsCreated is painted on the workers, from art
    // loaded ahead (the host may have loaded none, when it expected the sheets ready-made).
    if (pf.sheets) pf.assets.Prefetch(pf.workers);
    StartPainting();
}

// From here every picture registered is painted on the workers, into sheets whose pages are
// made meanwhile.
void MyBussPutta::StartPainting() {
    picture_jobs = std::make_shared<platform::JobBatch>(&pf.workers);
    if (pf.workers.threaded())
        for (auto& sheet : texture_sheets) WarmSheet(*this, *sheet);
}

// The record stays where it is while the queue grows; only its job sets its bitmap.
TextureRecord* MyBussPutta::LoadBitmapLater(int sheet, int width, int height) {
    auto record = std::make_unique<TextureRecord>();
    record->sheet = sheet;
    record->width = width;
    record->height = height;
    AvaliableBitmap(sheet);
    textures.push_back(std::move(record));
    return textures.back().get();
}

TextureRecord* MyBussPutta::LoadPaintedBitmap(int width, int height, std::function<void(platform::Bitmap&)> paint,
                                              int sheet, bool transparent, uint32_t fill_argb, bool first) {
    TextureRecord* t = LoadBitmapLater(sheet, width, height);
    DrawPicture([t, width, height, transparent, fill_argb, paint = std::move(paint)] {
        auto bm = std::make_unique<Bitmap>(width, height, transparent, fill_argb);
        paint(*bm);
        t->bm = std::move(bm);
    }, first);
    return t;
}

TextureRecord* MyBussPutta::LoadArtBitmap(const std::string& asset, const platform::ArtPlacement& at, int sheet,
                                          std::function<void(platform::Bitmap&)> then) {
    TextureRecord* t = LoadBitmapLater(sheet, at.width, at.height);
    t->name = asset;
    DrawPicture([t, &assets = pf.assets, asset, at, then = std::move(then)] {
        std::unique_ptr<Bitmap> bm = assets.TakePicture(asset, at);
        if (then) then(*bm);
        t->bm = std::move(bm);
    });
    return t;
}

platform::ArtPlacement MyBussPutta::LibraryPlacement(const platform::Rect& b, double scale) {
    // One transparent pixel of margin on the left and top, whatever fraction the bounds start at;
    // the margin is scaled with the picture.
    platform::Matrix2D m = platform::Matrix2D::Translation(1 - std::floor(b.x), 1 - std::floor(b.y));
    if (scale != 1) m.Scale(scale, scale);
    return {static_cast<int>(std::ceil(std::ceil(b.width + 2) * scale)),
            static_cast<int>(std::ceil(std::ceil(b.height + 2) * scale)), m};
}

// A job paints only the bitmap it was given, from values it holds or that nobody changes during
// start-up (art, fonts); it never touches the controller.
void MyBussPutta::DrawPicture(std::function<void()> job, bool first) {
    if (cached_pictures) held_jobs.emplace_back(std::move(job), first);
    else if (picture_jobs) picture_jobs->Add(std::move(job), first);
    else job();
}

void MyBussPutta::AvaliableBitmap(int sheet) {
    if (sheet > 9) return;
    while (static_cast<int>(texture_sheets.size()) < sheet + 1) {
        texture_sheets.push_back(std::make_shared<Bitmap>(kSheetSize, kSheetSize));
        if (picture_jobs && pf.workers.threaded()) WarmSheet(*this, *texture_sheets.back());
    }
}

TextureRecord* MyBussPutta::LoadBitmaps(std::unique_ptr<platform::Bitmap> bitmap, int sheet) {
    assert(bitmap && "a texture needs a bitmap");
    auto record = std::make_unique<TextureRecord>();
    record->width = bitmap->width();
    record->height = bitmap->height();
    record->bm = std::move(bitmap);
    record->sheet = sheet;
    AvaliableBitmap(sheet);
    textures.push_back(std::move(record));
    return textures.back().get();
}

TextureRecord* MyBussPutta::CreateBitmapsFromLibrary(const std::string& asset, double scale, int sheet) {
    const platform::ArtPlacement at = LibraryPlacement(pf.assets.Bounds(asset), scale);
    if (at.width <= 0 || at.height <= 0 || at.width > kSheetSize || at.height > kSheetSize)
        throw platform::FatalError("art asset " + pf.assets.PathOf(asset) + " has an unusable size");
    TextureRecord* record = LoadArtBitmap(asset, at);
    record->sheet = sheet;
    AvaliableBitmap(sheet);
    return record;
}

// =============================================================================================
// [SECTION] build

// The rows of a sheet the GPU texture needs: a power of two of them, enough for its pictures
// (the rows below are transparent).
static int GpuRows(int used_rows) {
    int rows = 1;
    while (rows < used_rows && rows < MyBussPutta::kSheetSize) rows *= 2;
    return rows;
}

void MyBussPutta::BitmapsCreated() {
    // Sheets kept from an earlier start are taken when this start registered the very same
    // pictures; otherwise the pictures held back are painted now, as on any other start.
    if (cached_pictures) {
        if (UseCachedSheets()) return;
        cached_pictures = nullptr;
        pf.assets.Prefetch(pf.workers);  // the host loaded no art, expecting the sheets
        StartPainting();
        for (auto& [job, first] : std::exchange(held_jobs, {})) picture_jobs->Add(std::move(job), first);
    }
    // Every picture is finished before it is packed; a picture that failed stops start-up here.
    if (picture_jobs) {
        const std::shared_ptr<platform::JobBatch> jobs = std::move(picture_jobs);
        jobs->Wait();
    }
    pf.assets.DropPictures();  // art drawn ahead that no texture took
    sprite_textures.resize(texture_sheets.size());
    std::vector<TextureRecord*> queued;
    std::vector<platform::PackRect> rects;
    for (size_t s = 0; s < texture_sheets.size(); ++s) {
        queued.clear();
        rects.clear();
        for (auto& t : textures) {
            if (t->sheet != static_cast<int>(s) || !t->bm) continue;
            rects.push_back({static_cast<int>(queued.size()), t->bm->width(), t->bm->height()});
            queued.push_back(t.get());
        }
        if (!platform::PackRects(rects, kSheetSize, 1)) {
            for (const auto& r : rects)
                if (!r.packed)
                    throw platform::FatalError("texture sheet " + std::to_string(s) + " is full: " +
                                               (queued[r.id]->name.empty() ? "a picture" : queued[r.id]->name) +
                                               " does not fit");
        }
        // The packer keeps every rectangle inside the sheet and apart from the others, so the
        // pictures are copied in side by side, each by a job of its own.
        Bitmap& sheet = *texture_sheets[s];
        uint32_t* const base = sheet.Row(0);  // the rows change behind Cairo's back from here
        const size_t stride = static_cast<size_t>(std::as_const(sheet).Row(1) - std::as_const(sheet).Row(0));
        {
            platform::JobBatch copies(&pf.workers);
            for (const auto& r : rects) {
                TextureRecord& t = *queued[r.id];
                t.r = {static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
                       static_cast<double>(r.height)};
                assert(r.x >= 0 && r.y >= 0 && r.x + r.width <= kSheetSize && r.y + r.height <= kSheetSize);
                copies.Add([src = static_cast<const Bitmap*>(t.bm.get()), at = base + r.y * stride + r.x, stride] {
                    const size_t bytes = static_cast<size_t>(src->width()) * 4;
                    for (int y = 0; y < src->height(); ++y) std::memcpy(at + y * stride, src->Row(y), bytes);
                });
            }
            copies.Wait();
        }
        // Below its lowest picture a sheet stays transparent, and needs no memory of its own.
        int used_rows = 0;
        for (const auto& r : rects) used_rows = std::max(used_rows, r.y + r.height);
        sheet.ReleaseRowsFrom(used_rows);
        for (TextureRecord* t : queued) t->bm.reset();
        // The sheet stays in memory, so the GPU texture reads it in place (and again after a lost
        // context), until a sheet file written from it takes its place.
        sprite_textures[s] = platform::TextureSource::Borrow(sheet, /*mipmaps=*/true);
        sprite_textures[s]->SetGpuRows(GpuRows(used_rows));
        PlaceRecords(queued, s);
    }
    SaveSheets();
}

// A sheet goes to the GPU between the first frames, or with the first frame that draws it; then
// its pictures become regions of it.
void MyBussPutta::PlaceRecords(const std::vector<TextureRecord*>& records, size_t s) {
    // The menu's first frame shows sheet 0: its mip levels are made here on the workers (unless
    // they come ready-made), so that frame only hands them over. The other sheets go up after
    // the menu is shown and make theirs then.
    if (s == 0 || (s == 1 && art_k > 1)) pf.renderer.PreloadWithMipmaps(*sprite_textures[s], pf.workers);
    else pf.renderer.Preload(sprite_textures[s].get());
    for (TextureRecord* t : records) {
        if (t->inset) {
            t->r.x += t->inset;
            t->r.y += t->inset;
            t->r.width -= 2 * t->inset;
            t->r.height -= 2 * t->inset;
        }
        t->texture = {sprite_textures[s].get(), static_cast<float>(t->r.x), static_cast<float>(t->r.y),
                      static_cast<float>(t->r.width), static_cast<float>(t->r.height)};
    }
}

// The sheets of an earlier start, when this start registered the same pictures in the same order
// on the same sheets: every record gets the place it had then.
bool MyBussPutta::UseCachedSheets() {
    const std::vector<platform::AtlasPicture>& cached = *cached_pictures;
    if (cached.size() != textures.size() || pf.sheets->SheetCount() != static_cast<int>(texture_sheets.size()))
        return false;
    for (size_t i = 0; i < cached.size(); ++i) {
        const TextureRecord& t = *textures[i];
        const bool on_sheet = t.sheet >= 0 && t.sheet < static_cast<int>(texture_sheets.size());
        if (!cached[i].SameAs({t.sheet, t.width, t.height, t.inset, t.name}) || (cached[i].x >= 0) != on_sheet)
            return false;
    }
    std::vector<std::unique_ptr<platform::TextureSource>> sources(texture_sheets.size());
    for (size_t s = 0; s < sources.size(); ++s)
        if (!(sources[s] = pf.sheets->Sheet(static_cast<int>(s)))) return false;

    cached_pictures = nullptr;
    held_jobs.clear();
    pf.assets.DropPictures();
    sprite_textures = std::move(sources);
    std::vector<std::vector<TextureRecord*>> placed(texture_sheets.size());
    std::vector<int> used_rows(texture_sheets.size(), 0);
    for (size_t i = 0; i < cached.size(); ++i) {
        TextureRecord& t = *textures[i];
        if (cached[i].x < 0) continue;
        t.r = {static_cast<double>(cached[i].x), static_cast<double>(cached[i].y), static_cast<double>(t.width),
               static_cast<double>(t.height)};
        placed[static_cast<size_t>(t.sheet)].push_back(&t);
        used_rows[static_cast<size_t>(t.sheet)] = std::max(used_rows[static_cast<size_t>(t.sheet)], cached[i].y + t.height);
    }
    for (size_t s = 0; s < placed.size(); ++s) {
        sprite_textures[s]->SetGpuRows(GpuRows(used_rows[s]));
        PlaceRecords(placed[s], s);
    }
    return true;
}

// After a start that painted: the sheets, with the pictures they were packed from, for the next
// start to take as they are.
void MyBussPutta::SaveSheets() {
    if (!pf.sheets) return;
    std::vector<platform::AtlasPicture> pictures;
    pictures.reserve(textures.size());
    for (const auto& t : textures) {
        platform::AtlasPicture p{t->sheet, t->width, t->height, t->inset, t->name};
        if (t->texture.valid()) {
            p.x = static_cast<int>(t->r.x) - t->inset;
            p.y = static_cast<int>(t->r.y) - t->inset;
            p.width = static_cast<int>(t->r.width) + 2 * t->inset;
            p.height = static_cast<int>(t->r.height) + 2 * t->inset;
        }
        pictures.push_back(std::move(p));
    }
    std::vector<std::shared_ptr<Bitmap>> sheets(texture_sheets.begin(), texture_sheets.end());
    pf.sheets->Save(art_k, std::move(pictures), std::move(sheets), pf.assets.AskedBounds());
    // Once the file holds them, the GPU textures are restored from it (after a lost context)
    // and the sheets here are given back.
    std::vector<platform::TextureSource*> sources;
    for (const auto& source : sprite_textures) sources.push_back(source.get());
    pf.sheets->MoveToFileWhenSaved(std::move(sources));
}
