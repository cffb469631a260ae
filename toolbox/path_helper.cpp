/*
 * Cuts suffixes and folders by searching for the last dot or slash; GetFolderPath alone goes
 * through the filesystem library.
 */
#include "toolbox/path_helper.h"

#include <filesystem>
#include <system_error>

std::string PathHelper::FileNameWithoutSuffix(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(name);
    return std::string(name.substr(0, dot));
}

std::string PathHelper::FullAssetPath2Name(std::string_view fullPath) {
    std::string name = FileNameWithoutSuffix(fullPath);
    size_t slash = name.rfind('/');
    if (slash == std::string::npos || slash == 0) return name;
    return name.substr(slash + 1);
}

std::string PathHelper::GetFolderPath(std::string_view filePath) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(filePath), ec);
    if (ec) full = std::filesystem::path(filePath);
    // Normalising before taking the parent removes dot segments by text alone, so "/a/b/../c.txt"
    // becomes "/a/c.txt" and gives "/a/".
    return full.lexically_normal().parent_path().string() + "/";
}
