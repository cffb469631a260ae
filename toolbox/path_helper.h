// Cutting path texts into names and folders.
#pragma once
#include <string>
#include <string_view>

class PathHelper {
public:
    // `name` cut before its last "." unless that "." is the first character (".hidden" stays).
    static std::string FileNameWithoutSuffix(std::string_view name);
    // The file name without folders and suffix: "Assets/UI/Panel.page.txt" gives "Panel.page".
    static std::string FullAssetPath2Name(std::string_view fullPath);
    // The absolute path of the folder that holds `filePath`, ending in "/".
    static std::string GetFolderPath(std::string_view filePath);
};
