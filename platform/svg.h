// Vector art assets (SVG files rendered by librsvg) and the library that finds them by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace platform {

class SvgAsset {
public:
    // Loads and parses the file; throws FatalError naming the file when it is missing or malformed.
    static std::unique_ptr<SvgAsset> Load(const std::string& path);
    ~SvgAsset();

    const std::string& path() const { return path_; }
    // The picture's bounds in its own coordinates: the viewBox (x, y, width, height), or
    // (0, 0, width, height) when the file has none.
    Rect bounds() const { return bounds_; }
    // Renders the viewBox region under `m`; called by Bitmap::DrawSvg.
    void Render(void* cairo_context, bool smoothing) const;

private:
    SvgAsset() = default;
    std::string path_;
    Rect bounds_;
    void* handle_ = nullptr;  // RsvgHandle
};

// Finds art by asset name ("TitleLogo" -> <dir>/TitleLogo.svg), loading each file once.
class AssetLibrary {
public:
    explicit AssetLibrary(std::string art_dir);
    // Throws FatalError naming the file when the asset is missing or malformed.
    const SvgAsset& Get(std::string_view name);
    bool Has(std::string_view name) const;
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::map<std::string, std::unique_ptr<SvgAsset>, std::less<>> cache_;
};

}  // namespace platform
