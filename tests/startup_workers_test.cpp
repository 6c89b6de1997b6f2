// Start-up on the workers: the pool, its batches and its idle wait, art loaded ahead and from several threads,
// and the atlas painted on the workers coming out byte for byte as painted in order on one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/mip_chain.h"
#include "platform/svg.h"
#include "platform/test_platform.h"
#include "platform/workers.h"

namespace {

namespace fs = std::filesystem;

// --- the pool ----------------------------------------------------------------------------------

TEST(Workers, EveryJobRunsOnAWorkerBeforeWaitReturns) {
    // Results are read only after Wait, so the jobs may capture these locals by reference. Jobs on
    // different workers touch both at once, hence the atomics.
    platform::WorkerPool pool(3);
    EXPECT_EQ(pool.size(), 3);
    std::atomic<int> ran{0};
    std::atomic<bool> on_caller{false};
    const auto caller = std::this_thread::get_id();
    platform::JobBatch batch(&pool);
    for (int i = 0; i < 200; ++i)
        batch.Add([&] {
            // The flag is only recorded here and checked on the test's own thread after the wait.
            // One job out of the 200 running on the calling thread is enough to set it.
            if (std::this_thread::get_id() == caller) on_caller = true;
            ++ran;
        });
    batch.Wait();
    EXPECT_EQ(ran, 200);
    EXPECT_FALSE(on_caller);
    batch.Add([&] { ++ran; });  // a batch takes more jobs after a wait
    batch.Wait();
    EXPECT_EQ(ran, 201);
}

TEST(Workers, WaitReportsTheFailureOfTheJobAddedFirstWhicheverFinishesFirst) {
    // The job that spins on release occupies a worker until the third job runs, so this test needs
    // at least two threads. With one, the spinning job would never end and Wait would hang.
    platform::WorkerPool pool(4);
    platform::JobBatch batch(&pool);
    std::atomic<bool> release{false};
    batch.Add([] {});
    batch.Add([&] {
        while (!release) std::this_thread::yield();  // fails last
        throw std::runtime_error("second");
    });
    batch.Add([&] {
        // Opening the gate as the last step before the throw keeps the second job from failing
        // until this one is about to. Reporting by time of failure would then tend to give
        // "third", while reporting by order of adding gives "second".
        release = true;
        throw std::runtime_error("third");
    });
    try {
        batch.Wait();
        ADD_FAILURE() << "Wait must rethrow";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "second");
    }
    EXPECT_NO_THROW(batch.Wait()) << "a failure is reported once";
}

TEST(Workers, ABatchWithoutThreadsRunsEachJobInsideAdd) {
    platform::InlineWorkers inline_workers;
    // A null pointer and a pool that runs jobs inline must behave alike, so the same checks run
    // for both.
    for (platform::Workers* workers : {static_cast<platform::Workers*>(nullptr),
                                       static_cast<platform::Workers*>(&inline_workers)}) {
        SCOPED_TRACE(workers ? "inline workers" : "no workers");
        platform::JobBatch batch(workers);
        EXPECT_TRUE(batch.inline_jobs());
        std::string order;
        batch.Add([&] { order += "a"; });
        EXPECT_EQ(order, "a");
        // Asking to go first changes nothing here: "a" has already run inside its own Add, so the
        // order stays "ab".
        batch.Add([&] { order += "b"; }, /*first=*/true);
        EXPECT_EQ(order, "ab");
        // With no thread in between, the exception leaves through Add itself. The batch keeps no
        // failure, which is why the Wait below must not throw it again.
        EXPECT_THROW(batch.Add([] { throw std::runtime_error("now"); }), std::runtime_error);
        EXPECT_NO_THROW(batch.Wait());
    }
}

TEST(Workers, ABatchLeftUnwaitedStillFinishesItsJobsBeforeItGoes) {
    platform::WorkerPool pool(2);
    std::atomic<int> ran{0};
    {
        // The inner scope ends without a Wait, so the batch's destructor has to do the waiting.
        // The jobs write to ran, which is declared outside and outlives them.
        platform::JobBatch batch(&pool);
        for (int i = 0; i < 20; ++i)
            batch.Add([&] {
                // Twenty jobs of at least 1 ms on two workers need about 10 ms, so work is
                // normally still queued when the scope ends.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++ran;
            });
        // Nobody is left to receive this failure. It must not escape from the destructor, as that
        // would terminate the program.
        batch.Add([] { throw std::runtime_error("dropped"); });
    }
    EXPECT_EQ(ran, 20);
}

// WaitIdle waits for the jobs running as well as those waiting, for the jobs they post, and for
// what a job holds to be let go (here a shared pointer, given back slowly).
TEST(Workers, WaitIdleReturnsOnceEveryJobAndWhatItHeldAreDone) {
    platform::WorkerPool pool(6);  // room for the posted jobs while the first ones let go
    pool.WaitIdle();  // nothing to wait for
    // The destructor body runs before the member p is released, so the count on held stays raised
    // for 20 ms after the last owner lets go. A WaitIdle that returned as soon as the job's
    // function ended would still see a use count above 1. The null check skips the delay for an
    // empty holder.
    struct SlowHold {
        std::shared_ptr<int> p;
        ~SlowHold() {
            if (p) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    const auto held = std::make_shared<int>(0);
    std::atomic<int> started{0}, ran{0};
    for (int i = 0; i < 3; ++i) {
        // The job and the loop share one holder. The loop's share goes at the end of each turn,
        // which normally leaves the job's own copy as the last, so the slow release happens on the
        // worker.
        auto hold = std::make_shared<SlowHold>();
        hold->p = held;
        pool.Post([&pool, &started, &ran, hold] {
            ++started;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Posted from inside a running job, this work may not exist yet when WaitIdle begins.
            // An idle check that looked only at the jobs known at that moment would return too
            // early.
            pool.Post([&ran] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++ran;
            });
            ++ran;
        });
    }
    while (started < 3) std::this_thread::yield();  // all three running, none waiting
    pool.WaitIdle();
    // Three first jobs and the one each of them posts make 6.
    EXPECT_EQ(ran, 6);
    EXPECT_EQ(held.use_count(), 1) << "a finished job still held what it took";
}

TEST(Workers, AMipChainMadeInBandsIsTheChainMadeLevelByLevel) {
    platform::WorkerPool pool(4);
    // The sizes cover an odd height, a wide strip and a single column. The strip reaches 32 x 1
    // after six halvings and then shrinks in width only. The column runs 1000, 500, 250, 125, 62
    // and so on down to 1, with its width held at 1.
    for (const auto& [w, h] : {std::pair{300, 517}, std::pair{2048, 64}, std::pair{1, 1000}}) {
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        uint32_t x = 12345;
        // Unsigned arithmetic wraps modulo 2^32, so each run gets the same noisy pixels.
        // Neighbours differ strongly, so a row taken from the wrong place at a band border would
        // show.
        for (auto& p : px) x = x * 1664525u + 1013904223u, p = x;
        // The chain leaves out the full-size picture: chain[0] is already the halved level, 150 x
        // 258 for the first size.
        const std::vector<platform::MipLevel> chain = platform::MakeMipChain(px.data(), w, h, &pool);
        std::vector<uint32_t> prev = px, next;
        int pw = w, ph = h;
        size_t level = 0;
        while (pw > 1 || ph > 1) {
            // Halving rounds down, and the lower bound of 1 keeps a side that is already 1 from
            // becoming 0 while the other still shrinks.
            const int nw = std::max(1, pw / 2), nh = std::max(1, ph / 2);
            next.assign(static_cast<size_t>(nw) * nh, 0);
            platform::DownsampleRgba(prev.data(), pw, ph, next.data(), nw, nh);
            ASSERT_LT(level, chain.size());
            ASSERT_EQ(chain[level].width, nw);
            ASSERT_EQ(chain[level].height, nh);
            EXPECT_EQ(std::memcmp(chain[level].pixels.get(), next.data(), next.size() * 4), 0)
                << w << "x" << h << " level " << level + 1;
            // The level just made becomes the source of the next one. The old source buffer is
            // reused, and assign resizes and clears it.
            prev.swap(next);
            pw = nw, ph = nh, ++level;
        }
        EXPECT_EQ(chain.size(), level) << "down to 1 x 1";
    }
}

// --- art loaded ahead --------------------------------------------------------------------------

class ArtDir : public ::testing::Test {
protected:
    ArtDir() {
        // The process id and the test name keep test processes running at the same time out of
        // each other's directories.
        dir = fs::temp_directory_path() / ("noodle-art-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Each box gets its own width, 10 + i, so a test can tell from the bounds which file it
        // was given.
        for (int i = 0; i < 24; ++i)
            Write("Box" + std::to_string(i), "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                                                 std::to_string(10 + i) + " 8\"><rect width=\"5\" height=\"5\"/></svg>");
    }
    ~ArtDir() override {
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a library can read it.
        std::ofstream(dir / (name + ".svg"), std::ios::binary) << text;
    }
    fs::path dir;
};

TEST_F(ArtDir, ArtLoadedAheadIsTheSameAssetGetReturnsFromAnyThread) {
    platform::WorkerPool pool(4);
    platform::AssetLibrary library(dir.string());
    library.Prefetch(pool);
    // Each job fills only its own set, so no lock is needed. The sets hold addresses: a file
    // loaded twice would show up as a different pointer.
    std::set<const platform::SvgAsset*> seen[4];
    {
        platform::JobBatch batch(&pool);
        for (int t = 0; t < 4; ++t)
            batch.Add([&, t] {
                for (int i = 0; i < 24; ++i) seen[t].insert(&library.Get("Box" + std::to_string(i)));
            });
        batch.Wait();
    }
    for (int t = 1; t < 4; ++t) EXPECT_EQ(seen[t], seen[0]) << "each file is loaded once";
    EXPECT_EQ(seen[0].size(), 24u);
    // Box7 was written with a view box 10 + 7 = 17 wide.
    EXPECT_EQ(library.Get("Box7").bounds().width, 17);
}

TEST_F(ArtDir, APictureMadeAheadIsHandedOverOnlyForItsOwnPlacement) {
    Write("Disc", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-2 -2 20 12\"><ellipse cx=\"7\" cy=\"3\" "
                  "rx=\"8.3\" ry=\"4.1\" fill=\"#3080ff\" fill-opacity=\"0.7\"/></svg>");
    const auto place = [](const platform::Rect& b) -> std::optional<platform::ArtPlacement> {
        // The translation brings the corner of the art's bounds to (1, 1.5). For Disc, whose view
        // box starts at (-2, -2), that is a shift by (3, 3.5).
        return platform::ArtPlacement{30, 20, platform::Matrix2D::Translation(1 - b.x, 1.5 - b.y)};
    };
    platform::WorkerPool pool(2);
    platform::AssetLibrary library(dir.string());
    library.Prefetch(pool, {{"Disc", place}, {"Box1", [](const platform::Rect&) { return std::nullopt; }}});
    const platform::SvgAsset& art = library.Get("Disc");
    // The reference picture is drawn directly on this thread, without going through the library's
    // pictures.
    const auto fresh = [&](const platform::ArtPlacement& at) {
        platform::Bitmap bm(at.width, at.height);
        bm.DrawSvg(art, at.matrix, true);
        return bm;
    };
    const auto same = [](const platform::Bitmap& a, const platform::Bitmap& b) {
        // The sizes are compared first, as the row comparison below takes its height and row
        // length from a alone.
        if (a.width() != b.width() || a.height() != b.height()) return false;
        for (int y = 0; y < a.height(); ++y)
            if (std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.width()) * 4) != 0) return false;
        return true;
    };
    const platform::ArtPlacement at = *place(art.bounds());
    const auto ahead = library.TakePicture("Disc", at);
    EXPECT_TRUE(same(*ahead, fresh(at)));
    // Two blank bitmaps would also compare equal, so the visible pixels are counted. The ellipse
    // covers about pi * 8.3 * 4.1 = 107 pixels, and partly covered edge pixels count too.
    long inked = 0;
    for (int y = 0; y < ahead->height(); ++y)
        for (int x = 0; x < ahead->width(); ++x) inked += ahead->GetPixel32(x, y) >> 24 != 0;
    EXPECT_GT(inked, 100);
    EXPECT_TRUE(same(*library.TakePicture("Disc", at), fresh(at))) << "taken twice: drawn again";
    // Both the size and the matrix differ from the placement made ahead, so handing over that
    // picture would fail the comparison.
    const platform::ArtPlacement other{24, 16, platform::Matrix2D::Translation(3, 2)};
    EXPECT_TRUE(same(*library.TakePicture("Disc", other), fresh(other)));
    EXPECT_EQ(library.TakePicture("Box1", at)->width(), 30) << "none made ahead: drawn now";
}

TEST_F(ArtDir, PicturesNobodyTookAreDroppedAndNoneIsMadeAfterwards) {
    const auto place = [](const platform::Rect&) -> std::optional<platform::ArtPlacement> {
        return platform::ArtPlacement{12, 12, platform::Matrix2D{}};
    };
    platform::WorkerPool pool(2);
    platform::AssetLibrary library(dir.string());
    library.Prefetch(pool, {{"Box2", place}});
    library.DropPictures();
    // Asking again for the same picture after the drop must not get in the way of taking it below.
    library.Prefetch(pool, {{"Box2", place}});
    const auto drawn = library.TakePicture("Box2", {12, 12, platform::Matrix2D{}});
    ASSERT_TRUE(drawn);
    // The box's rect spans 0 to 5 both ways and the matrix is the identity, so (2, 2) lies inside
    // it. SVG fills with opaque black when no fill is given.
    EXPECT_EQ(drawn->GetPixel32(2, 2), 0xFF000000u) << "drawn now, the same picture";
}

TEST_F(ArtDir, ABrokenFileLoadedAheadIsReportedWhenAskedForAndStopsNothingElse) {
    // The text breaks off inside a tag, so it cannot be parsed.
    Write("Broken", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=");
    platform::WorkerPool pool(2);
    platform::AssetLibrary library(dir.string());
    library.Prefetch(pool);
    EXPECT_EQ(library.Get("Box3").bounds().width, 13);
    // The second attempt checks that the failure is reported each time the file is asked for, not
    // just the first time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            library.Get("Broken");
            ADD_FAILURE() << "a malformed file must stop the one who asks for it";
        } catch (const platform::FatalError& e) {
            EXPECT_NE(std::string(e.what()).find((dir / "Broken.svg").string()), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(library.Get("Missing"), platform::FatalError);
}

// --- the atlas, painted both ways --------------------------------------------------------------

// The texture steps of the start-up on a controller whose scene build is held back, painting on
// the workers or in order on this thread.
struct Atlas {
    // `ahead`: the art pictures are made first, as the host makes them while the window opens.
    explicit Atlas(bool inline_pictures, bool ahead = false) {
        // Set before any other step uses the workers, so that no picture of the serial atlas is
        // painted on a thread.
        tp.workers.inline_jobs = inline_pictures;
        if (ahead) {
            tp.assets.Prefetch(tp.workers, MyBussPutta::PicturesAhead());
            // Each asset is fetched before the controller is made, so the art is loaded by the
            // time painting starts.
            for (const platform::PictureAhead& p : MyBussPutta::PicturesAhead()) tp.assets.Get(p.asset);
        }
        entry = std::make_unique<Buss>(tp.platform());
        tp.stage.enterFrame.Emit();  // the entry's first frame makes the controller
        // Cleared after the first frame, so that handlers added by then are removed and the scene
        // build does not follow.
        tp.renderer.rootCreated.Clear();
        game = entry->MainBuss;
        // Both atlases run the same steps in the same order, which is what lets their records be
        // compared index by index. BitmapsCreated comes last because it closes the build and
        // reports any picture that failed.
        game->AvaliableBitmap(0);
        game->FindBitmaps();
        game->DrawTextures();
        game->DrawFoodTextures();
        game->DrawGlyphs();
        game->BitmapsCreated();
    }
    ~Atlas() { entry.reset(); }
    // Declared before entry, so the platform outlives what was built on it. The game pointer does
    // not own the controller.
    platform::TestPlatform tp{1280, 720};
    std::unique_ptr<Buss> entry;
    MyBussPutta* game = nullptr;
};

void ExpectSameSheets(const Atlas& serial, const Atlas& parallel);

TEST(StartupPictures, SheetsPaintedOnTheWorkersAreByteForByteThoseOfAnOrderedPainting) {
    const Atlas serial(true), parallel(false);
    ExpectSameSheets(serial, parallel);
}

TEST(StartupPictures, ArtMadeAheadGivesTheSameSheets) {
    const Atlas serial(true), ahead(false, true);
    ExpectSameSheets(serial, ahead);
}

// The ASSERT macros return from the function they stand in, so this must return void. A fatal
// failure ends this comparison only.
void ExpectSameSheets(const Atlas& serial, const Atlas& parallel) {
    ASSERT_EQ(serial.game->textures.size(), parallel.game->textures.size());
    for (size_t i = 0; i < serial.game->textures.size(); ++i) {
        const TextureRecord& a = *serial.game->textures[i];
        const TextureRecord& b = *parallel.game->textures[i];
        ASSERT_EQ(a.name, b.name) << "registration order, record " << i;
        EXPECT_EQ(a.sheet, b.sheet) << a.name;
        EXPECT_TRUE(a.r.x == b.r.x && a.r.y == b.r.y && a.r.width == b.r.width && a.r.height == b.r.height)
            << a.name;
    }
    ASSERT_EQ(serial.game->texture_sheets.size(), 2u);
    ASSERT_EQ(parallel.game->texture_sheets.size(), 2u);
    for (size_t s = 0; s < 2; ++s) {
        const platform::Bitmap& a = *serial.game->texture_sheets[s];
        const platform::Bitmap& b = *parallel.game->texture_sheets[s];
        long differing_rows = 0, painted = 0;
        for (int y = 0; y < a.height(); ++y) {
            // Rows are counted rather than asserted one by one, so a mismatch gives one message
            // per sheet with its extent.
            differing_rows += std::memcmp(a.Row(y), b.Row(y), static_cast<size_t>(a.width()) * 4) != 0;
            // Every seventh column is enough to rule out two equally empty sheets. A row of 2048
            // pixels gives 293 samples.
            for (int x = 0; x < a.width(); x += 7) painted += a.Row(y)[x] != 0;
        }
        EXPECT_EQ(differing_rows, 0) << "sheet " << s;
        EXPECT_GT(painted, 10000) << "sheet " << s << " holds pictures";
        const platform::TextureSource& ta = *serial.game->sprite_textures[s];
        const platform::TextureSource& tb = *parallel.game->sprite_textures[s];
        // The pixels must still be held on the CPU side before data() is read below.
        ASSERT_TRUE(ta.hasPixels() && tb.hasPixels());
        EXPECT_EQ(std::memcmp(ta.data(), tb.data(), 2048u * 2048u * 4), 0) << "what the GPU gets of sheet " << s;
        // Ties the upload buffer to the bitmap: without it the two buffers could agree with each
        // other and still not come from the sheet.
        EXPECT_EQ(ta.data()[0], a.Row(0)[0]);
    }
}

TEST(StartupPictures, APictureThatFailsOnAWorkerStopsStartUpAtTheBuild) {
    platform::TestPlatform tp;
    MyBussPutta game{tp.platform(), tp.stage, nullptr, false, false, false, true};
    game.AvaliableBitmap(0);
    game.FindBitmaps();
    TextureRecord* fine = game.LoadBitmaps(std::make_unique<platform::Bitmap>(8, 8));
    // The raw pointer is read again after the build has failed, so it relies on the record keeping
    // its bitmap through the exception.
    platform::Bitmap* painted = fine->bm.get();
    game.DrawPicture([painted] { painted->FillRect(painted->rect(), 0xFF00FF00u); });
    // The exception is thrown inside the job and must come out of BitmapsCreated with its type and
    // text intact.
    game.DrawPicture([] { throw platform::FatalError("cannot render art asset broken.svg"); });
    try {
        game.BitmapsCreated();
        ADD_FAILURE() << "the build must stop";
    } catch (const platform::FatalError& e) {
        EXPECT_STREQ(e.what(), "cannot render art asset broken.svg");
    }
    EXPECT_EQ(painted->GetPixel32(3, 3), 0xFF00FF00u) << "the other pictures were still painted";
    EXPECT_FALSE(game.picture_jobs) << "the build is closed";

    // Outside a build a picture is painted at once.
    platform::Bitmap now(4, 4);
    // The pixel is read straight after this call with no wait, so the painting must be finished
    // when DrawPicture returns.
    game.DrawPicture([&now] { now.FillRect(now.rect(), 0xFFFF0000u); });
    EXPECT_EQ(now.GetPixel32(0, 0), 0xFFFF0000u);
}

}  // namespace
