// The handler of a saved record, made anew by each Init. Every handler stays alive for good once made:
// the event bus may still hold its auto-save listeners, and at process exit the bus may be gone before
// the record's manager, so a handler going away would unregister from a bus that is no more.
#pragma once
#include <memory>
#include <vector>

template <class Handler>
class KeptHandlers {
public:
    KeptHandlers() = default;
    KeptHandlers(const KeptHandlers&) = delete;
    KeptHandlers& operator=(const KeptHandlers&) = delete;
    // Handed to a holder that is never destroyed.
    ~KeptHandlers() {
        static auto* s_Kept = new std::vector<std::unique_ptr<Handler>>();
        for (auto& handler : m_Retired) s_Kept->push_back(std::move(handler));
        if (m_Current) s_Kept->push_back(std::move(m_Current));
    }

    // A new handler (which loads the record); the one it replaces is retired, not destroyed.
    Handler& Renew() {
        if (m_Current) m_Retired.push_back(std::move(m_Current));
        m_Current = std::make_unique<Handler>();
        return *m_Current;
    }
    // Null before the first Renew.
    Handler* current() const { return m_Current.get(); }

private:
    std::unique_ptr<Handler> m_Current;
    std::vector<std::unique_ptr<Handler>> m_Retired;
};
