// A small software rasteriser for render lists: draws every quad the way the GL renderer does
// (premultiplied texture x premultiplied vertex colour, blended ONE / ONE_MINUS_SRC_ALPHA over a
// black frame, trilinear sampling from a box-filtered mip chain), so a frame can be looked at or
// sampled without a GPU or a window. Slow and simple; for screenshots and their checks only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/bitmap.h"
#include "platform/render_list.h"
#include "platform/texture.h"

namespace soft_raster {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

class Raster {
public:
    Raster(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height) {}

    int width() const { return w_; }
    int height() const { return h_; }
    const Rgb& At(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }

    // The frame starts black, as the GL renderer clears it; a test may want another canvas.
    void Fill(Rgb c) { std::fill(px_.begin(), px_.end(), c); }

    void Draw(const platform::RenderList& list) {
        for (const platform::Quad& q : list.quads()) DrawQuad(q);
    }

    // Mean colour of a rectangle of pixels, 0..255 per channel.
    Rgb Mean(int x0, int y0, int x1, int y1) const {
        Rgb m;
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x, ++n) {
                const Rgb& p = At(x, y);
                m.r += p.r, m.g += p.g, m.b += p.b;
            }
        if (n) m.r = m.r * 255 / n, m.g = m.g * 255 / n, m.b = m.b * 255 / n;
        return m;
    }

    platform::Bitmap ToBitmap() const {
        platform::Bitmap bm(w_, h_, false, 0xFF000000u);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Rgb& p = At(x, y);
                const auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
                bm.SetPixel32(x, y, 0xFF000000u | c(p.r) << 16 | c(p.g) << 8 | c(p.b));
            }
        return bm;
    }

private:
    struct Level {
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;  // premultiplied bytes R, G, B, A
    };

    const std::vector<Level>& Levels(const platform::TextureSource* src) {
        auto it = mips_.find(src);
        if (it != mips_.end()) return it->second;
        std::vector<Level> levels(1);
        Level& base = levels[0];
        base.w = src->width();
        base.h = src->height();
        base.rgba.resize(static_cast<size_t>(base.w) * base.h * 4);
        const std::vector<uint32_t>& p = src->pixels();
        for (size_t i = 0; i < p.size(); ++i)
            for (int k = 0; k < 4; ++k) base.rgba[i * 4 + k] = static_cast<uint8_t>((p[i] >> (8 * k)) & 0xFF);
        while (src->mipmaps() && (levels.back().w > 1 || levels.back().h > 1)) {
            const Level& up = levels.back();
            Level down;
            down.w = std::max(1, up.w / 2);
            down.h = std::max(1, up.h / 2);
            down.rgba.resize(static_cast<size_t>(down.w) * down.h * 4);
            for (int y = 0; y < down.h; ++y)
                for (int x = 0; x < down.w; ++x)
                    for (int k = 0; k < 4; ++k) {
                        int s = 0;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) {
                                const int sx = std::min(up.w - 1, 2 * x + dx), sy = std::min(up.h - 1, 2 * y + dy);
                                s += up.rgba[(static_cast<size_t>(sy) * up.w + sx) * 4 + k];
                            }
                        down.rgba[(static_cast<size_t>(y) * down.w + x) * 4 + k] = static_cast<uint8_t>((s + 2) / 4);
                    }
            levels.push_back(std::move(down));
        }
        return mips_.emplace(src, std::move(levels)).first->second;
    }

    // Bilinear sample at normalised (u, v), clamped to the edge like GL_CLAMP_TO_EDGE.
    static void Sample(const Level& l, double u, double v, float out[4]) {
        const double x = u * l.w - 0.5, y = v * l.h - 0.5;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = static_cast<float>(x - x0), fy = static_cast<float>(y - y0);
        const auto tex = [&](int tx, int ty, int k) {
            tx = std::clamp(tx, 0, l.w - 1);
            ty = std::clamp(ty, 0, l.h - 1);
            return l.rgba[(static_cast<size_t>(ty) * l.w + tx) * 4 + k] / 255.0f;
        };
        for (int k = 0; k < 4; ++k) {
            const float top = tex(x0, y0, k) * (1 - fx) + tex(x0 + 1, y0, k) * fx;
            const float bot = tex(x0, y0 + 1, k) * (1 - fx) + tex(x0 + 1, y0 + 1, k) * fx;
            out[k] = top * (1 - fy) + bot * fy;
        }
    }

    void DrawQuad(const platform::Quad& q) {
        if (!q.source) return;
        // Corners 0 (u0, v0), 1 (u1, v0), 2 (u0, v1): the quad is the parallelogram they span.
        const double ex = q.x[1] - q.x[0], ey = q.y[1] - q.y[0];
        const double fx = q.x[2] - q.x[0], fy = q.y[2] - q.y[0];
        const double det = ex * fy - ey * fx;
        if (std::abs(det) < 1e-12) return;
        const double ia = fy / det, ib = -fx / det, ic = -ey / det, id = ex / det;
        const std::vector<Level>& levels = Levels(q.source);
        // Texels per pixel picks the mip level.
        const double du = q.u[1] - q.u[0], dv = q.v[2] - q.v[0];
        const double tw = std::abs(du) * levels[0].w, th = std::abs(dv) * levels[0].h;
        const double rho = std::max(std::hypot(tw * ia, th * ic), std::hypot(tw * ib, th * id));
        // Trilinear, as GL_LINEAR_MIPMAP_LINEAR: the two nearest levels, blended.
        const double lod = std::clamp(std::log2(std::max(rho, 1e-9)), 0.0, static_cast<double>(levels.size() - 1));
        const int level = static_cast<int>(lod);
        const int next = std::min(level + 1, static_cast<int>(levels.size()) - 1);
        const float blend = static_cast<float>(lod - level);
        const Level& l = levels[level];
        const Level& l2 = levels[next];

        const double minx = std::min({q.x[0], q.x[1], q.x[2], q.x[3]});
        const double maxx = std::max({q.x[0], q.x[1], q.x[2], q.x[3]});
        const double miny = std::min({q.y[0], q.y[1], q.y[2], q.y[3]});
        const double maxy = std::max({q.y[0], q.y[1], q.y[2], q.y[3]});
        const int x0 = std::max(0, static_cast<int>(std::floor(minx))), x1 = std::min(w_, static_cast<int>(std::ceil(maxx)));
        const int y0 = std::max(0, static_cast<int>(std::floor(miny))), y1 = std::min(h_, static_cast<int>(std::ceil(maxy)));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const double px = x + 0.5 - q.x[0], py = y + 0.5 - q.y[0];
                const double s = ia * px + ib * py, t = ic * px + id * py;
                if (s < 0 || s > 1 || t < 0 || t > 1) continue;
                float c[4];
                Sample(l, q.u[0] + s * du, q.v[0] + t * dv, c);
                if (blend > 0) {
                    float c2[4];
                    Sample(l2, q.u[0] + s * du, q.v[0] + t * dv, c2);
                    for (int k = 0; k < 4; ++k) c[k] += (c2[k] - c[k]) * blend;
                }
                Rgb& d = px_[static_cast<size_t>(y) * w_ + x];
                const float sa = c[3] * q.a;
                // The framebuffer holds 0..1: additive light saturates at white.
                d.r = std::min(1.0f, c[0] * q.r + d.r * (1 - sa));
                d.g = std::min(1.0f, c[1] * q.g + d.g * (1 - sa));
                d.b = std::min(1.0f, c[2] * q.b + d.b * (1 - sa));
            }
        }
    }

    int w_, h_;
    std::vector<Rgb> px_;
    std::map<const platform::TextureSource*, std::vector<Level>> mips_;
};

}  // namespace soft_raster
