// Asynchronous file reading: a request completes in a later frame of the current world, as a web
// request for a packaged file would on a phone. A missing file completes with an error naming it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class FileRequest : public std::enable_shared_from_this<FileRequest> {
public:
    // Reads the whole file, if it is a plain file of at most `maxBytes` (checked before anything is read).
    static std::shared_ptr<FileRequest> Read(const std::string& path, uint64_t maxBytes = 64ull << 20);

    const std::string& path() const { return m_Path; }
    bool isDone() const { return m_Done; }
    // Empty on success.
    const std::string& error() const { return m_Error; }
    const std::string& bytes() const { return m_Bytes; }
    // Called once when the request completes (at once if it already has).
    void OnDone(std::function<void(FileRequest&)> callback);

    explicit FileRequest(std::string path, uint64_t maxBytes = 64ull << 20)
        : m_Path(std::move(path)), m_MaxBytes(maxBytes) {}

private:
    void Complete();

    std::string m_Path;
    uint64_t m_MaxBytes;
    bool m_Done = false;
    std::string m_Error;
    std::string m_Bytes;
    std::function<void(FileRequest&)> m_OnDone;
};

}  // namespace engine
