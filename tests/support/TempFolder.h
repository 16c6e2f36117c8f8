#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <filesystem>
#include <random>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vx30::support {

// A fresh folder under TMPDIR (Windows: the user's temporary folder) for one
// test, removed with everything in it when the test ends. Paths are UTF-8.
class TempFolder {
public:
#ifdef _WIN32
    TempFolder() {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::random_device seed;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path folder = base / ("vx30-test-" + std::to_string(seed()));
            if (std::filesystem::create_directory(folder, error)) {
                path_ = folder.u8string();
            }
        }
        if (path_.empty()) {
            ADD_FAILURE() << "cannot make a temporary folder";
        }
    }
#else
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vx30-test-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder";
        }
        path_ = buffer.data();
    }
#endif
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        RemoveTree(path_);
    }

    const std::string& Path() const {
        return path_;
    }
    std::string File(const std::string& name) const {
        return path_ + "/" + name;
    }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(NativePath(File(name)), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << "cannot write " << File(name);
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(NativePath(File(name)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

#ifdef _WIN32
    // The UTF-8 paths of the tests, as the Windows C++ library takes them.
    static std::filesystem::path NativePath(const std::string& path) {
        return std::filesystem::u8path(path);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(NativePath(path_), error)) {
            names.push_back(entry.path().filename().u8string());
        }
        return names;
    }

private:
    static void RemoveTree(const std::string& path) {
        std::error_code error;
        std::filesystem::remove_all(NativePath(path), error);
    }
#else
    static const std::string& NativePath(const std::string& path) {
        return path;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(path_.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") {
                    names.push_back(name);
                }
            }
            ::closedir(dir);
        }
        return names;
    }

private:
    static void RemoveTree(const std::string& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return;
        }
        if (S_ISDIR(info.st_mode)) {
            ::chmod(path.c_str(), 0700);
            if (DIR* dir = ::opendir(path.c_str())) {
                std::vector<std::string> children;
                while (const dirent* entry = ::readdir(dir)) {
                    const std::string name = entry->d_name;
                    if (name != "." && name != "..") {
                        children.push_back(path + "/" + name);
                    }
                }
                ::closedir(dir);
                for (const std::string& child : children) {
                    RemoveTree(child);
                }
            }
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }
#endif

    std::string path_;
};

} // namespace vx30::support
