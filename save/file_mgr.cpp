/*
 * Finds files by relative name and reads them whole, as a stream, or over several frames in a
 * routine. Relative names are tried against the search folders from AddSearchPath; ReadSync then
 * turns to the package lookup, and FindFilePath to the asset folder, which takes part only after
 * InitStreamingAssetPath. The byte reads end in ReadFile, and failures come back as none, null or
 * an error text.
 */
#include "save/file_mgr.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/file_request.h"
#include "engine/routine.h"
#include "engine/storage.h"
#include "frame/log.h"
#include "frame/quoted.h"
#include "save/file_path.h"

using GameFrame::Log;

namespace {

// The error_code form makes a failed look-up read as false instead of throwing; a folder is not a
// file either.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void FileMgr::AddSearchPath(std::string dir) { m_SearchDirList.push_back(std::move(dir)); }

// Folders are tried in the order they were added, so an earlier one hides the same file in a later
// one.
std::string FileMgr::FindFilePathInExteral(const std::string& file) const {
    for (const std::string& dir : m_SearchDirList) {
        std::string path = dir + "/" + file;
        if (IsFile(path)) return path;
    }
    return {};
}

bool FileMgr::FileExists(const std::string& fileRelativePath) const {
    // With no package open there is nowhere else to look.
    return !FindFilePathInExteral(fileRelativePath).empty();
}

std::optional<FileBytes> FileMgr::ReadSync(const std::string& fileRelativePath) const {
    // One search of the folders: the path found is the file read.
    std::string path = FindFilePathInExteral(fileRelativePath);
    // A file that is found but cannot be read gives none; the package is tried only when no folder
    // has it.
    if (!path.empty()) return ReadFile(path);
    return ReadDataInAndriodApk(fileRelativePath);
}

// Unlike ReadSync, a file in no search folder gives none without an error in the log.
std::optional<FileBytes> FileMgr::ReadSyncExtenal(const std::string& fileRelativePath) const {
    std::string path = FindFilePathInExteral(fileRelativePath);
    if (path.empty()) return std::nullopt;
    return ReadFile(path);
}

std::optional<FileBytes> FileMgr::ReadSyncInternal(const std::string& fileRelativePath) const {
    return ReadDataInAndriodApk(fileRelativePath);
}

std::optional<FileBytes> FileMgr::ReadSyncByAbsoluteFilePath(const std::string& absoluteFilePath) const {
    if (!IsFile(absoluteFilePath)) return std::nullopt;
    return ReadFile(absoluteFilePath);
}

std::optional<FileBytes> FileMgr::ReadFile(const std::string& file, uint64_t maxBytes) {
    engine::FileRead read = engine::Storage::ReadFileLimited(file, maxBytes);
    if (!read.bytes) {
        // A missing file is reported by the empty result alone; other failures also log their
        // reason.
        if (read.status != engine::FileRead::Status::Missing)
            Log::w("cannot read " + GameFrame::Quoted(file) + ": " + read.why);
        return std::nullopt;
    }
    // An empty file gives an empty list, which is not the same as none.
    return FileBytes(read.bytes->begin(), read.bytes->end());
}

std::optional<FileBytes> FileMgr::ReadDataInAndriodApk(const std::string& /*fileRelativePath*/) const {
    Log::e("can't open apk");
    return std::nullopt;
}

std::unique_ptr<std::istream> FileMgr::OpenReadStream(const std::string& absFilePath) const {
    if (absFilePath.empty()) return nullptr;
    // Tested before IsFile, because an entry inside a package is not a file on disk and would be
    // turned away there.
    if (absFilePath.find(".apk/") != std::string::npos) return OpenStreamInZip(absFilePath);
    if (!IsFile(absFilePath)) return nullptr;
    auto stream = std::make_unique<std::ifstream>(absFilePath, std::ios::binary);
    if (!*stream) return nullptr;
    return stream;
}

std::unique_ptr<std::istream> FileMgr::OpenStreamInZip(const std::string& /*absPath*/) const {
    Log::e("can't open apk");
    return nullptr;
}

void FileMgr::GetFileInInner(const std::string& /*fileName*/, std::vector<std::string>& /*outResult*/) const {}

// ReadSync does not look in the asset folder, so a file found there is read by passing this path
// to ReadSyncByAbsoluteFilePath.
std::optional<std::string> FileMgr::FindFilePath(const std::string& file) const {
    std::string external = FindFilePathInExteral(file);
    if (!external.empty()) return external;
    if (auto internal = FindFilePathInternal(file); internal && !internal->empty()) return internal;
    return std::nullopt;
}

std::optional<std::string> FileMgr::FindFilePathInternal(const std::string& file) const {
    if (!m_StreamingAssetsPath) return std::nullopt;
    // No separator is added because FilePath::streamingAssetsPath already ends with one.
    std::string path = *m_StreamingAssetsPath + file;
    if (!IsFile(path)) return std::nullopt;
    return path;
}

// The parameters are taken by value because the routine lives on across frames, when references to
// the caller's texts could be gone.
engine::Routine FileMgr::ReadFileCor(std::string path, std::function<void(const std::string& text)> callback,
                                     std::function<void(const std::string& error)> onError, uint64_t maxBytes) {
    // A file address names the same file as its plain path.
    constexpr std::string_view FILE_SCHEME = "file://";
    std::string filePath = path.starts_with(FILE_SCHEME) ? path.substr(FILE_SCHEME.size()) : path;
    std::shared_ptr<engine::FileRequest> request = engine::FileRequest::Read(filePath, maxBytes);
    while (!request->isDone()) co_await engine::WaitFrame{};
    if (!request->error().empty()) {
        std::string message = "Read file failed, path is: " + GameFrame::Quoted(path) + ", " + request->error();
        if (onError) {
            onError(message);
            co_return;
        }
        Log::e(message);
        if (callback) callback(std::string());
        co_return;
    }
    if (callback) callback(request->bytes());
}

// A folder gives none as well, without a log line. An empty file and a failed read both return the
// empty text, and the log tells them apart.
std::optional<std::string> FileMgr::FileRead(const std::string& path) {
    engine::FileRead read = engine::Storage::ReadFileLimited(path, engine::Storage::DEFAULT_READ_LIMIT);
    if (read.status == engine::FileRead::Status::Missing || read.status == engine::FileRead::Status::NotAFile)
        return std::nullopt;
    if (!read.bytes) {
        Log::e("FileRead: can't read " + GameFrame::Quoted(path) + ": " + read.why);
        return std::string();
    }
    // The size has to be taken before the return moves the text out.
    Log::i("-----FileRead: " + GameFrame::Quoted(path) + " (" + std::to_string(read.bytes->size()) + " bytes)");
    return std::move(*read.bytes);
}

// Stores a copy, so after FilePath::Reset this has to run again to pick up a changed asset folder.
void FileMgr::InitStreamingAssetPath() { m_StreamingAssetsPath = FilePath::streamingAssetsPath(); }
