// Reading files: from a list of external search folders, from any absolute path, from the asset folder
// through the engine's asynchronous file request, and (when one is open) from inside the app package.
// No package archive is ever opened on this platform, so the package lookups log and find nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/singleton.h"

namespace engine {
class Routine;
}

using FileBytes = std::vector<std::uint8_t>;

class FileMgr : public GameFrame::Singleton<FileMgr> {
public:
    void AddSearchPath(std::string dir);
    // The first "<search folder>/<file>" that exists, or the empty text.
    std::string FindFilePathInExteral(const std::string& file) const;
    bool FileExists(const std::string& fileRelativePath) const;

    std::optional<FileBytes> ReadSync(const std::string& fileRelativePath) const;
    std::optional<FileBytes> ReadSyncExtenal(const std::string& fileRelativePath) const;
    std::optional<FileBytes> ReadSyncInternal(const std::string& fileRelativePath) const;
    std::optional<FileBytes> ReadSyncByAbsoluteFilePath(const std::string& absoluteFilePath) const;
    // The whole file; none when it cannot be opened.
    // The whole file, if it is a plain file of at most `maxBytes` (checked before it is read).
    static std::optional<FileBytes> ReadFile(const std::string& file, uint64_t maxBytes = 64ull << 20);
    // A file inside the app package; logs "can't open apk" since no package is open.
    std::optional<FileBytes> ReadDataInAndriodApk(const std::string& fileRelativePath) const;

    std::unique_ptr<std::istream> OpenReadStream(const std::string& absFilePath) const;
    std::unique_ptr<std::istream> OpenStreamInZip(const std::string& absPath) const;
    // Package entries whose names end with `fileName`; none without an open package.
    void GetFileInInner(const std::string& fileName, std::vector<std::string>& outResult) const;

    // The search-folder path, else the asset-folder path set by InitStreamingAssetPath, else none.
    std::optional<std::string> FindFilePath(const std::string& file) const;
    std::optional<std::string> FindFilePathInternal(const std::string& file) const;

    // A routine (start it on a host component) that requests the file at `path` (a plain path or a
    // file:// address), waits frame by frame until the request is done and then calls `callback` once
    // with the whole text. A failed request calls `onError` with a message naming the path; without
    // `onError` it logs that message and calls `callback` with the empty text, so no caller waits forever.
    static engine::Routine ReadFileCor(std::string path, std::function<void(const std::string& text)> callback,
                                       std::function<void(const std::string& error)> onError = {},
                                       uint64_t maxBytes = 64ull << 20);

    // The whole text of a file, also logged; none when the file is missing, empty text on a read error.
    static std::optional<std::string> FileRead(const std::string& path);

    void InitStreamingAssetPath();
    bool isPackageOpen() const { return false; }
    const std::vector<std::string>& searchDirList() const { return m_SearchDirList; }

protected:
    void OnSingletonInit() override {}

private:
    std::vector<std::string> m_SearchDirList;
    std::optional<std::string> m_StreamingAssetsPath;
};
