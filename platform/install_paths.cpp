// Where the game's files are.
#include "platform/install_paths.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/fatal.h"

namespace platform {

std::string ProgramDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return "";
    return exe.parent_path().string();
}

std::string FindAssetRoot(const std::string& program_dir) {
    // Without this check an empty folder would turn the candidates into relative paths, searched
    // from the current directory.
    if (program_dir.empty()) return "";
    const std::filesystem::path dir(program_dir);
    // The installed place is tried first and wins when both exist: for /usr/bin that is
    // /usr/share/noodlemarch, then /usr/bin/assets.
    for (const std::filesystem::path& root : {dir.parent_path() / "share" / "noodlemarch", dir / "assets"}) {
        std::error_code ec;
        // An error counts as "not a folder", so the search moves on instead of throwing.
        // Normalising edits only the text; links stay unresolved.
        if (std::filesystem::is_directory(root / "art", ec)) return root.lexically_normal().string();
    }
    return "";
}

std::string AssetRoot() {
    const std::string dir = ProgramDir();
    const std::string root = FindAssetRoot(dir);
    if (root.empty())
        throw FatalError("cannot find the game's pictures: neither " + dir + "/../share/noodlemarch nor " + dir +
                         "/assets holds an art folder");
    return root;
}

}  // namespace platform
