// SVG art in the web build: the page fetched every art file and had the browser decode it before
// the game started (platform/web/pictures.js); here an asset is found by its file name, and is
// drawn by the browser's own SVG rendering through the bitmap's drawing list.
//
// Index
//   [SvgAsset]      Load (bounds from the page's reading of the file), Render
//   [Files]         the art the page holds, for the asset library (svg_library.cpp)

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "platform/svg.h"
#include "platform/svg_files.h"
#include "platform/web/web_canvas.h"

// The art file of that name ("TitleLogo.svg"): its id (>= 0) and its bounds in out[0..3], or
// -1 when the page holds no such file, -2 when it could not be read (the reason in `why`, up to
// why_size bytes).
EM_JS(int, noodle_art_find, (const char* name, double* out, char* why, int why_size), {
    const art = NoodlePictures.art(UTF8ToString(name));
    if (!art) return -1;
    if (art.error) {
        stringToUTF8(art.error, why, why_size);
        return -2;
    }
    HEAPF64.set([art.x, art.y, art.width, art.height], out >> 3);
    return art.id;
});

// Every art file's name, NUL-separated with its size in bytes ("name\0size\0..."), into `out`
// (up to out_size bytes); returns the bytes needed.
EM_JS(int, noodle_art_list, (char* out, int out_size), {
    const nul = String.fromCharCode(0);
    const text = NoodlePictures.artList().map(a => a.name + nul + a.size + nul).join("");
    const need = lengthBytesUTF8(text) + 1;
    if (out && need <= out_size) stringToUTF8(text, out, out_size);
    return need;
});

namespace platform {

namespace {

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// =============================================================================================
// [SECTION] SvgAsset

// The page's own images draw the pictures: there is no library to load.
void LoadSvgLibrary() {}

std::unique_ptr<SvgAsset> SvgAsset::Load(const std::string& path) {
    double b[4] = {};
    char why[256] = {};
    const int id = noodle_art_find(FileName(path).c_str(), b, why, sizeof why);
    if (id == -1) throw FatalError("cannot load art asset " + path + ": the page holds no such file");
    if (id < 0) throw FatalError("cannot load art asset " + path + ": " + why);
    std::unique_ptr<SvgAsset> asset(new SvgAsset());
    asset->path_ = path;
    asset->handle_ = reinterpret_cast<void*>(static_cast<intptr_t>(id) + 1);
    asset->bounds_ = {b[0], b[1], b[2], b[3]};
    if (!(asset->bounds_.width > 0) || !(asset->bounds_.height > 0))
        throw FatalError("art asset " + path + " has an empty picture area");
    return asset;
}

SvgAsset::~SvgAsset() = default;

// In the web build the context is the bitmap's drawing list: the picture is drawn over its
// bounds in the space of the list's matrix. Smoothing is the browser's own, always on.
void SvgAsset::Render(void* context, bool /*smoothing*/) const {
    auto* list = static_cast<web::DrawList*>(context);
    list->Push(web::Op::Picture);
    list->Push({static_cast<double>(reinterpret_cast<intptr_t>(handle_) - 1), bounds_.x, bounds_.y, bounds_.width,
                bounds_.height});
}

// =============================================================================================
// [SECTION] Files

std::vector<std::pair<std::string, uintmax_t>> ListArtFiles(const std::string& /*dir: the page's art*/) {
    const int need = noodle_art_list(nullptr, 0);
    std::vector<char> text(static_cast<size_t>(need) + 1);
    noodle_art_list(text.data(), static_cast<int>(text.size()));
    std::vector<std::pair<std::string, uintmax_t>> files;
    size_t i = 0;
    while (i < text.size() && text[i] != '\0') {
        std::string name(&text[i]);
        i += name.size() + 1;
        const std::string size(&text[i]);
        i += size.size() + 1;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0) name.resize(name.size() - 4);
        files.emplace_back(std::move(name), std::strtoull(size.c_str(), nullptr, 10));
    }
    return files;
}

bool ArtFileExists(const std::string& path) {
    double b[4];
    char why[8];
    return noodle_art_find(FileName(path).c_str(), b, why, sizeof why) != -1;
}

}  // namespace platform
