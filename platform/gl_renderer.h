// Draws render lists with OpenGL ES 2.0 (GLSL ES 1.00): one dynamic vertex buffer, one static
// index buffer, one shader (texture x premultiplied vertex colour) and one blend function
// (ONE, ONE_MINUS_SRC_ALPHA), which serves normal and additive quads alike because additive quads
// carry alpha 0. One draw call per DrawCall of the list.
//
// Textures are uploaded when a source is first drawn and again when its version changes. Every
// GL object can be dropped (a lost context) and is re-created from the sources on the next draw.
// Needs a current GL ES 2.0 context for every call but the constructor.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render_list.h"

namespace platform {

// What one Draw did, for benchmarks and the debug log.
struct GlFrameStats {
    int quads = 0;
    int drawCalls = 0;
    int texturesUploaded = 0;
    double uploadMs = 0;  // time spent uploading textures (mip chains included)
};

// How mip chains are made: by the driver (glGenerateMipmap) or by a box filter on the CPU, level
// by level. Both give a correct chain; which is faster depends on the driver (on Mesa's software
// rasteriser the CPU chain wins; see bench/renderer_bench.cpp).
enum class MipmapMode : uint8_t { Gpu, Cpu };

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    MipmapMode mipmapMode = MipmapMode::Cpu;
    // Where the linked shader program is kept between runs (GL_OES_get_program_binary): the next
    // start loads it instead of compiling, which on a software rasteriser is a good part of the
    // first frame. Empty: compiled every run. A file that does not fit the driver is replaced.
    std::string programCachePath;
    // Looks up GL extension functions (the window system's, e.g. SDL_GL_GetProcAddress).
    void* (*procAddress)(const char* name) = nullptr;
    // Sources in Cairo's byte order (atlas sheets) upload as they are where the driver takes
    // B, G, R, A pixels; false makes every driver take the swizzled copy (tests).
    bool allowBgra = true;

    // Clears to black and draws `lists` in order, each in target pixels with y down; the target
    // is `width` x `height` units mapped onto the whole `drawable_w` x `drawable_h` framebuffer.
    void Draw(const RenderList* const* lists, int count, int width, int height, int drawable_w, int drawable_h);
    void Draw(const RenderList& a, const RenderList& b, int width, int height, int drawable_w, int drawable_h) {
        const RenderList* lists[] = {&a, &b};
        Draw(lists, 2, width, height, drawable_w, drawable_h);
    }

    // Uploads a source now unless it is on the GPU already (a preload between frames).
    void Preload(const TextureSource& source) {
        EnsureContextObjects();
        TextureFor(source);
    }

    // Deletes every GL object as a lost context would; the next Draw re-creates the shader and
    // buffers and re-uploads each texture from its source. For the debug key and tests.
    void SimulateContextLoss();
    // The context is already gone (its objects with it): forget them without deleting.
    void ForgetContext();

    // The framebuffer's pixels as RGBA8, top row first, alpha forced opaque.
    void ReadPixels(int width, int height, std::vector<uint32_t>* rgba) const;
    // Writes opaque RGBA8 pixels (top row first) as a PNG. False when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgba);

    const GlFrameStats& stats() const { return stats_; }
    int totalTexturesUploaded() const { return total_uploads_; }
    double totalUploadMs() const { return total_upload_ms_; }
    // True when textures of any size may be mipmapped (GL ES 3, or the NPOT extension); without
    // it non-power-of-two pictures are padded to the next power of two.
    bool fullNpot() const { return full_npot_; }

private:
    struct GlTexture {
        unsigned name = 0;
        uint32_t version = 0;
        bool usable = false;  // false when the source could not be uploaded (too large)
        float uScale = 1, vScale = 1;  // the picture's part of a padded texture
    };
    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };

    void EnsureContextObjects();
    bool LoadCachedProgram(const std::string& key);
    void SaveCachedProgram(const std::string& key) const;
    const GlTexture* TextureFor(const TextureSource& source);
    // A source's pixels as they go to the driver.
    struct UploadPixels {
        const uint32_t* data;
        int width, height;
        unsigned format;
    };
    void Upload(const TextureSource& source, GlTexture& t);
    bool Uploadable(const TextureSource& source, GlTexture& t);
    UploadPixels DriverPixels(const TextureSource& source);
    void PadToPowerOfTwo(int w, int h, UploadPixels* p);
    static void SetSampling(bool mipmaps);
    void UploadMipLevels(const TextureSource& source, const UploadPixels& p);
    void UploadLevel(const TextureSource& source, int level, const uint32_t* data, int w, int h, unsigned format);
    void ReleaseScratch();
    void CountUpload(double ms);
    void UploadMipChain(const uint32_t* level0, int w, int h, unsigned format);
    void PointAttributes(size_t first_quad);

    bool ready_ = false;
    unsigned program_ = 0, vbo_ = 0, ibo_ = 0;
    int loc_pos_ = -1, loc_uv_ = -1, loc_col_ = -1, loc_scale_ = -1, loc_tex_ = -1, loc_uv_scale_ = -1;
    size_t vbo_bytes_ = 0;
    int max_texture_size_ = 2048;
    bool full_npot_ = false;
    bool bgra_ = false;  // GL_EXT_texture_format_BGRA8888: Cairo's byte order uploads as it is
    bool described_ = false;  // the driver was named on the log

    std::unordered_map<int, GlTexture> textures_;  // by TextureSource::id()
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> mip_a_, mip_b_;  // scratch levels of the CPU chain
    std::vector<uint32_t> padded_;         // a picture padded to power-of-two size
    std::vector<uint32_t> swizzled_;       // B, G, R, A pixels turned to R, G, B, A for a driver without BGRA

    GlFrameStats stats_;
    int total_uploads_ = 0;
    double total_upload_ms_ = 0;
};

}  // namespace platform
