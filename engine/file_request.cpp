/*
 * Reads a file later than it is asked for: Read queues Complete with the current world, and
 * Complete stores the bytes or an error before it runs the callback.
 */
#include "engine/file_request.h"

#include <filesystem>

#include "engine/storage.h"
#include "engine/world.h"

namespace engine {

std::shared_ptr<FileRequest> FileRequest::Read(const std::string& path, uint64_t maxBytes) {
    auto req = std::make_shared<FileRequest>(path, maxBytes);
    // The queued function shares ownership, so the request survives until then even if the caller
    // drops it.
    World::Current().Later([req] { req->Complete(); });
    return req;
}

void FileRequest::Complete() {
    if (m_Done) return;
    FileRead read = Storage::ReadFileLimited(m_Path, m_MaxBytes);
    if (read.bytes)
        m_Bytes = std::move(*read.bytes);
    else if (read.status == FileRead::Status::Missing)
        m_Error = "file not found: " + m_Path;
    else
        m_Error = "cannot read file: " + m_Path + ": " + read.why;
    m_Done = true;
    if (m_OnDone) {
        // Moved out first, so whatever the callback captured is released once it returns.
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
