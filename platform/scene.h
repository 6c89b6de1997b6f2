// The display tree the GPU renderer draws: layers, images and quad batches. Plain data with no
// GL in it, so tests can read what a frame would draw.
//
// Transform of an object in its parent: translate(x, y) * rotate(rotation) * scale(scaleX,
// scaleY) * translate(-pivotX, -pivotY). Alpha multiplies down the tree. Objects do not own
// each other: a layer holds pointers to children owned by whoever created them; destroying an
// object detaches it from its parent and its children from it.
//
// Blending: textures are premultiplied. Every quad carries a premultiplied colour; an additive
// quad carries alpha 0, so one blend function (ONE, ONE_MINUS_SRC_ALPHA) draws both kinds and a
// batch that mixes them still costs one draw call per texture sheet.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/texture.h"

namespace platform {

class Layer;

enum class BlendMode : uint8_t { Normal, Add };

class DisplayObject {
public:
    enum class Kind : uint8_t { Layer, Image, QuadBatch };

    explicit DisplayObject(Kind kind) : kind_(kind) {}
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;
    virtual ~DisplayObject();

    Kind kind() const { return kind_; }
    Layer* parent() const { return parent_; }
    void RemoveFromParent();

    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;  // radians, clockwise on screen (y points down)
    float pivotX = 0, pivotY = 0;
    float alpha = 1;
    bool visible = true;

    void SetScale(float s) { scaleX = scaleY = s; }
    Matrix2D LocalMatrix() const;
    // Transform from this object's space into `space` (an ancestor, or nullptr for the space above
    // the root). Works for any common ancestor too: `space` need not be an ancestor.
    Matrix2D TransformTo(const DisplayObject* space) const;
    // Bounds of the content in its own coordinates (before the local matrix).
    virtual Rect LocalBounds() const = 0;
    // Bounds in `space` (see TransformTo). Invisible children count: hiding does not move bounds.
    Rect BoundsIn(const DisplayObject* space) const;

private:
    friend class Layer;
    Kind kind_;
    Layer* parent_ = nullptr;
};

class Layer : public DisplayObject {
public:
    Layer() : DisplayObject(Kind::Layer) {}
    ~Layer() override;

    void AddChild(DisplayObject* child);  // moves it from any previous parent; appended on top
    void AddChildAt(DisplayObject* child, size_t index);
    void RemoveChild(DisplayObject* child);
    void RemoveChildren();
    size_t numChildren() const { return children_.size(); }
    void ReserveChildren(size_t n) { children_.reserve(n); }  // adding up to n allocates nothing
    DisplayObject* ChildAt(size_t i) const { return children_[i]; }
    const std::vector<DisplayObject*>& children() const { return children_; }
    bool Contains(const DisplayObject* child) const;

    // Hint that the contents rarely change and may be drawn from a cache; the result must look
    // the same either way.
    bool flatten = false;

    Rect LocalBounds() const override;

private:
    std::vector<DisplayObject*> children_;
};

class Image : public DisplayObject {
public:
    Image() : DisplayObject(Kind::Image) {}
    explicit Image(const Texture& t) : DisplayObject(Kind::Image), texture(t) {}

    Texture texture;
    uint32_t color = 0xFFFFFF;  // tint: multiplies the texture's colour
    BlendMode blendMode = BlendMode::Normal;

    // Size in the parent's units (ignores rotation), as layout code wants it.
    float width() const { return texture.width * scaleX; }
    float height() const { return texture.height * scaleY; }
    void SetWidth(float w) { scaleX = texture.width > 0 ? w / texture.width : 0; }
    void SetHeight(float h) { scaleY = texture.height > 0 ? h / texture.height : 0; }
    void AlignPivotCentre() {
        pivotX = texture.width / 2;
        pivotY = texture.height / 2;
    }

    Rect LocalBounds() const override { return {0, 0, texture.width, texture.height}; }
};

// One textured quad, already in the owning batch's coordinates. Corner order: top-left,
// top-right, bottom-left, bottom-right of the texture region.
struct Quad {
    float x[4];
    float y[4];
    float u[4];
    float v[4];
    float r, g, b, a;  // premultiplied; a = 0 for additive quads
    const TextureSource* source;
};

class QuadBatch : public DisplayObject {
public:
    QuadBatch() : DisplayObject(Kind::QuadBatch) {}

    // Appends a copy of the image's current look: its transform (as if it were a child of this
    // batch), texture region, tint, alpha and blending. The image itself is left untouched and
    // may be moved and appended again.
    void AddImage(const Image& image);
    void AddImage(const Image& image, float alpha_factor);
    // Empties the batch; its storage is kept so refilling it allocates nothing.
    void Reset() { quads_.clear(); }
    // Room for n quads, so filling up to n allocates nothing.
    void Reserve(size_t n) { quads_.reserve(n); }
    size_t capacity() const { return quads_.capacity(); }
    size_t numQuads() const { return quads_.size(); }
    const std::vector<Quad>& quads() const { return quads_; }

    Rect LocalBounds() const override;

private:
    std::vector<Quad> quads_;
};

// Builds the quad of an image under `m` (image space -> target space) with the given alpha.
void MakeQuad(const Image& image, const Matrix2D& m, float alpha, Quad* out);

}  // namespace platform
