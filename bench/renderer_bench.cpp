// Uploading a 2048 x 2048 atlas sheet with its mip chain: made by the driver (glGenerateMipmap)
// or by the renderer's box filter on the CPU. The renderer uses the faster one by default.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/mip_chain.h"
#include "platform/sdl_app.h"

namespace {

std::unique_ptr<platform::TextureSource> Sheet(uint32_t seed) {
    std::vector<uint32_t> px(2048u * 2048u);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& p : px) {  // noise with full alpha: no filter can take a shortcut
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        p = x | 0xFF000000u;
    }
    return std::make_unique<platform::TextureSource>(2048, 2048, std::move(px), true);
}

// Draws one quad of the sheet, shrunk so the small mip levels are sampled, and waits for it.
double DrawSheet(platform::SdlHost& host, const platform::TextureSource& sheet) {
    platform::Layer root;
    platform::Image image(platform::Texture{&sheet, 0, 0, 2048, 2048});
    image.SetScale(0.25f);
    root.AddChild(&image);
    platform::RenderList list, none;
    list.Build(root, platform::Matrix2D{});
    const auto t0 = std::chrono::steady_clock::now();
    host.gl().Draw(list, none, 1280, 720, 1280, 720);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void SheetUpload(benchmark::State& state, platform::MipmapMode mode) {
    platform::Options o;
    o.headless = true;
    o.seed = 1;
    o.online = false;
    platform::SdlHost host(o);  // a fresh GL context: its first mip chain is measured apart
    host.gl().mipmapMode = mode;
    const double first = DrawSheet(host, *Sheet(0));
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto sheet = Sheet(seed++);
        state.ResumeTiming();
        DrawSheet(host, *sheet);
    }
    state.counters["first_sheet_ms"] = first;
}

}  // namespace

static void BM_SheetUpload_GenerateMipmap(benchmark::State& state) {
    SheetUpload(state, platform::MipmapMode::Gpu);
}
static void BM_SheetUpload_CpuBoxFilter(benchmark::State& state) {
    SheetUpload(state, platform::MipmapMode::Cpu);
}
BENCHMARK(BM_SheetUpload_GenerateMipmap)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetUpload_CpuBoxFilter)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

// The CPU filter alone: the whole chain below a 2048 x 2048 sheet, no GL.
static void BM_MipChainFilterOnly(benchmark::State& state) {
    const auto sheet = Sheet(3);
    std::vector<uint32_t> a(1024u * 1024u), b(a.size());
    for (auto _ : state) {
        const uint32_t* prev = sheet->pixels().data();
        std::vector<uint32_t>* out = &a;
        for (int w = 2048; w > 1; w /= 2) {
            platform::DownsampleRgba(prev, w, w, out->data(), w / 2, w / 2);
            prev = out->data();
            out = out == &a ? &b : &a;
        }
        benchmark::DoNotOptimize(prev);
    }
}
BENCHMARK(BM_MipChainFilterOnly)->Unit(benchmark::kMillisecond);
