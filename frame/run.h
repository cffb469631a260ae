// Plain callback types of the start-up container: Run<> takes nothing, Run<T> one argument, Run<T, K>
// two. Several callables can be combined into one Run and one of them removed again; invoking calls each
// in the order combined.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace GameFrame {

template <class... Args>
class Run {
public:
    using Fn = std::function<void(Args...)>;

    Run() = default;
    Run(Fn fn) { Add(std::move(fn)); }
    Run& operator=(Fn fn) {
        Clear();
        Add(std::move(fn));
        return *this;
    }

    // Combines `fn` in after the others; the id removes it again. An empty callable is not added.
    int Add(Fn fn) {
        if (!fn) return 0;
        m_Entries.push_back({++m_NextId, std::move(fn)});
        return m_NextId;
    }
    void Remove(int id) {
        std::erase_if(m_Entries, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { m_Entries.clear(); }
    explicit operator bool() const { return !m_Entries.empty(); }
    int count() const { return static_cast<int>(m_Entries.size()); }

    // Calls every callable in order; a callable may change this Run while it is being invoked.
    void operator()(Args... args) const {
        auto entries = m_Entries;
        for (const Entry& e : entries) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> m_Entries;
    int m_NextId = 0;
};

}  // namespace GameFrame
