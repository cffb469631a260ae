// Asynchronous file reading: a request completes in a later frame of the current world, as a web
// request for a packaged file would on a phone. A missing file completes with an error naming it.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class FileRequest : public std::enable_shared_from_this<FileRequest> {
public:
    static std::shared_ptr<FileRequest> Read(const std::string& path);

    const std::string& path() const { return m_Path; }
    bool isDone() const { return m_Done; }
    // Empty on success.
    const std::string& error() const { return m_Error; }
    const std::string& bytes() const { return m_Bytes; }
    // Called once when the request completes (at once if it already has).
    void OnDone(std::function<void(FileRequest&)> callback);

    explicit FileRequest(std::string path) : m_Path(std::move(path)) {}

private:
    void Complete();

    std::string m_Path;
    bool m_Done = false;
    std::string m_Error;
    std::string m_Bytes;
    std::function<void(FileRequest&)> m_OnDone;
};

}  // namespace engine
