// Handing a level to someone else: the platform's share sheet where it has one (the browser's), else
// the clipboard. Game code offers a title, a line of text and a link and hears which way it went.
#pragma once
#include <string>

#include "engine/clipboard.h"

namespace engine {

enum class ShareResult { Shared, Copied, Failed };

class Share {
public:
    // Returns false when the platform has no share sheet after all (the clipboard is tried then).
    using Sharer = bool (*)(const std::string& title, const std::string& text, const std::string& link);

    static void SetSharer(Sharer sharer) { s_Sharer = sharer; }
    static bool hasSheet() { return s_Sharer != nullptr; }
    // The share sheet with the link, else the clipboard with `copy` (the link, or whatever stands for
    // it on a platform without addresses).
    static ShareResult Offer(const std::string& title, const std::string& text, const std::string& link,
                             const std::string& copy) {
        if (s_Sharer && s_Sharer(title, text, link)) return ShareResult::Shared;
        return Clipboard::SetText(copy) ? ShareResult::Copied : ShareResult::Failed;
    }

private:
    static inline Sharer s_Sharer = nullptr;
};

}  // namespace engine
