/*
 * Builds the game's folder paths and keeps each fixed one in a slot of a single shared KeptPaths,
 * filled the first time it is asked for. The sub-folders are built on persistentDataPath and
 * created on that first request. Reset empties the slots, so the next request asks engine::Storage
 * again.
 */
#include "save/file_path.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/storage.h"
#include "frame/log.h"

namespace fs = std::filesystem;

namespace {

struct KeptPaths {
    std::optional<std::string> data, assets, download, res, photo;
};

KeptPaths& Kept() {
    static KeptPaths s_Kept;
    return s_Kept;
}

// An existing folder is no error. A failure is only logged, and callers still get the path.
void EnsureFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) GameFrame::Log::e("Can't create folder " + path + ": " + ec.message());
}

// The folder is created only while the slot is empty, so one deleted later is not made again until
// Reset.
const std::string& KeepSubFolder(std::optional<std::string>& slot, const char* sub) {
    if (!slot) {
        slot = FilePath::persistentDataPath() + sub;
        EnsureFolder(*slot);
    }
    return *slot;
}

// Walks the whole tree below dirName and appends entries whose last name equals `name` exactly,
// either folders or non-folders. A folder that cannot be opened adds nothing; an error on the way
// ends the walk and keeps the matches so far.
void Collect(const std::string& dirName, const std::string& name, bool folders, std::vector<std::string>& out) {
    std::error_code ec;
    fs::recursive_directory_iterator it(dirName, fs::directory_options::skip_permission_denied, ec);
    if (ec) return;
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        bool isDir = entry.is_directory(ec);
        if (isDir == folders && entry.path().filename() == name) out.push_back(entry.path().string());
    }
}

}  // namespace

const std::string& FilePath::persistentDataPath() {
    auto& slot = Kept().data;
    if (!slot) slot = engine::Storage::dataFolder() + "/";
    return *slot;
}

const std::string& FilePath::streamingAssetsPath() {
    auto& slot = Kept().assets;
    if (!slot) slot = engine::Storage::assetFolder() + "/";
    return *slot;
}

const std::string& FilePath::persistentDownloadCachePath() { return KeepSubFolder(Kept().download, "Download/"); }

const std::string& FilePath::persistentDataPath4Res() { return KeepSubFolder(Kept().res, "Res/"); }

const std::string& FilePath::persistentDataPath4Photo() { return KeepSubFolder(Kept().photo, "Photos\\"); }

// The path is not kept, so the folder is checked on each call. End subFolder with a slash if a
// file name will be appended.
std::string FilePath::GetPersistentPath(std::string_view subFolder) {
    std::string path = persistentDataPath() + std::string(subFolder);
    EnsureFolder(path);
    return path;
}

// A downloaded copy wins over the asset folder's; the fallback path is returned without checking
// that it exists.
std::string FilePath::GetResPathInPersistentOrStream(std::string_view relativePath) {
    std::string downloaded = persistentDataPath4Res() + std::string(relativePath);
    std::error_code ec;
    if (fs::is_regular_file(downloaded, ec)) return downloaded;
    return streamingAssetsPath() + std::string(relativePath);
}

// Cuts one '/' part per floor: "a/b/c" with 2 gives "a", and with 3 the empty text. A closing
// slash uses up one floor, and a floor of 0 or less returns dir unchanged.
std::string FilePath::GetParentDir(std::string_view dir, int floor) {
    std::string out(dir);
    for (int i = 0; i < floor; ++i) {
        size_t slash = out.rfind('/');
        if (slash == std::string::npos) return {};
        out.resize(slash);
    }
    return out;
}

// The desktop file systems have no "system" folder attribute, so no folder is passed over.
void FilePath::GetFileInFolder(const std::string& dirName, const std::string& fileName,
                               std::vector<std::string>& outResult) {
    Collect(dirName, fileName, false, outResult);
}

void FilePath::GetFolderInFolder(const std::string& dirName, const std::string& fileName,
                                 std::vector<std::string>& outResult) {
    Collect(dirName, fileName, true, outResult);
}

// References returned earlier by the path methods point into these slots and must not be used
// after this call.
void FilePath::Reset() { Kept() = KeptPaths{}; }
