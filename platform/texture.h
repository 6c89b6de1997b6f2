// Textures: a TextureSource is one GPU texture's pixels (an atlas sheet or a stand-alone picture);
// a Texture is a rectangular region of a source. Both are plain data: the GL renderer uploads a
// source when it first draws it, again when its version changes, and again after a lost context,
// which is why a source keeps its pixels for the life of the process.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Bitmap;

class TextureSource {
public:
    // Takes the pixels of a bitmap (premultiplied) once; the bitmap may then be released.
    TextureSource(const Bitmap& bitmap, bool mipmaps);
    TextureSource(int width, int height, std::vector<uint32_t> rgba, bool mipmaps);

    int width() const { return width_; }
    int height() const { return height_; }
    bool mipmaps() const { return mipmaps_; }
    int id() const { return id_; }
    // Bumped by Update(); the renderer re-uploads a source whose version it has not seen.
    uint32_t version() const { return version_; }
    // Premultiplied RGBA8, row-major, top row first (bytes R, G, B, A in memory).
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    // Replaces the pixels (same or new size); used by overlay items that redraw themselves.
    void Update(const Bitmap& bitmap);

private:
    int id_;
    int width_ = 0;
    int height_ = 0;
    bool mipmaps_ = false;
    uint32_t version_ = 1;
    std::vector<uint32_t> pixels_;
};

// A region of a source in source pixels.
struct Texture {
    const TextureSource* source = nullptr;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool valid() const { return source != nullptr; }
};

}  // namespace platform
