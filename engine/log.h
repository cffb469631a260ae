// The engine log: three levels, lines exactly as the caller wrote them. Sinks decide where they go.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Writes to standard output; with tags every line starts with "I ", "W " or "E ".
class ConsoleLogSink : public LogSink {
public:
    explicit ConsoleLogSink(bool tags = false) : m_Tags(tags) {}
    void Write(LogLevel level, std::string_view text) override;
    void SetTags(bool tags) { m_Tags = tags; }

private:
    bool m_Tags;
};

// Keeps every line, for tests and the script harness.
class CaptureLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view text) override { m_Lines.push_back({level, std::string(text)}); }
    const std::vector<Line>& lines() const { return m_Lines; }
    bool Contains(std::string_view part) const;
    size_t Count(std::string_view part) const;
    size_t CountLevel(LogLevel level) const;
    // The texts of all lines, in order.
    std::vector<std::string> Texts() const;
    void Clear() { m_Lines.clear(); }

private:
    std::vector<Line> m_Lines;
};

class Logger {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warn(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    // A line that a fault may say over and over (every frame, every write into a folder that is gone):
    // written the first time, then again at the 10th, 100th, 1000th, ... time with the count, so a long
    // run is not flooded and the count is still seen. The same text is the same line.
    static void Repeated(LogLevel level, std::string_view text);
    // Forgets the counts: the next Repeated line of any text is written again (a new run).
    static void ForgetRepeats();
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
};

// Adds a capture sink for as long as it lives; tests use it to read the log.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureLogSink& sink() { return *m_Sink; }
    CaptureLogSink* operator->() { return m_Sink.get(); }

private:
    std::shared_ptr<CaptureLogSink> m_Sink;
};

}  // namespace engine
