#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

// Files of the tests' own, read and written whole, byte for byte.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// A folder of its own under the system's temporary folder, gone with all it
// holds when the record goes (unless `keep` is set, to look at it after a
// failure). `path` is empty when no folder could be made.
struct temporary_folder {
    std::filesystem::path path;
    bool keep = false;

    explicit temporary_folder(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~temporary_folder() {
        std::error_code ignored;
        if (!path.empty() && !keep) {
            std::filesystem::remove_all(path, ignored);
        }
    }
    temporary_folder(const temporary_folder&) = delete;
    temporary_folder& operator=(const temporary_folder&) = delete;
};
