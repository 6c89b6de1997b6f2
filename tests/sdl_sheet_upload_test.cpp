// Atlas sheets reach the GPU straight from their bitmaps, in Cairo's byte order: drawn, they
// must look exactly like the same picture handed over as R, G, B, A pixels, whether the driver
// takes B, G, R, A uploads or gets a swizzled copy, mipmapped or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/sdl_app.h"
#include "platform/texture.h"

namespace {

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
    platform::Options o;
    o.headless = true;
    o.width = 800;
    o.height = 480;
    o.seed = 1;
    o.online = false;
    o.storeDir = (std::filesystem::path(testing::TempDir()) / "sheet_upload_store").string();
    platform::SdlHost host(o);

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
        const std::vector<uint32_t> want = Frame(host, copied);
        long lit = 0;
        for (uint32_t p : want) lit += (p & 0xFFFFFF) != 0;
        EXPECT_GT(lit, 10000) << "a black frame proves nothing";
        for (bool bgra : {true, false}) {
            host.gl().allowBgra = bgra;
            host.gl().SimulateContextLoss();  // upload again under the new setting
            EXPECT_TRUE(Frame(host, *borrowed) == want) << "mipmaps " << mipmaps << ", BGRA uploads " << bgra;
        }
        host.gl().allowBgra = true;
    }
}

}  // namespace
