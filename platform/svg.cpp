// SVG art on librsvg: loading with the picture's bounds, rendering into Cairo, and the art files
// on disk for the asset library (svg_library.cpp).
//
// Index
//   [Library]       librsvg, loaded when art is first to be parsed
//   [SvgAsset]      Load (bounds from the viewBox or the size), Render
//   [Files]         the art directory's files

#include "platform/svg.h"

#include <cairo.h>
#include <dlfcn.h>
#include <link.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/fatal.h"
#include "platform/svg_files.h"

namespace platform {

// =============================================================================================
// [SECTION] Library
//
// librsvg brings some twenty libraries with it (GIO, libxml2, Pango, HarfBuzz, ICU, ...). A start
// whose sheets come from the sheet file parses no picture at all, so the game loads librsvg only
// when art is to be parsed (LoadSvgLibrary, or the first picture): that start never maps,
// relocates or initialises any of them.

namespace {

// GLib messages may span lines; a start-up failure is reported on one.
std::string OneLine(const char* text) {
    std::string s = text ? text : "unknown error";
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct RsvgFunctions {
    decltype(&rsvg_handle_new_from_file) new_from_file = nullptr;
    decltype(&rsvg_handle_set_dpi) set_dpi = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) get_intrinsic_dimensions = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) get_intrinsic_size_in_pixels = nullptr;
    decltype(&rsvg_handle_render_document) render_document = nullptr;
    decltype(&g_object_unref) object_unref = nullptr;
    decltype(&g_error_free) error_free = nullptr;
};

// The copy the game was built against when it is there, else whatever the dynamic linker finds
// under the library's name.
const char* BuiltAgainst() {
    return access(NOODLE_RSVG_LIBRARY, F_OK) == 0 ? NOODLE_RSVG_LIBRARY : NOODLE_RSVG_SONAME;
}

void* OpenLibrary() {
    static void* const handle = [] {
        void* h = dlopen(BuiltAgainst(), RTLD_NOW | RTLD_LOCAL);
        if (!h) throw FatalError(std::string("cannot load librsvg: ") + OneLine(dlerror()));
        return h;
    }();
    return handle;
}

template <typename F>
void Resolve(void* library, const char* name, F* out) {
    *out = reinterpret_cast<F>(dlsym(library, name));
    if (!*out) throw FatalError(std::string("librsvg has no ") + name);
}

const RsvgFunctions& Rsvg() {
    static const RsvgFunctions functions = [] {
        void* const library = OpenLibrary();
        RsvgFunctions f;
        Resolve(library, "rsvg_handle_new_from_file", &f.new_from_file);
        Resolve(library, "rsvg_handle_set_dpi", &f.set_dpi);
        Resolve(library, "rsvg_handle_get_intrinsic_dimensions", &f.get_intrinsic_dimensions);
        Resolve(library, "rsvg_handle_get_intrinsic_size_in_pixels", &f.get_intrinsic_size_in_pixels);
        Resolve(library, "rsvg_handle_render_document", &f.render_document);
        Resolve(library, "g_object_unref", &f.object_unref);
        Resolve(library, "g_error_free", &f.error_free);
        return f;
    }();
    return functions;
}

}  // namespace

void LoadSvgLibrary() { Rsvg(); }

std::string SvgLibraryFile() {
    const char* const file = BuiltAgainst();
    if (file[0] == '/') return file;
    // Only the dynamic linker's search knows which file that name is: ask it by loading.
    try {
        link_map* map = nullptr;
        if (dlinfo(OpenLibrary(), RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
        return map->l_name;
    } catch (const FatalError&) {
        return {};
    }
}

// =============================================================================================
// [SECTION] SvgAsset

namespace {

// The root element's viewBox attribute as written, or nothing when it has none. librsvg reports a
// viewBox it rejects (a negative or zero width or height) as absent; this tells the two apart.
std::optional<std::string> WrittenViewBox(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t open = text.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    const std::string_view tag = std::string_view(text).substr(open, text.find('>', open) - open);
    for (size_t at = tag.find("viewBox"); at != std::string_view::npos; at = tag.find("viewBox", at + 1)) {
        size_t i = at + 7;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return std::string(tag.substr(i + 1, close - i - 1));
    }
    return std::nullopt;
}

std::string TakeError(GError* error) {
    std::string s = OneLine(error ? error->message : nullptr);
    if (error) Rsvg().error_free(error);
    return s;
}

}  // namespace

std::unique_ptr<SvgAsset> SvgAsset::Load(const std::string& path) {
    GError* error = nullptr;
    const RsvgFunctions& rsvg = Rsvg();
    RsvgHandle* handle = rsvg.new_from_file(path.c_str(), &error);
    if (!handle) throw FatalError("cannot load art asset " + path + ": " + TakeError(error));

    std::unique_ptr<SvgAsset> asset(new SvgAsset());
    asset->path_ = path;
    asset->handle_ = handle;  // released by the destructor from here on
    // CSS pixels: physical units (mm, pt) in the art convert at 96 per inch.
    rsvg.set_dpi(handle, 96);

    gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle viewbox{};
    rsvg.get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height, &has_viewbox, &viewbox);
    if (has_viewbox) {
        asset->bounds_ = {viewbox.x, viewbox.y, viewbox.width, viewbox.height};
    } else {
        double w = 0, h = 0;
        if (!rsvg.get_intrinsic_size_in_pixels(handle, &w, &h)) {
            if (const std::optional<std::string> written = WrittenViewBox(path))
                throw FatalError("art asset " + path + " has a viewBox \"" + OneLine(written->c_str()) +
                                 "\" that is no picture area (it needs a positive width and height)");
            throw FatalError("art asset " + path + " has neither a viewBox nor a size in absolute units");
        }
        asset->bounds_ = {0, 0, w, h};
    }
    if (!(asset->bounds_.width > 0) || !(asset->bounds_.height > 0))
        throw FatalError("art asset " + path + " has an empty picture area");
    return asset;
}

SvgAsset::~SvgAsset() {
    if (handle_) Rsvg().object_unref(handle_);
}

void SvgAsset::Render(void* cairo_context, bool /*smoothing: librsvg chooses its own filtering*/) const {
    auto* cr = static_cast<cairo_t*>(cairo_context);
    // The viewport is the viewBox itself, so the document's mapping of its viewBox onto the
    // viewport is the identity and the caller's matrix alone places the picture.
    const RsvgRectangle viewport{bounds_.x, bounds_.y, bounds_.width, bounds_.height};
    GError* error = nullptr;
    std::lock_guard<std::mutex> lock(render_lock_);
    cairo_save(cr);
    const gboolean ok = Rsvg().render_document(static_cast<RsvgHandle*>(handle_), cr, &viewport, &error);
    cairo_restore(cr);
    if (!ok) throw FatalError("cannot render art asset " + path_ + ": " + TakeError(error));
}

// =============================================================================================
// [SECTION] Files

std::vector<std::pair<std::string, uintmax_t>> ListArtFiles(const std::string& dir) {
    std::vector<std::pair<std::string, uintmax_t>> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::error_code size_ec;
        if (entry.path().extension() != ".svg" || !entry.is_regular_file(size_ec)) continue;
        files.emplace_back(entry.path().stem().string(), entry.file_size(size_ec));
    }
    return files;
}

bool ArtFileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace platform
