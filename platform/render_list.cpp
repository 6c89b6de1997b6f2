#include "platform/render_list.h"

#include <algorithm>

namespace platform {

namespace {

// Two corners' coordinates at a time, widened to doubles.
using Pair = double __attribute__((vector_size(16)));

Pair Low(const float (&v)[4]) { return Pair{v[0], v[1]}; }
Pair High(const float (&v)[4]) { return Pair{v[2], v[3]}; }

void Narrowed(Pair low, Pair high, float (&v)[4]) {
    v[0] = static_cast<float>(low[0]);
    v[1] = static_cast<float>(low[1]);
    v[2] = static_cast<float>(high[0]);
    v[3] = static_cast<float>(high[1]);
}

}  // namespace

void RenderList::Clear() {
    quads_.clear();
    calls_.clear();
}

void RenderList::Build(const DisplayObject& root, const Matrix2D& base, const Rect& clip) {
    Clear();
    // Room for a busy frame from the first one: a list that grew in the frames of a game would
    // allocate in them.
    if (quads_.capacity() < kQuadRoom) quads_.reserve(kQuadRoom);
    Append(root, base, clip);
}

void RenderList::Append(const DisplayObject& root, const Matrix2D& base, const Rect& clip) {
    clip_ = clip;
    Visit(root, base, 1.0f);
}

[[gnu::always_inline]] inline bool RenderList::Culled(const Quad& q) const {
    if (clip_.empty()) return false;
    const float l = std::min({q.x[0], q.x[1], q.x[2], q.x[3]});
    const float r = std::max({q.x[0], q.x[1], q.x[2], q.x[3]});
    const float t = std::min({q.y[0], q.y[1], q.y[2], q.y[3]});
    const float b = std::max({q.y[0], q.y[1], q.y[2], q.y[3]});
    return r < clip_.left() || l > clip_.right() || b < clip_.top() || t > clip_.bottom();
}

[[gnu::always_inline]] inline bool RenderList::Drawn(const Quad& q) const {
    return q.source && !(q.r == 0 && q.g == 0 && q.b == 0 && q.a == 0) && !Culled(q);
}

[[gnu::always_inline]] inline void RenderList::Counted(const Quad& q) {
    const uint32_t index = static_cast<uint32_t>(quads_.size()) - 1;
    if (calls_.empty() || calls_.back().source != q.source) calls_.push_back({q.source, index, 0});
    ++calls_.back().count;
}

void RenderList::Push(const Quad& q) {
    if (!Drawn(q)) return;
    quads_.push_back(q);
    Counted(quads_.back());
}

void RenderList::Visit(const DisplayObject& o, const Matrix2D& parent, float parent_alpha) {
    if (!o.visible || o.alpha <= 0) return;
    // Empty batches are many (a food batch for every cell near the view): they draw nothing and
    // need no transform.
    if (o.kind() == DisplayObject::Kind::QuadBatch && static_cast<const QuadBatch&>(o).numQuads() == 0) return;
    const float alpha = parent_alpha * o.alpha;
    const Matrix2D m = parent * o.LocalMatrix();
    switch (o.kind()) {
        case DisplayObject::Kind::Layer:
            for (const DisplayObject* c : static_cast<const Layer&>(o).children()) Visit(*c, m, alpha);
            break;
        case DisplayObject::Kind::Image: {
            Quad q;
            MakeQuad(static_cast<const Image&>(o), m, alpha, &q);
            Push(q);
            break;
        }
        case DisplayObject::Kind::QuadBatch: {
            // Each quad is copied once, into the list, and taken back out if it draws nothing. A
            // batch that is only moved and scaled (the game's camera) drops the zero products.
            const bool straight = m.b == 0 && m.c == 0;
            for (const Quad& src : static_cast<const QuadBatch&>(o).quads()) {
                Quad& q = quads_.emplace_back(src);
                if (straight) {
                    Narrowed(Low(src.x) * m.a + m.tx, High(src.x) * m.a + m.tx, q.x);
                    Narrowed(Low(src.y) * m.d + m.ty, High(src.y) * m.d + m.ty, q.y);
                } else {
                    for (int i = 0; i < 4; ++i) {
                        q.x[i] = static_cast<float>(m.a * src.x[i] + m.c * src.y[i] + m.tx);
                        q.y[i] = static_cast<float>(m.b * src.x[i] + m.d * src.y[i] + m.ty);
                    }
                }
                if (alpha != 1) q.r *= alpha, q.g *= alpha, q.b *= alpha, q.a *= alpha;
                if (Drawn(q)) {
                    Counted(q);
                } else {
                    quads_.pop_back();
                }
            }
            break;
        }
    }
}

}  // namespace platform
