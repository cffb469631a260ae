#include "engine/file_request.h"

#include <filesystem>

#include "engine/storage.h"
#include "engine/world.h"

namespace engine {

std::shared_ptr<FileRequest> FileRequest::Read(const std::string& path) {
    auto req = std::make_shared<FileRequest>(path);
    World::Current().Later([req] { req->Complete(); });
    return req;
}

void FileRequest::Complete() {
    if (m_Done) return;
    std::error_code ec;
    if (!std::filesystem::exists(m_Path, ec)) {
        m_Error = "file not found: " + m_Path;
    } else if (auto bytes = Storage::ReadFile(m_Path)) {
        m_Bytes = std::move(*bytes);
    } else {
        m_Error = "cannot read file: " + m_Path;
    }
    m_Done = true;
    if (m_OnDone) {
        auto cb = std::move(m_OnDone);
        m_OnDone = nullptr;
        cb(*this);
    }
}

void FileRequest::OnDone(std::function<void(FileRequest&)> callback) {
    if (m_Done) {
        if (callback) callback(*this);
        return;
    }
    m_OnDone = std::move(callback);
}

}  // namespace engine
