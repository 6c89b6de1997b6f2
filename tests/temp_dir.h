// Scratch paths for tests. Every test process gets its own folder, so runs that overlap (ctest -j,
// two checkouts testing at once) never share files. The folder goes when the process ends with
// every test passed; after a failure it stays for a look, and its path is printed. (Games started
// by the end-to-end tests leave a texture-sheet cache of ~45 MB each: kept, a few hundred test
// runs would fill the disk.)
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class ScratchFolder {
public:
    ScratchFolder()
        : owner_(::getpid()),
          dir_(std::filesystem::path(testing::TempDir()) / ("noodlemarch-" + std::to_string(owner_))) {}
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    ~ScratchFolder() {
        if (::getpid() != owner_) return;  // a forked child ending: the folder is its parent's
        if (testing::UnitTest::GetInstance()->Failed()) {
            std::fprintf(stderr, "the test files are kept in %s\n", dir_.c_str());
            return;
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::filesystem::path& dir() const { return dir_; }

private:
    pid_t owner_;
    std::filesystem::path dir_;
};

}  // namespace test_support

inline std::filesystem::path TestTempPath(const std::string& name) {
    static const test_support::ScratchFolder folder;
    std::filesystem::create_directories(folder.dir());
    return folder.dir() / name;
}
