/*
 * Hands each log line to every registered sink, in the order they were added. The sink list and
 * the repeat counts are shared by the whole process and are not locked. Repeated thins out
 * recurring lines before passing them to Write, and ScopedLogCapture registers a sink for its own
 * lifetime.
 */
#include "engine/log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace engine {

namespace {
// Being local to the function, the list is built on first use, so static initialisers elsewhere
// can already log.
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    static std::vector<std::shared_ptr<LogSink>> s_Sinks;
    return s_Sinks;
}
}  // namespace

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
    if (m_Tags) {
        const char* tag = level == LogLevel::Info ? "I " : level == LogLevel::Warning ? "W " : "E ";
        std::fputs(tag, stdout);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Flushing after each line keeps it from being lost in the buffer if the program dies.
    std::fflush(stdout);
}

bool CaptureLogSink::Contains(std::string_view part) const { return Count(part) > 0; }

size_t CaptureLogSink::Count(std::string_view part) const {
    return std::count_if(m_Lines.begin(), m_Lines.end(),
                         [&](const Line& l) { return l.text.find(part) != std::string::npos; });
}

size_t CaptureLogSink::CountLevel(LogLevel level) const {
    return std::count_if(m_Lines.begin(), m_Lines.end(), [&](const Line& l) { return l.level == level; });
}

std::vector<std::string> CaptureLogSink::Texts() const {
    std::vector<std::string> out;
    out.reserve(m_Lines.size());
    for (const auto& l : m_Lines) out.push_back(l.text);
    return out;
}

void Logger::Write(LogLevel level, std::string_view text) {
    // A copy, so that a sink added or removed while writing does not disturb the walk.
    auto sinks = Sinks();
    // The copied pointers also keep each sink alive until the walk ends, so one removed meanwhile
    // still gets this line.
    for (auto& s : sinks) s->Write(level, text);
}

namespace {
std::unordered_map<std::string, uint64_t>& Repeats() {
    static std::unordered_map<std::string, uint64_t> s_Repeats;
    return s_Repeats;
}
}  // namespace

void Logger::Repeated(LogLevel level, std::string_view text) {
    auto& repeats = Repeats();
    // A bound on the kept texts: a flood of different texts is not kept for ever.
    if (repeats.size() > 1000) repeats.clear();
    const uint64_t n = ++repeats[std::string(text)];
    if (n == 1) {
        Write(level, text);
        return;
    }
    // Finds the first power of ten not below n: 10 gives 10 and is written, 25 gives 100 and is
    // not. The division stops the product from overflowing.
    uint64_t power = 10;
    while (power < n && power <= UINT64_MAX / 10) power *= 10;
    if (power == n) Write(level, std::string(text) + " (" + std::to_string(n) + " times so far)");
}

void Logger::ForgetRepeats() { Repeats().clear(); }

void Logger::AddSink(std::shared_ptr<LogSink> sink) { Sinks().push_back(std::move(sink)); }

// A sink that was added twice is removed twice; an unknown one changes nothing.
void Logger::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& s = Sinks();
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Logger::ClearSinks() { Sinks().clear(); }

ScopedLogCapture::ScopedLogCapture() : m_Sink(std::make_shared<CaptureLogSink>()) { Logger::AddSink(m_Sink); }
ScopedLogCapture::~ScopedLogCapture() { Logger::RemoveSink(m_Sink); }

}  // namespace engine
