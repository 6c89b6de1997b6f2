// The texture sheets kept on disk: a start that takes them gets the sheets and regions a painting
// start makes; a file that does not load, or a registration that changed, means painting as usual;
// a cache that cannot be written changes nothing but the time.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"
#include "platform/mip_chain.h"
#include "platform/sheet_cache.h"
#include "platform/svg.h"
#include "platform/test_platform.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Writer and reader must open with the same list, because the cache's key depends on these inputs;
// a file saved under other inputs is refused.
const std::vector<std::string> kInputs = {std::string(NOODLE_ASSET_DIR) + "/art",
                                          std::string(NOODLE_ASSET_DIR) + "/fonts"};

// Each test passes a name of its own. The folder is emptied first, so a sheets.bin left by an
// earlier run can never be the file a test loads.
fs::path FreshDir(const std::string& name) {
    const fs::path dir = TestTempPath("sheet_cache_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// --- the file on its own -----------------------------------------------------------------------

// Two small sheets with a few pictures, as the game would save them.
struct SmallSave {
    // In order: sheet, width, height, inset, name, x, y. The last picture names sheet 3 while only
    // sheets 0 and 1 exist; such an entry must still come back from the file in its place in the
    // list.
    std::vector<platform::AtlasPicture> pictures = {{0, 10, 12, 0, "a", 0, 0}, {0, 5, 5, 1, "b", 11, 0},
                                                    {1, 30, 9, 0, "c", 0, 0}, {3, 4, 4, 0, "off the sheets"}};
    // A negative and a fractional value would show a lost sign or a rounding to whole pixels. Both
    // are exact in binary, so they can be compared with EXPECT_EQ.
    std::map<std::string, platform::Rect> bounds = {{"Art", {-1.5, 2, 99.25, 40}}, {"Other", {0, 0, 7, 8}}};
    std::vector<std::shared_ptr<platform::Bitmap>> sheets;

    SmallSave() {
        for (int s = 0; s < 2; ++s) {
            auto bm = std::make_shared<platform::Bitmap>(64, 32);
            // The multiplier scatters neighbouring values, so a shifted row or column shows, and
            // adding s makes each pixel of sheet 1 differ from the one at the same place in sheet
            // 0. Alpha is forced to 255, so premultiplying leaves the colours as they are.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 64; ++x) bm->Row(y)[x] = static_cast<uint32_t>((x * 7 + y * 131 + s) * 2654435761u) | 0xFF000000u;
            sheets.push_back(std::move(bm));
        }
    }
    // Waits for the save to finish, so the caller can ask Saved() or open the file straight away.
    // The default scale of 1 is the one the tests ask for with Pictures(1).
    void SaveTo(platform::FileSheetCache& cache, double art_k = 1) const {
        cache.Save(art_k, pictures, sheets, bounds);
        cache.WaitSaved();
    }
};

// The tests also use the result as a temporary, as in Opened(...)->Pictures(1): the cache then
// lives to the end of that statement, so a pointer taken from it must not be kept longer.
std::unique_ptr<platform::FileSheetCache> Opened(const fs::path& file, platform::Workers& workers) {
    auto cache = std::make_unique<platform::FileSheetCache>(file.string(), workers);
    cache->Open(kInputs);
    return cache;
}

TEST(SheetFile, WhatIsSavedComesBackWithItsLevelsInTheOrderTheGpuTakes) {
    platform::InlineWorkers workers;
    const fs::path file = FreshDir("round") / "sheets.bin";
    const SmallSave saved;
    // Both passes use one path, so the second writer opens a valid file of the first and has to
    // replace it with the other pixel order.
    for (const platform::PixelOrder order : {platform::PixelOrder::Bgra, platform::PixelOrder::Rgba}) {
        {
            platform::FileSheetCache writer(file.string(), workers);
            writer.Open(kInputs);
            writer.SetPixelOrder(order);
            saved.SaveTo(writer, 1.5);
            ASSERT_TRUE(writer.Saved());
        }
        // No pixel order is set on this cache: the order its sheets report further down has to
        // come from the file.
        const auto cache = Opened(file, workers);
        ASSERT_TRUE(cache->Bounds());
        EXPECT_EQ(cache->Bounds()->size(), 2u);
        EXPECT_EQ(cache->Bounds()->at("Art").x, -1.5);
        EXPECT_EQ(cache->Bounds()->at("Art").width, 99.25);
        EXPECT_FALSE(cache->Pictures(1)) << "sheets made at another art scale";
        // The pointer leads into the cache's own list, so it is good only while the cache lives.
        // The scale must be the 1.5 the sheets were saved at.
        const std::vector<platform::AtlasPicture>* pictures = cache->Pictures(1.5);
        ASSERT_TRUE(pictures);
        ASSERT_EQ(pictures->size(), saved.pictures.size());
        for (size_t i = 0; i < pictures->size(); ++i) {
            EXPECT_TRUE((*pictures)[i].SameAs(saved.pictures[i])) << i;
            EXPECT_EQ((*pictures)[i].x, saved.pictures[i].x);
            EXPECT_EQ((*pictures)[i].y, saved.pictures[i].y);
        }
        ASSERT_EQ(cache->SheetCount(), 2);
        for (int s = 0; s < 2; ++s) {
            const std::unique_ptr<platform::TextureSource> sheet = cache->Sheet(s);
            ASSERT_TRUE(sheet);
            EXPECT_EQ(sheet->order(), order);
            EXPECT_TRUE(sheet->mapped() && sheet->mipmaps());
            // Against the sheet's own pixels in R, G, B, A, and the renderer's box filter of them.
            const std::vector<uint32_t> rgba = saved.sheets[s]->ToPremultipliedRGBA();
            // pixels() gives R, G, B, A whatever the stored order, so it is compared without a
            // swap in both passes. The level data below is in the stored order and does need one.
            EXPECT_EQ(sheet->pixels(), rgba);
            // Exchanges the lowest and third bytes and keeps green and alpha. A Bgra value
            // 0xFF112233 keeps 0xFF002200, gains 0x11 at the bottom and 0x33 in the third byte,
            // and becomes 0xFF332211.
            const auto swap = [order](uint32_t v) {
                return order == platform::PixelOrder::Rgba ? v
                                                           : (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            };
            const std::vector<platform::MipLevel> chain = platform::MakeMipChain(rgba.data(), 64, 32, nullptr);
            // The loop indexes both chains with one counter, so a differing length has to end the
            // test here. The full-size picture is not in the chain: index 0 is level 1.
            ASSERT_EQ(sheet->mipChain().size(), chain.size());
            for (size_t k = 0; k < chain.size(); ++k) {
                const platform::MipLevel& got = sheet->mipChain()[k];
                ASSERT_EQ(got.width, chain[k].width);
                ASSERT_EQ(got.height, chain[k].height);
                for (int i = 0; i < got.width * got.height; ++i)
                    ASSERT_EQ(swap(got.data()[i]), chain[k].pixels[i]) << "level " << k + 1 << " pixel " << i;
            }
            // Pages given back read the same again (a lost context uploads them once more).
            sheet->ReleasePages(sheet->data(), 64 * 32 * 4);
            // 64 x 32 pixels of 4 bytes are 8192 bytes. They are compared with a second source
            // made for the same sheet, which lives until the end of this statement.
            EXPECT_EQ(std::memcmp(sheet->data(), cache->Sheet(s)->data(), 64 * 32 * 4), 0);
        }
    }
}

TEST(SheetFile, AFileThatDoesNotLoadIsIgnoredAndTheNextSaveReplacesIt) {
    platform::InlineWorkers workers;
    const fs::path dir = FreshDir("damaged"), file = dir / "sheets.bin";
    const SmallSave saved;
    // The writer opens whatever file is there before it saves, so each later call also shows that
    // a damaged file does not stop the next save. It is destroyed on return, before the file is
    // read or overwritten.
    const auto save = [&] {
        platform::FileSheetCache writer(file.string(), workers);
        writer.Open(kInputs);
        saved.SaveTo(writer);
        return writer.Saved();
    };
    ASSERT_TRUE(save());
    const uintmax_t size = fs::file_size(file);
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The size on disk confirms that the whole file was read; the cases below are all cut from or
    // changed in this copy.
    ASSERT_EQ(good.size(), size);
    // Works on a copy and changes a single bit, so the length stays right and only a check of the
    // content can notice. The offset must lie inside the file.
    const auto flipped = [&good](size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x20);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool bounds_too;  // the description is at fault, not only the pixels
    };
    // The offsets are tied to the file's layout: byte 8 must fall in the version, 24 in the key,
    // 72 in the description, and 5000 from the end in the pixels. A change of layout has to move
    // them along, or a case tests something other than its label.
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"another kind of file", std::string(size, 'x'), true},
        {"truncated", good.substr(0, good.size() - 100), true},
        {"longer", good + "tail", true},
        {"another version", flipped(8), true},
        {"another key", flipped(24), true},
        {"a changed name", flipped(64 + 8), true},
        {"a changed pixel", flipped(good.size() - 5000), false},
    };
    for (const Case& c : cases) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on file
        // before the cache opens it. Truncating keeps the tail of a longer earlier case from
        // surviving a shorter one.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        {
            const auto cache = Opened(file, workers);
            // With only pixels damaged the bounds are still handed out, while pictures and sheets
            // are refused together. With the description damaged nothing is.
            EXPECT_EQ(cache->Bounds() == nullptr, c.bounds_too) << c.what;
            EXPECT_FALSE(cache->Pictures(1)) << c.what;
            EXPECT_FALSE(cache->Sheet(0)) << c.what;
        }
        ASSERT_TRUE(save()) << c.what;
        EXPECT_TRUE(Opened(file, workers)->Pictures(1)) << c.what << ": the file was replaced";
    }
    // A description that passes its checksum but places a picture off its sheet is not used either.
    {
        SmallSave off;
        // 40 + 30 = 70, six pixels past the edge. Saving accepts this, as Saved() below shows, so
        // it is the reading side that has to check the places.
        off.pictures[2].x = 40;  // 30 wide on a 64-wide sheet
        platform::FileSheetCache writer(file.string(), workers);
        writer.Open(kInputs);
        off.SaveTo(writer);
        ASSERT_TRUE(writer.Saved());
        EXPECT_FALSE(Opened(file, workers)->Pictures(1)) << "a picture off its sheet";
    }
    // Other art: the key of the inputs differs.
    platform::FileSheetCache other(file.string(), workers);
    // Opens the same path with another input folder, so the key worked out here does not match the
    // one in the file, and neither bounds nor pictures may come out.
    other.Open({std::string(NOODLE_TEST_DATA)});
    EXPECT_FALSE(other.Bounds());
    EXPECT_FALSE(other.Pictures(1));
}

TEST(SheetFile, TemporaryFilesOfWritersThatAreGoneAreRemoved) {
    platform::InlineWorkers workers;
    const fs::path dir = FreshDir("temps"), file = dir / "sheets.bin";
    // The number in the name is the writer's process id. 999999999 lies above the highest id Linux
    // hands out, so that writer cannot be running, while getpid() names one that surely is. The
    // third file has a dead id but does not start with the cache's file name.
    const fs::path gone = dir / "sheets.bin.999999999.tmp", alive = dir / ("sheets.bin." + std::to_string(getpid()) + ".tmp"),
                   other = dir / "notes.999999999.tmp";
    for (const fs::path& p : {gone, alive, other}) std::ofstream(p) << "half";
    // The cache is dropped at once; the cleaning must be part of opening and closing it, with no
    // save needed.
    Opened(file, workers);
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_TRUE(fs::exists(alive)) << "a writer still running";
    EXPECT_TRUE(fs::exists(other)) << "not ours";
}

// librsvg is keyed by its file's build id, read without loading it: a file that cannot be read
// that way would be hashed whole on every start.
TEST(SheetFile, ALibrarysBuildIdIsReadFromItsFile) {
    const std::string svg = platform::SvgLibraryFile();
    ASSERT_FALSE(svg.empty());
    // 20 raw bytes are a SHA-1 build id; written out as hex text it would be 40 characters long.
    EXPECT_EQ(platform::FileSheetCache::BuildIdOfFile(svg).size(), 20u) << svg;
    const std::string own = platform::FileSheetCache::BuildIdOfFile("/proc/self/exe");
    ASSERT_EQ(own.size(), 20u);

    const fs::path dir = FreshDir("build-ids");
    // A copy at another path must give the same id, which shows that it comes from the content and
    // not from the name.
    fs::copy_file("/proc/self/exe", dir / "copy");
    EXPECT_EQ(platform::FileSheetCache::BuildIdOfFile((dir / "copy").string()), own);
    // At 200 bytes the copy still begins like a real ELF file, but what its header points to lies
    // past the end. The reader has to answer with an empty string, as it does for plain text and
    // for a file that does not exist.
    fs::resize_file(dir / "copy", 200);
    std::ofstream(dir / "text") << "not a library";
    for (const fs::path& p : {dir / "copy", dir / "text", dir / "missing"})
        EXPECT_EQ(platform::FileSheetCache::BuildIdOfFile(p.string()), "") << p;
}

TEST(SheetFile, AFolderThatCannotBeWrittenLeavesNoFileAndNoError) {
    platform::InlineWorkers workers;
    const fs::path dir = FreshDir("unwritable");
    // A regular file stands where the path needs a folder. Unlike permission bits, this stops the
    // write even when the tests run as root.
    std::ofstream(dir / "a file") << "in the way";
    platform::FileSheetCache cache((dir / "a file" / "sheets.bin").string(), workers);
    cache.Open(kInputs);
    // The temporary lives until SaveTo returns, and SaveTo waits for the save, so its pictures and
    // sheets outlast their use.
    SmallSave().SaveTo(cache);
    EXPECT_FALSE(cache.Saved());
    EXPECT_FALSE(cache.Bounds());
}

// --- the game's start with it ------------------------------------------------------------------

// The texture steps of the start-up, with a cache or without, on the workers.
struct Start {
    // A null cache means a start that paints everything. If art is given, its library is moved
    // into the platform, so the caller's object must not be used afterwards.
    explicit Start(platform::SheetCache* cache, int w = 1280, int h = 720, platform::AssetLibrary* art = nullptr)
        : tp(w, h) {
        // The cache and the art have to be in place before Buss is constructed from this platform,
        // because the start-up pictures read below already exist when its constructor returns.
        tp.platform().sheets = cache;
        if (art) tp.assets = std::move(*art);
        entry = std::make_unique<Buss>(tp.platform());
        for (const platform::Image* picture : {entry->Preloader, entry->Text1})
            startup_pixels.push_back(picture->texture.source->pixels());
        tp.stage.enterFrame.Emit();  // the entry's first frame makes the controller
        // With the handlers dropped, the texture steps run only through the calls below. MainBuss
        // can be read only after the first frame above has made it.
        tp.renderer.rootCreated.Clear();
        game = entry->MainBuss;
        game->AvaliableBitmap(0);
        game->FindBitmaps();
        game->DrawTextures();
        game->DrawFoodTextures();
        game->DrawGlyphs();
        game->BitmapsCreated();
    }
    ~Start() { entry.reset(); }
    platform::TestPlatform tp;
    // Built on tp.platform(), so it must go before tp does. The destructor resets it explicitly,
    // and its place after tp gives the same order.
    std::unique_ptr<Buss> entry;
    // Borrowed from entry and valid only as long as entry is.
    MyBussPutta* game = nullptr;
    std::vector<std::vector<uint32_t>> startup_pixels;  // the start-up pictures
};

// The same regions of the same sheets, and the same pixels going to the GPU.
void ExpectSameAtlas(const Start& painted, const Start& other, const char* what) {
    // The loops below index both lists with one counter, so the lengths must agree first. A
    // failing ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(painted.game->textures.size(), other.game->textures.size()) << what;
    for (size_t i = 0; i < painted.game->textures.size(); ++i) {
        const TextureRecord& a = *painted.game->textures[i];
        const TextureRecord& b = *other.game->textures[i];
        // Stops at the first differing name, since from there on the regions of different pictures
        // would be compared.
        ASSERT_EQ(a.name, b.name) << what;
        EXPECT_TRUE(a.texture.x == b.texture.x && a.texture.y == b.texture.y && a.texture.width == b.texture.width &&
                    a.texture.height == b.texture.height && a.sheet == b.sheet)
            << what << ": " << a.name;
    }
    // The pixel lists are compared inside EXPECT_TRUE, because EXPECT_EQ would try to print whole
    // sheets on a mismatch.
    EXPECT_TRUE(painted.startup_pixels == other.startup_pixels) << what << ": the start-up pictures";
    ASSERT_EQ(painted.game->sprite_textures.size(), other.game->sprite_textures.size()) << what;
    for (size_t s = 0; s < painted.game->sprite_textures.size(); ++s)
        EXPECT_TRUE(painted.game->sprite_textures[s]->pixels() == other.game->sprite_textures[s]->pixels())
            << what << ": sheet " << s;
}

TEST(SheetCacheStart, ACachedStartGetsThePaintedSheetsAndStartUpPicturesWithoutLoadingAnyArt) {
    const fs::path dir = FreshDir("start"), file = dir / "sheets.bin";
    // Painted with no cache at all: the reference that each later start in this test is measured
    // against.
    const Start plain(nullptr);
    {
        platform::FileSheetCache cache(file.string(), platform::WorkerPool::Shared());
        cache.Open(kInputs);
        // Declared after the cache, so it is destroyed first, while the cache it was given still
        // exists. The folder is new, so there is nothing to take and the start has to paint.
        const Start painting(&cache);
        EXPECT_EQ(cache.SheetsTaken(), 0);
        cache.WaitSaved();
        ASSERT_TRUE(cache.Saved());
        ExpectSameAtlas(plain, painting, "a start that saved its sheets");
        // Its sheets then read the file written from them, and the painted ones are given back.
        const platform::Bitmap& sheet0 = *painting.game->texture_sheets[0];
        // The pixel must be set before the move, or finding it 0 afterwards would not show that
        // the painted memory was given back.
        ASSERT_NE(sheet0.GetPixel32(1, 1), 0u);
        EXPECT_TRUE(cache.MoveSavedSheets());
        EXPECT_FALSE(cache.MoveSavedSheets()) << "once";
        for (const auto& source : painting.game->sprite_textures) EXPECT_TRUE(source->mapped());
        EXPECT_EQ(sheet0.GetPixel32(1, 1), 0u);
        ExpectSameAtlas(plain, painting, "a start whose sheets moved to the file");
    }
    // The art is gone from the folder the next start reads: taking the sheets and the start-up
    // pictures kept with them must not need any of it.
    const fs::path art = dir / "art";
    fs::create_directories(art);
    fs::copy_file(fs::path(NOODLE_ASSET_DIR) / "nicknames.txt", dir / "nicknames.txt");  // beside the art
    platform::FileSheetCache cache(file.string(), platform::WorkerPool::Shared());
    cache.Open(kInputs);
    ASSERT_TRUE(cache.Bounds());
    platform::AssetLibrary few(art.string());
    // The stored bounds stand in for measuring the art, which this library could not do with its
    // folder empty.
    few.KnowBounds(*cache.Bounds());
    const Start cached(&cache, 1280, 720, &few);
    EXPECT_EQ(cache.SheetsTaken(), 2);
    ExpectSameAtlas(plain, cached, "a start from the cache");
    // A texture that was painted holds a bitmap in bm; one taken from the file has none.
    for (const auto& t : cached.game->textures) EXPECT_FALSE(t->bm) << t->name << " was painted";
    EXPECT_FALSE(cached.game->sprite_textures[0]->mipChain().empty()) << "the levels come with the sheet";
}

TEST(SheetCacheStart, ARegistrationUnlikeTheStoredOnePaintsAndRewritesTheFile) {
    const fs::path dir = FreshDir("changed"), file = dir / "sheets.bin";
    const Start plain(nullptr, 800, 480);
    std::vector<platform::AtlasPicture> pictures;
    {
        platform::FileSheetCache cache(file.string(), platform::WorkerPool::Shared());
        cache.Open(kInputs);
        const Start painting(&cache, 800, 480);
        cache.WaitSaved();
        platform::FileSheetCache reader(file.string(), platform::WorkerPool::Shared());
        reader.Open(kInputs);
        ASSERT_TRUE(reader.Pictures(1));
        // Copied, because the list belongs to the reader, which ends with this block.
        pictures = *reader.Pictures(1);
    }
    // Files whose lists differ from this build's registration in one way each.
    const std::vector<std::pair<const char*, std::function<void(std::vector<platform::AtlasPicture>&)>>> changes = {
        {"a wider picture", [](auto& p) { p[3].width += 1; }},
        {"another name", [](auto& p) { p[5].name += "x"; }},
        {"another inset", [](auto& p) { p[7].inset += 1; }},
        {"one picture fewer", [](auto& p) { p.pop_back(); }},
        {"a picture on another sheet", [](auto& p) { p[2].sheet = 1 - p[2].sheet; }},
    };
    for (const auto& [what, change] : changes) {
        std::vector<platform::AtlasPicture> other = pictures;
        change(other);
        {
            platform::FileSheetCache writer(file.string(), platform::WorkerPool::Shared());
            writer.Open(kInputs);
            // Saves real painted sheets under the altered list, so the list is the one thing that
            // does not fit this build.
            writer.Save(1, other, std::vector<std::shared_ptr<platform::Bitmap>>(
                                      plain.game->texture_sheets.begin(), plain.game->texture_sheets.end()),
                        {});
            writer.WaitSaved();
            ASSERT_TRUE(writer.Saved());
        }
        platform::FileSheetCache cache(file.string(), platform::WorkerPool::Shared());
        cache.Open(kInputs);
        // Shows that the file was accepted on loading; without this, a SheetsTaken() of 0 below
        // could just as well mean a file that was thrown away.
        ASSERT_TRUE(cache.Pictures(1)) << what;
        const Start start(&cache, 800, 480);
        EXPECT_EQ(cache.SheetsTaken(), 0) << what;
        ExpectSameAtlas(plain, start, what);
        cache.WaitSaved();
        platform::FileSheetCache reader(file.string(), platform::WorkerPool::Shared());
        reader.Open(kInputs);
        ASSERT_TRUE(reader.Pictures(1)) << what;
        EXPECT_EQ(reader.Pictures(1)->size(), pictures.size()) << what << ": the file holds this build's list again";
    }
}

TEST(SheetCacheStart, APartlyFilledSheetGoesUpAsItsTopRowsWithTheLevelsOfThatTexture) {
    const fs::path dir = FreshDir("rows"), file = dir / "sheets.bin";
    {
        platform::FileSheetCache cache(file.string(), platform::WorkerPool::Shared());
        cache.Open(kInputs);
        const Start painting(&cache, 800, 480);
        cache.WaitSaved();
        const platform::TextureSource& sheet1 = *painting.game->sprite_textures[1];
        EXPECT_EQ(sheet1.gpuRows(), 1024) << "the sheet's pictures end above row 1024 on this screen";
        // The first sheet goes up at its full 2048 rows, so the shorter height is chosen for each
        // sheet and not for the whole atlas.
        EXPECT_EQ(painting.game->sprite_textures[0]->gpuRows(), 2048);
    }
    platform::FileSheetCache cache(file.string(), platform::WorkerPool::Shared());
    cache.Open(kInputs);
    const Start cached(&cache, 800, 480);
    ASSERT_EQ(cache.SheetsTaken(), 2);
    const platform::TextureSource& sheet1 = *cached.game->sprite_textures[1];
    EXPECT_EQ(sheet1.gpuRows(), 1024);
    // The levels the file holds for the whole sheet, cut to a 2048 x 1024 texture: the very
    // levels the box filter makes of its top rows.
    const std::vector<platform::MipLevel> made = platform::MakeMipChain(sheet1.data(), 2048, 1024, nullptr);
    ASSERT_EQ(sheet1.mipChain().size(), made.size());
    for (size_t k = 0; k < made.size(); ++k) {
        const platform::MipLevel& got = sheet1.mipChain()[k];
        ASSERT_EQ(got.width, made[k].width);
        ASSERT_EQ(got.height, made[k].height);
        EXPECT_EQ(std::memcmp(got.data(), made[k].pixels.get(), static_cast<size_t>(got.width) * got.height * 4), 0)
            << "level " << k + 1;
    }
}

TEST(SheetCacheStart, ACacheThatCannotBeWrittenChangesNothingButTheTime) {
    const fs::path dir = FreshDir("unwritable_start");
    std::ofstream(dir / "a file") << "in the way";
    platform::FileSheetCache cache((dir / "a file" / "sheets.bin").string(), platform::WorkerPool::Shared());
    cache.Open(kInputs);
    const Start plain(nullptr, 800, 480), start(&cache, 800, 480);
    // Waiting has to return after a failed write too; Saved() is what tells the two outcomes
    // apart.
    cache.WaitSaved();
    EXPECT_FALSE(cache.Saved());
    ExpectSameAtlas(plain, start, "an unwritable cache");
}

}  // namespace
