// The GL ES 2.0 quad renderer.
//
//   shader       the one program: texture x premultiplied vertex colour; kept between runs
//   context      creating and dropping the GL objects; what the driver allows
//   textures     lazy upload, mip chains on the GPU or the CPU
//   draw         vertices of every list into one buffer, one draw call per DrawCall
//   pixels       reading the framebuffer back, writing PNG files
#include "platform/gl_renderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/mip_chain.h"

namespace platform {

namespace {

// Quads one draw can address with 16-bit indices (4 vertices each).
constexpr int kMaxQuadsPerDraw = 65536 / 4;

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] shader

static const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_col;
uniform vec2 u_scale;
uniform vec2 u_uv_scale;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
    v_uv = a_uv * u_uv_scale;
    v_col = a_col;
    gl_Position = vec4(a_pos.x * u_scale.x - 1.0, a_pos.y * u_scale.y + 1.0, 0.0, 1.0);
}
)";

// Texture coordinates into a 2048 sheet need more than mediump's 11 bits where the GPU has them.
static const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_col;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_col;
}
)";

static GLuint Compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw FatalError(std::string("the GL shader does not compile: ") + log);
    }
    return s;
}

// The program as the driver linked it, in a file of its own: a key line (what the binary is
// good for), the binary's format, then the binary.
namespace {

using GetProgramBinary = void (*)(GLuint, GLsizei, GLsizei*, GLenum*, void*);
using ProgramBinary = void (*)(GLuint, GLenum, const void*, GLint);

std::string ProgramKey() {
    const auto text = [](GLenum name) {
        const char* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "");
    };
    std::string key = "noodlemarch program 1|" + text(GL_VENDOR) + "|" + text(GL_RENDERER) + "|" + text(GL_VERSION) +
                      "|" + kVertexShader + "|" + kFragmentShader;
    for (char& c : key)
        if (c == '\n') c = ' ';
    return key;
}

}  // namespace

bool GlRenderer::LoadCachedProgram(const std::string& key) {
    const auto load = reinterpret_cast<ProgramBinary>(procAddress("glProgramBinaryOES"));
    if (!load) return false;
    std::ifstream in(programCachePath, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != key) return false;
    uint32_t format = 0;
    if (!in.read(reinterpret_cast<char*>(&format), sizeof format)) return false;
    const std::vector<char> binary((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (binary.empty()) return false;
    load(program_, format, binary.data(), static_cast<GLint>(binary.size()));
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    return ok != 0;
}

void GlRenderer::SaveCachedProgram(const std::string& key) const {
    const auto get = reinterpret_cast<GetProgramBinary>(procAddress("glGetProgramBinaryOES"));
    GLint length = 0;
    glGetProgramiv(program_, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    if (!get || length <= 0) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    get(program_, length, &written, &format, binary.data());
    if (written <= 0) return;
    // Written aside and renamed, so a run starting meanwhile never reads half a file.
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path(programCachePath);
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + "." + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const uint32_t f = format;
        out << key << '\n';
        out.write(reinterpret_cast<const char*>(&f), sizeof f);
        out.write(binary.data(), written);
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] context

GlRenderer::~GlRenderer() {
    // The context may already be gone at exit; deleting names of a dead context is harmless.
    if (ready_) SimulateContextLoss();
}

void GlRenderer::EnsureContextObjects() {
    if (ready_) return;
    program_ = glCreateProgram();
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool binaries = !programCachePath.empty() && procAddress && extensions &&
                          std::strstr(extensions, "GL_OES_get_program_binary") != nullptr;
    const std::string key = binaries ? ProgramKey() : std::string();
    if (!binaries || !LoadCachedProgram(key)) {
        const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        glDetachShader(program_, vs);
        glDetachShader(program_, fs);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            throw FatalError(std::string("the GL shader does not link: ") + log);
        }
        if (binaries) SaveCachedProgram(key);
    }
    loc_pos_ = glGetAttribLocation(program_, "a_pos");
    loc_uv_ = glGetAttribLocation(program_, "a_uv");
    loc_col_ = glGetAttribLocation(program_, "a_col");
    loc_scale_ = glGetUniformLocation(program_, "u_scale");
    loc_tex_ = glGetUniformLocation(program_, "u_tex");
    loc_uv_scale_ = glGetUniformLocation(program_, "u_uv_scale");

    // Two triangles per quad over the corners top-left, top-right, bottom-left, bottom-right.
    std::vector<uint16_t> indices(static_cast<size_t>(kMaxQuadsPerDraw) * 6);
    for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
        const auto v = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[static_cast<size_t>(q) * 6];
        i[0] = v, i[1] = static_cast<uint16_t>(v + 1), i[2] = static_cast<uint16_t>(v + 2);
        i[3] = static_cast<uint16_t>(v + 2), i[4] = static_cast<uint16_t>(v + 1), i[5] = static_cast<uint16_t>(v + 3);
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vbo_);
    vbo_bytes_ = 0;

    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    max_texture_size_ = max_size > 0 ? max_size : 2048;
    // ES 3 allows mipmapped textures of any size; ES 2 only with GL_OES_texture_npot.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 2;
    if (version) {
        const std::string_view v(version);
        const size_t es = v.find("ES ");
        if (es != std::string_view::npos && es + 3 < v.size()) major = v[es + 3] - '0';
    }
    const bool npot_extension = extensions && std::strstr(extensions, "GL_OES_texture_npot") != nullptr;
    full_npot_ = major >= 3 || npot_extension;
    bgra_ = extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888") != nullptr;
    if (!described_) {
        described_ = true;
        Log(full_npot_ ? LogId::RendererReady : LogId::RendererReadyPowerOfTwoMips,
            {version ? version : "unknown GL", std::to_string(max_texture_size_)});
    }
    ready_ = true;
}

void GlRenderer::SimulateContextLoss() {
    if (!ready_) return;
    for (auto& [id, t] : textures_)
        if (t.name) glDeleteTextures(1, &t.name);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteProgram(program_);
    ForgetContext();
}

void GlRenderer::ForgetContext() {
    textures_.clear();
    program_ = vbo_ = ibo_ = 0;
    vbo_bytes_ = 0;
    ready_ = false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] textures

// Textures are keyed by source id, never reused, so a new source at an old source's address
// can never pick up the old pixels. Sources of the game live for the whole run.
const GlRenderer::GlTexture* GlRenderer::TextureFor(const TextureSource& source) {
    GlTexture& t = textures_[source.id()];
    if (t.name == 0 || t.version != source.version()) Upload(source, t);
    return t.usable ? &t : nullptr;
}

static int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// Uploading a source, step by step: can it go up at all, its pixels in a form the driver takes,
// padded where the driver wants powers of two, the sampling set, level 0 and the mip levels,
// then the scratch given back and the time counted.
void GlRenderer::Upload(const TextureSource& source, GlTexture& t) {
    const auto t0 = std::chrono::steady_clock::now();
    t.version = source.version();
    if (!Uploadable(source, t)) return;
    if (t.name == 0) glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    UploadPixels pixels = DriverPixels(source);
    PadToPowerOfTwo(source.width(), source.gpuRows(), &pixels);
    // Coordinates run over the whole source; a texture of its top rows only (a power of two of
    // them, so the scale is exact) stretches them onto those rows.
    t.uScale = static_cast<float>(source.width()) / static_cast<float>(pixels.width);
    t.vScale = static_cast<float>(source.height()) / static_cast<float>(pixels.height);
    SetSampling(source.mipmaps());
    if (pixels.data == source.data()) {
        UploadLevel(source, 0, pixels.data, pixels.width, pixels.height, pixels.format);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(pixels.format), pixels.width, pixels.height, 0,
                     pixels.format, GL_UNSIGNED_BYTE, pixels.data);
        // The copy (swizzled, padded) has read them all.
        source.ReleasePages(source.data(),
                            static_cast<size_t>(source.width()) * static_cast<size_t>(source.gpuRows()) * 4);
    }
    if (source.mipmaps()) UploadMipLevels(source, pixels);
    ReleaseScratch();
    t.usable = true;
    CountUpload(MsSince(t0));
}

// A source too large for the driver, or without pixels, is remembered as unusable: its quads are
// not drawn, and the message comes once.
bool GlRenderer::Uploadable(const TextureSource& source, GlTexture& t) {
    const int w = source.width(), h = source.height();
    if (w > 0 && h > 0 && w <= max_texture_size_ && h <= max_texture_size_ && source.hasPixels()) return true;
    if (t.name == 0) {
        Log(LogId::RendererTextureTooLarge, {std::to_string(w), std::to_string(h), std::to_string(max_texture_size_)});
        glGenTextures(1, &t.name);
    }
    t.usable = false;
    return false;
}

// Atlas sheets keep Cairo's byte order; a driver that cannot take it gets a swizzled copy.
GlRenderer::UploadPixels GlRenderer::DriverPixels(const TextureSource& source) {
    UploadPixels p{source.data(), source.width(), source.gpuRows(), GL_RGBA};
    if (source.order() != PixelOrder::Bgra) return p;
    if (bgra_ && allowBgra) {
        p.format = GL_BGRA_EXT;
        return p;
    }
    swizzled_.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (size_t i = 0; i < swizzled_.size(); ++i) {
        const uint32_t v = p.data[i];
        swizzled_[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
    }
    p.data = swizzled_.data();
    return p;
}

// Without full NPOT support (strict ES 2.0; some drivers refuse such sizes outright) a
// non-power-of-two picture goes into the top-left of a power-of-two texture, its last row and
// column repeated into the margin so that filtering at its edges behaves like edge clamping;
// the shader scales the coordinates onto the picture.
void GlRenderer::PadToPowerOfTwo(int w, int h, UploadPixels* p) {
    if (full_npot_ || (IsPowerOfTwo(w) && IsPowerOfTwo(h))) return;
    const int tw = NextPowerOfTwo(w), th = NextPowerOfTwo(h);
    padded_.resize(static_cast<size_t>(tw) * static_cast<size_t>(th));
    for (int y = 0; y < th; ++y) {
        const uint32_t* src = p->data + static_cast<size_t>(std::min(y, h - 1)) * static_cast<size_t>(w);
        uint32_t* dst = padded_.data() + static_cast<size_t>(y) * static_cast<size_t>(tw);
        std::copy(src, src + w, dst);
        std::fill(dst + w, dst + tw, src[w - 1]);
    }
    p->data = padded_.data();
    p->width = tw, p->height = th;
}

// The filters are set before the pixels: a driver that sees a mipmapped texture coming makes
// room for the whole chain at once, rather than moving level 0 again when level 1 arrives.
void GlRenderer::SetSampling(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Levels 1 and on: by the driver, from the chain made ahead where it fits the picture as it went
// up (not padded, not swizzled; the chain is then given back), or by the CPU filter.
void GlRenderer::UploadMipLevels(const TextureSource& source, const UploadPixels& p) {
    const std::vector<MipLevel>& made = source.mipChain();
    if (mipmapMode == MipmapMode::Gpu) {
        glGenerateMipmap(GL_TEXTURE_2D);
    } else if (!made.empty() && p.data == source.data() && made[0].width == std::max(1, p.width / 2) &&
               made[0].height == std::max(1, p.height / 2)) {
        for (size_t level = 0; level < made.size(); ++level)
            UploadLevel(source, static_cast<int>(level + 1), made[level].data(), made[level].width, made[level].height,
                        p.format);
        source.ReleaseMipChain();
    } else {
        UploadMipChain(p.data, p.width, p.height, p.format);
    }
}

// One level. Pixels a source keeps in pages it can give back (a file mapping) go up a band of
// rows at a time, each band's pages given back once the driver has its copy, so that the two
// copies of a sheet are never in memory together; a later upload (after a lost context) reads
// them back from the file.
void GlRenderer::UploadLevel(const TextureSource& source, int level, const uint32_t* data, int w, int h,
                             unsigned format) {
    const size_t row_bytes = static_cast<size_t>(w) * 4;
    constexpr size_t kBandBytes = size_t{1} << 20;
    if (!source.mapped() || row_bytes * static_cast<size_t>(h) <= kBandBytes) {
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE, data);
        source.ReleasePages(data, row_bytes * static_cast<size_t>(h));
        return;
    }
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
    const int band = static_cast<int>(std::max<size_t>(1, kBandBytes / row_bytes));
    for (int y = 0; y < h; y += band) {
        const int rows = std::min(band, h - y);
        const uint32_t* at = data + static_cast<size_t>(y) * static_cast<size_t>(w);
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, y, w, rows, format, GL_UNSIGNED_BYTE, at);
        source.ReleasePages(at, row_bytes * static_cast<size_t>(rows));
    }
}

// Scratch the size of a sheet is not kept between uploads (a swizzled sheet alone is 16 MB);
// small pictures, which overlay items re-upload as they change, keep theirs.
void GlRenderer::ReleaseScratch() {
    constexpr size_t kKeptPixels = 256 * 256;
    for (std::vector<uint32_t>* v : {&swizzled_, &padded_, &mip_a_, &mip_b_})
        if (v->capacity() > kKeptPixels) std::vector<uint32_t>().swap(*v);
}

void GlRenderer::CountUpload(double ms) {
    ++stats_.texturesUploaded;
    stats_.uploadMs += ms;
    ++total_uploads_;
    total_upload_ms_ += ms;
}

// Each level is a 2 x 2 box filter of the one above; premultiplied pixels average correctly.
void GlRenderer::UploadMipChain(const uint32_t* level0, int w, int h, unsigned format) {
    const uint32_t* prev = level0;
    mip_a_.resize(static_cast<size_t>(std::max(1, w / 2)) * static_cast<size_t>(std::max(1, h / 2)));
    mip_b_.resize(mip_a_.size());
    std::vector<uint32_t>* out = &mip_a_;
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        DownsampleRgba(prev, w, h, out->data(), nw, nh);
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format), nw, nh, 0, format, GL_UNSIGNED_BYTE,
                     out->data());
        prev = out->data();
        out = out == &mip_a_ ? &mip_b_ : &mip_a_;
        w = nw, h = nh;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] draw

static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lrintf(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void GlRenderer::Draw(const RenderList* const* lists, int count, int width, int height, int drawable_w,
                      int drawable_h) {
    EnsureContextObjects();
    stats_ = {};

    size_t quads = 0, room = 0;
    for (int i = 0; i < count; ++i) quads += lists[i]->quads().size(), room += lists[i]->quads().capacity();
    // As much room as the lists have: the vertices grow only when a list does, not in the first
    // frame that holds more quads than any before it.
    if (vertices_.capacity() < room * 4) vertices_.reserve(room * 4);
    vertices_.resize(quads * 4);
    Vertex* v = vertices_.data();
    for (int i = 0; i < count; ++i) {
        for (const Quad& q : lists[i]->quads()) {
            const uint8_t r = ToByte(q.r), g = ToByte(q.g), b = ToByte(q.b), a = ToByte(q.a);
            for (int c = 0; c < 4; ++c) *v++ = {q.x[c], q.y[c], q.u[c], q.v[c], r, g, b, a};
        }
    }

    glViewport(0, 0, drawable_w, drawable_h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (quads == 0) return;

    glUseProgram(program_);
    glUniform2f(loc_scale_, 2.0f / static_cast<float>(width), -2.0f / static_cast<float>(height));
    glUniform1i(loc_tex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > vbo_bytes_) {
        vbo_bytes_ = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_bytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(static_cast<GLuint>(loc_pos_));
    glEnableVertexAttribArray(static_cast<GLuint>(loc_uv_));
    glEnableVertexAttribArray(static_cast<GLuint>(loc_col_));

    // ES 2.0 has no base vertex, and 16-bit indices reach 16384 quads: the attributes point at the
    // start of a window of that many quads, and a call starts at its first quad's indices inside
    // it. The pointers move only when a frame holds more quads than one window, so the driver
    // sees the same vertex layout every draw (a software driver builds its vertex fetch for each
    // new one). A call across a window's end is split there.
    size_t base_quad = 0;
    size_t window = SIZE_MAX;
    const GlTexture* bound = nullptr;
    for (int i = 0; i < count; ++i) {
        for (const DrawCall& call : lists[i]->calls()) {
            const GlTexture* tex = TextureFor(*call.source);
            if (!tex) continue;
            if (tex != bound) {
                glBindTexture(GL_TEXTURE_2D, tex->name);
                glUniform2f(loc_uv_scale_, tex->uScale, tex->vScale);
                bound = tex;
            }
            for (size_t first = base_quad + call.first, end = first + call.count; first < end;) {
                const size_t w = first / kMaxQuadsPerDraw;
                const size_t n = std::min(end, (w + 1) * kMaxQuadsPerDraw) - first;
                if (w != window) {
                    PointAttributes(w * kMaxQuadsPerDraw);
                    window = w;
                }
                const size_t index_at = (first - w * kMaxQuadsPerDraw) * 6 * sizeof(uint16_t);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT,
                               reinterpret_cast<const void*>(index_at));
                ++stats_.drawCalls;
                stats_.quads += static_cast<int>(n);
                first += n;
            }
        }
        base_quad += lists[i]->quads().size();
    }
}

void GlRenderer::PointAttributes(size_t first_quad) {
    const auto* at = reinterpret_cast<const char*>(first_quad * 4 * sizeof(Vertex));
    glVertexAttribPointer(static_cast<GLuint>(loc_pos_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at);
    glVertexAttribPointer(static_cast<GLuint>(loc_uv_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at + offsetof(Vertex, u));
    glVertexAttribPointer(static_cast<GLuint>(loc_col_), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          at + offsetof(Vertex, r));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] pixels

void GlRenderer::ReadPixels(int width, int height, std::vector<uint32_t>* rgba) const {
    const size_t row = static_cast<size_t>(width);
    rgba->resize(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
    // GL's rows start at the bottom.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba->begin() + static_cast<ptrdiff_t>(y * row),
                         rgba->begin() + static_cast<ptrdiff_t>((y + 1) * row),
                         rgba->begin() + static_cast<ptrdiff_t>((height - 1 - y) * row));
    auto* bytes = reinterpret_cast<uint8_t*>(rgba->data());
    for (size_t i = 3; i < rgba->size() * 4; i += 4) bytes[i] = 255;
}

bool GlRenderer::WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    Bitmap picture(width, height, /*transparent=*/false);
    const auto* in = reinterpret_cast<const uint8_t*>(rgba.data());
    for (int y = 0; y < height; ++y) {
        uint32_t* out = picture.Row(y);
        const uint8_t* p = in + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x, p += 4)
            out[x] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    picture.MarkDirty();
    return picture.WritePng(path);
}

}  // namespace platform
