// Where the game's files live: the private writable data folder, the read-only asset folder shipped
// with the game, and subfolders of the former. Each path is worked out on first use and then kept.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class FilePath {
public:
    // The engine's data folder + "/".
    static const std::string& persistentDataPath();
    // The engine's asset folder + "/".
    static const std::string& streamingAssetsPath();
    // Subfolders of the data folder, created when missing.
    static const std::string& persistentDownloadCachePath();  // "Download/"
    static const std::string& persistentDataPath4Res();       // "Res/"
    static const std::string& persistentDataPath4Photo();     // "Photos\" (a backslash, as named)

    // persistentDataPath + subFolder, created when missing; not kept.
    static std::string GetPersistentPath(std::string_view subFolder);
    // The downloaded copy under "Res/" when it exists, else the shipped one in the asset folder.
    static std::string GetResPathInPersistentOrStream(std::string_view relativePath);
    // `dir` cut `floor` times at its last "/"; unchanged for a floor below 1, empty once no "/" is left.
    static std::string GetParentDir(std::string_view dir, int floor);
    // Every file (or folder) named exactly `fileName` in `dirName` and below, as full paths.
    static void GetFileInFolder(const std::string& dirName, const std::string& fileName,
                                std::vector<std::string>& outResult);
    static void GetFolderInFolder(const std::string& dirName, const std::string& fileName,
                                  std::vector<std::string>& outResult);

    // Forgets the kept paths, so that the next use asks the engine again (tests that move the folders).
    static void Reset();
};
