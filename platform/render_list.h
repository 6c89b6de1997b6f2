// Flattens a display tree into quads in target space, grouped into draw calls: consecutive quads
// of the same texture source form one call. The GL renderer uploads the result; tests read it to
// see what a frame would draw.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene.h"

namespace platform {

struct DrawCall {
    const TextureSource* source = nullptr;
    uint32_t first = 0;  // index into quads()
    uint32_t count = 0;
};

class RenderList {
public:
    // Clears the list and walks `root` (drawn under `base`, e.g. design units -> pixels).
    // Quads lying wholly outside `clip` (target space) are dropped when clip is not empty.
    void Build(const DisplayObject& root, const Matrix2D& base, const Rect& clip = {});
    // Appends another tree after what is already there (the overlay above the scene).
    void Append(const DisplayObject& root, const Matrix2D& base, const Rect& clip = {});
    void Clear();

    static constexpr size_t kQuadRoom = 2048;  // quads a list has room for from its first build
    const std::vector<Quad>& quads() const { return quads_; }
    const std::vector<DrawCall>& calls() const { return calls_; }

private:
    void Visit(const DisplayObject& o, const Matrix2D& m, float alpha);
    void Push(const Quad& q);
    bool Drawn(const Quad& q) const;  // has a texture and a colour, and lies in the clip
    void Counted(const Quad& q);      // the last quad of the list, into its draw call
    bool Culled(const Quad& q) const;

    std::vector<Quad> quads_;
    std::vector<DrawCall> calls_;
    Rect clip_;
};

}  // namespace platform
