// Atlas sheets reach the GPU straight from their bitmaps, in Cairo's byte order: drawn, they
// must look exactly like the same picture handed over as R, G, B, A pixels, whether the driver
// takes B, G, R, A uploads or gets a swizzled copy, mipmapped or not. Sheets asked for ahead go
// up one per frame after the frame is shown. The linked shader program is kept between runs.
#include <gtest/gtest.h>

#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/mip_chain.h"
#include "platform/sdl_app.h"
#include "platform/texture.h"
#include "tests/support/headless.h"

namespace {

platform::Options Headless() {
    return test_support::HeadlessOptions(TestTempPath("sheet_upload_store"));
}

std::vector<uint32_t> Frame(platform::SdlHost& host, const platform::TextureSource& source) {
    platform::Layer root;
    platform::Image image(platform::Texture{&source, 0, 0, static_cast<float>(source.width()),
                                            static_cast<float>(source.height())});
    image.SetScale(0.37f);  // small enough to sample the mip levels
    image.rotation = 0.3f;
    image.x = 40;
    image.alpha = 0.9f;
    root.AddChild(&image);
    platform::RenderList list, none;
    list.Build(root, platform::Matrix2D{});
    host.gl().Draw(list, none, 800, 480, 800, 480);
    std::vector<uint32_t> px;
    host.gl().ReadPixels(800, 480, &px);
    return px;
}

TEST(SheetUpload, ABorrowedSheetDrawsAsItsRgbaCopyWithAndWithoutBgraUploads) {
    platform::SdlHost host(Headless());

    // Colours and partial alpha in every channel, so a channel swap cannot hide.
    platform::Bitmap sheet(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            sheet.SetPixel32(x, y, static_cast<uint32_t>(((x + y) & 255) << 24 | (x & 255) << 16 | (y & 255) << 8 |
                                                         ((x * y) & 255)));
    for (bool mipmaps : {true, false}) {
        const platform::TextureSource copied(sheet, mipmaps);
        const auto borrowed = platform::TextureSource::Borrow(sheet, mipmaps);
        ASSERT_EQ(borrowed->order(), platform::PixelOrder::Bgra);
        EXPECT_EQ(borrowed->data(), sheet.Row(0)) << "no copy is made";
        EXPECT_TRUE(borrowed->pixels() == copied.pixels()) << "asked for, its R, G, B, A copy is the same";
        const std::vector<uint32_t> want = Frame(host, copied);
        long lit = 0;
        for (uint32_t p : want) lit += (p & 0xFFFFFF) != 0;
        EXPECT_GT(lit, 10000) << "a black frame proves nothing";
        for (bool made_ahead : {false, true}) {
            if (made_ahead && mipmaps) borrowed->SetMipChain(platform::MakeMipChain(borrowed->data(), 512, 512, nullptr));
            for (bool bgra : {true, false}) {
                host.gl().allowBgra = bgra;
                host.gl().SimulateContextLoss();  // upload again under the new setting
                EXPECT_TRUE(Frame(host, *borrowed) == want)
                    << "mipmaps " << mipmaps << ", BGRA uploads " << bgra << ", chain made ahead " << made_ahead;
            }
        }
        host.gl().allowBgra = true;
    }
}

TEST(SheetUpload, SheetsAskedForAheadGoUpOnePerFrameAfterItIsShown) {
    platform::SdlHost host(Headless());
    platform::Bitmap a(256, 256, true, 0xFF336699u), b(128, 128, true, 0xFF996633u);
    const auto sa = platform::TextureSource::Borrow(a, true), sb = platform::TextureSource::Borrow(b, true);
    host.renderer().Preload(sa.get());
    host.renderer().Preload(sb.get());
    const int before = host.gl().totalTexturesUploaded();
    ASSERT_TRUE(host.RunFrame());
    EXPECT_EQ(host.gl().totalTexturesUploaded(), before + 1) << "one after the first frame";
    ASSERT_TRUE(host.RunFrame());
    EXPECT_EQ(host.gl().totalTexturesUploaded(), before + 2);
    ASSERT_TRUE(host.RunFrame());
    EXPECT_EQ(host.gl().totalTexturesUploaded(), before + 2) << "nothing is uploaded twice";
    EXPECT_FALSE(host.renderer().PreloadPending());

    // Drawn before its turn, a sheet is uploaded by that frame and its preload costs nothing.
    platform::Bitmap c(64, 64, true, 0xFF00FF00u);
    const auto sc = platform::TextureSource::Borrow(c, true);
    host.renderer().Preload(sc.get());
    (void)Frame(host, *sc);
    EXPECT_EQ(host.gl().totalTexturesUploaded(), before + 3);
    ASSERT_TRUE(host.RunFrame());
    EXPECT_EQ(host.gl().totalTexturesUploaded(), before + 3);

    // Forgotten preloads are not touched (their sources may be gone).
    host.renderer().Preload(sc.get());
    host.renderer().ForgetPreloads();
    EXPECT_FALSE(host.renderer().PreloadPending());
}

TEST(ProgramCache, TheLinkedProgramIsKeptAndABrokenFileIsReplaced) {
    platform::SdlHost host(Headless());
    const std::string path = (TestTempPath("program-cache") / "gl-program.bin").string();
    std::filesystem::remove(path);
    platform::GlRenderer& gl = host.gl();
    gl.programCachePath = path;
    platform::Bitmap picture(128, 64, true, 0xC0FF8040u);
    const platform::TextureSource source(picture, false);

    gl.SimulateContextLoss();
    const std::vector<uint32_t> compiled = Frame(host, source);
    ASSERT_TRUE(std::filesystem::exists(path)) << "the program is written after it is linked";
    std::string key;
    std::getline(std::ifstream(path, std::ios::binary), key);
    EXPECT_EQ(key.rfind("noodlemarch program 1|", 0), 0u) << key;

    gl.SimulateContextLoss();
    EXPECT_TRUE(Frame(host, source) == compiled) << "the program loaded from the file draws the same";

    std::ofstream(path, std::ios::binary | std::ios::trunc) << key << "\nnot a program";
    gl.SimulateContextLoss();
    EXPECT_TRUE(Frame(host, source) == compiled) << "a broken file: compiled again";
    std::string again;
    std::getline(std::ifstream(path, std::ios::binary), again);
    EXPECT_EQ(again, key);
    EXPECT_GT(std::filesystem::file_size(path), key.size() + 100) << "and the file holds a program again";
}

// The multisample count the driver took is kept, and asked for first the next time: a count the
// driver accepts but would not be the first choice (none where 4 are offered) shows the file is
// read.
// A file in another form, or found on another GPU, is probed past and written again.
TEST(MultisampleCache, TheAcceptedCountIsAskedForFirstAndAWrongFileIsReplaced) {
    const std::filesystem::path cache = TestTempPath("multisample-cache");
    std::filesystem::remove_all(cache);
    const char* old = std::getenv("XDG_CACHE_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    const std::filesystem::path file = cache / "NoodleMarch" / "multisamples.txt";
    const auto lines = [&] {
        std::ifstream in(file);
        std::vector<std::string> l;
        for (std::string s; std::getline(in, s);) l.push_back(s);
        return l;
    };

    int probed = 0;
    { probed = platform::SdlHost(Headless()).multisamples(); }
    std::vector<std::string> first = lines();
    ASSERT_EQ(first.size(), 3u) << "written after the first start";
    EXPECT_EQ(first[0], "noodlemarch multisamples 1 offscreen");
    EXPECT_EQ(first[1], std::to_string(probed));
    ASSERT_GT(probed, 0) << "the test needs a driver offering multisampling";

    struct Case {
        std::string contents;
        int samples;
        const char* why;
    };
    const std::vector<Case> cases = {
        {first[0] + "\n0\n" + first[2] + "\n", 0, "the kept count is used"},
        {first[0] + "\n0\nanother GPU\n", probed, "a count found on another GPU is not"},
        {first[0] + "\nnone\n" + first[2] + "\n", probed, "nor a broken count"},
        {"noodlemarch multisamples 1 x11\n0\n" + first[2] + "\n", probed, "nor one of another video driver"},
    };
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::trunc) << c.contents;
        { EXPECT_EQ(platform::SdlHost(Headless()).multisamples(), c.samples) << c.why; }
        if (c.samples == probed) {
            EXPECT_EQ(lines(), first) << c.why << ": the file is written again";
        }
    }
    if (old) setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
}

}  // namespace
