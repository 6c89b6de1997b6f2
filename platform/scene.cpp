/*
 * Keeps the display tree linked, works out transforms and bounds through it, and turns images into
 * textured quads. A layer's child list and each child's parent_ change together, so either side
 * can be destroyed first. LocalMatrix is the base of the rest: TransformTo multiplies it up the
 * parents, BoundsIn carries LocalBounds through the result, and a layer's LocalBounds calls
 * BoundsIn on its children, so bounds recurse down the tree and are worked out anew on each call.
 */
#include "platform/scene.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] DisplayObject

DisplayObject::~DisplayObject() { RemoveFromParent(); }

void DisplayObject::RemoveFromParent() {
    if (parent_) parent_->RemoveChild(this);
}

namespace {

// The cosine and sine of the rotations drawn lately, by the rotation's bits. Drawing repeats a
// few angles many times over (the discs along one piece of a body curve share theirs), and a
// kept pair is the very same numbers. A rotation of 0 never comes here, so the empty slots
// (bits 0) never match.
struct RotationMemo {
    static constexpr int kSlots = 512;
    uint32_t bits[kSlots];
    float cs[kSlots], sn[kSlots];
};
thread_local RotationMemo rotations{};

// k / 255 for every byte k, as a tint's channels are read.
const std::array<float, 256>& ByteFractions() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int k = 0; k < 256; ++k) t[k] = static_cast<float>(k) / 255.0f;
        return t;
    }();
    return table;
}

void CosSin(float rotation, double* cs, double* sn) {
    uint32_t bits;
    std::memcpy(&bits, &rotation, sizeof bits);
    // The multiplication spreads the bits, and the top nine of the 32 give a slot from 0 to 511;
    // the shift has to change with kSlots.
    const uint32_t slot = (bits * 2654435761u) >> 23;
    RotationMemo& r = rotations;
    // The whole bit pattern is compared, so two angles sharing a slot only push each other out and
    // cost a recomputation.
    if (r.bits[slot] != bits) {
        r.bits[slot] = bits;
        r.cs[slot] = std::cos(rotation);
        r.sn[slot] = std::sin(rotation);
    }
    *cs = r.cs[slot];
    *sn = r.sn[slot];
}

}  // namespace

Matrix2D DisplayObject::LocalMatrix() const {
    Matrix2D m;
    // More than a shortcut: 0 looked up in the memo would match an empty slot and come back with a
    // cosine of 0. The comparison catches -0 as well.
    if (rotation == 0) {
        m = {scaleX, 0, 0, scaleY, 0, 0};
    } else {
        double cs, sn;
        CosSin(rotation, &cs, &sn);
        m = {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, 0, 0};
    }
    // Chosen so that the pivot lands on (x, y). With scale 2, no rotation, pivot (10, 5) and
    // position (100, 50), tx is 100 - 20 = 80 and ty is 50 - 10 = 40.
    m.tx = x - (m.a * pivotX + m.c * pivotY);
    m.ty = y - (m.b * pivotX + m.d * pivotY);
    return m;
}

static Matrix2D ToTop(const DisplayObject* o) {
    Matrix2D m;
    for (; o; o = o->parent()) m = o->LocalMatrix() * m;
    return m;
}

static bool IsAncestor(const DisplayObject* ancestor, const DisplayObject* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

Matrix2D DisplayObject::TransformTo(const DisplayObject* space) const {
    if (space == this) return {};
    if (space == nullptr) return ToTop(this);
    if (IsAncestor(space, this)) {
        Matrix2D m;
        for (const DisplayObject* o = this; o != space; o = o->parent()) m = o->LocalMatrix() * m;
        return m;
    }
    // Up from this object to the top, then back down into `space`; separate trees are treated as
    // if their tops shared one space.
    return ToTop(space).Inverted() * ToTop(this);
}

Rect DisplayObject::BoundsIn(const DisplayObject* space) const {
    const Rect local = LocalBounds();
    const Matrix2D m = TransformTo(space);
    // Rotation can make any corner the outermost. The result encloses the turned box: a 10 x 10
    // square turned by 45 degrees measures about 14.1 each way.
    const Point p[4] = {m.Apply(local.left(), local.top()), m.Apply(local.right(), local.top()),
                        m.Apply(local.left(), local.bottom()), m.Apply(local.right(), local.bottom())};
    double l = p[0].x, r = p[0].x, t = p[0].y, b = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        r = std::max(r, q.x);
        t = std::min(t, q.y);
        b = std::max(b, q.y);
    }
    return {l, t, r - l, b - t};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Layer

Layer::~Layer() {
    // Children are let go, not deleted. Without this, a child outliving the layer would call
    // RemoveChild on a destroyed parent.
    for (DisplayObject* c : children_) c->parent_ = nullptr;
}

void Layer::AddChild(DisplayObject* child) { AddChildAt(child, children_.size()); }

void Layer::AddChildAt(DisplayObject* child, size_t index) {
    assert(child && child != this && "a layer cannot hold itself");
    // `index` counts in the list without the child: in A, B, C, moving A to 2 gives B, C, A.
    // AddChild on a child already here passes the old size, one too many, which is clamped to the
    // end.
    if (child->parent_ == this) {
        RemoveChild(child);
        index = std::min(index, children_.size());
    } else if (child->parent_) {
        child->parent_->RemoveChild(child);
    }
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = this;
}

void Layer::RemoveChild(DisplayObject* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
}

void Layer::RemoveChildren() {
    for (DisplayObject* c : children_) c->parent_ = nullptr;
    children_.clear();
}

bool Layer::Contains(const DisplayObject* child) const {
    return std::find(children_.begin(), children_.end(), child) != children_.end();
}

Rect Layer::LocalBounds() const {
    // The first child sets the box; starting from zeros would pull the origin into it.
    bool any = false;
    double l = 0, t = 0, r = 0, b = 0;
    for (const DisplayObject* c : children_) {
        const Rect cb = c->BoundsIn(this);
        if (!any) {
            l = cb.left(), t = cb.top(), r = cb.right(), b = cb.bottom();
            any = true;
        } else {
            l = std::min(l, cb.left());
            t = std::min(t, cb.top());
            r = std::max(r, cb.right());
            b = std::max(b, cb.bottom());
        }
    }
    return any ? Rect{l, t, r - l, b - t} : Rect{};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Quads

void MakeQuad(const Image& image, const Matrix2D& m, float alpha, Quad* q) {
    // The corners are (0, 0), (w, 0), (0, h) and (w, h) in the image: the products with a zero
    // coordinate add nothing and are left out.
    const Texture& t = image.texture;
    const double w = t.width, h = t.height;
    const double aw = m.a * w, bw = m.b * w, ch = m.c * h, dh = m.d * h;
    q->x[0] = static_cast<float>(m.tx);
    q->x[1] = static_cast<float>(aw + m.tx);
    q->x[2] = static_cast<float>(ch + m.tx);
    q->x[3] = static_cast<float>(aw + ch + m.tx);
    q->y[0] = static_cast<float>(m.ty);
    q->y[1] = static_cast<float>(bw + m.ty);
    q->y[2] = static_cast<float>(dh + m.ty);
    q->y[3] = static_cast<float>(bw + dh + m.ty);
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Without a source of real size the texture coordinates stay 0, and nothing is divided by
    // zero.
    if (t.source && t.source->width() > 0 && t.source->height() > 0) {
        // The four divisions at once.
        using Floats = float __attribute__((vector_size(16)));
        const float sw = static_cast<float>(t.source->width()), sh = static_cast<float>(t.source->height());
        const Floats uv = Floats{t.x, t.y, t.x + t.width, t.y + t.height} / Floats{sw, sh, sw, sh};
        u0 = uv[0], v0 = uv[1], u1 = uv[2], v1 = uv[3];
    }
    q->u[0] = u0, q->u[1] = u1, q->u[2] = u0, q->u[3] = u1;
    q->v[0] = v0, q->v[1] = v0, q->v[2] = v1, q->v[3] = v1;
    const uint32_t c = image.color;
    // Tint 0xFF8000 at alpha 0.5 gives r = 0.5, g = 128 / 255 * 0.5, about 0.25, and b = 0.
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    const float* unit = ByteFractions().data();
    q->r = unit[(c >> 16) & 0xFF] * a;
    q->g = unit[(c >> 8) & 0xFF] * a;
    q->b = unit[c & 0xFF] * a;
    q->a = image.blendMode == BlendMode::Add ? 0.0f : a;
    q->source = t.source;
}

void QuadBatch::AddImage(const Image& image) { AddImage(image, 1.0f); }

// The image's own transform and alpha are baked in here; the batch's are applied when it is drawn.
// `visible` is not looked at, so a hidden image is added too.
[[gnu::flatten]] void QuadBatch::AddImage(const Image& image, float alpha_factor) {
    // Built aside and copied in: a quad made in place would first be cleared for nothing.
    Quad q;
    MakeQuad(image, image.LocalMatrix(), image.alpha * alpha_factor, &q);
    quads_.push_back(q);
}

Rect QuadBatch::LocalBounds() const {
    if (quads_.empty()) return {};
    // Starts from the largest float and its negative, so that the first corner replaces them.
    float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
    for (const Quad& q : quads_) {
        for (int i = 0; i < 4; ++i) {
            l = std::min(l, q.x[i]);
            r = std::max(r, q.x[i]);
            t = std::min(t, q.y[i]);
            b = std::max(b, q.y[i]);
        }
    }
    return {l, t, r - l, b - t};
}

}  // namespace platform
