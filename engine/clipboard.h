// The system clipboard, where the platform has one: the window backend installs the writer while its
// window is open, so game code can copy text without knowing the platform.
//
//   if (engine::Clipboard::available() && !engine::Clipboard::SetText(layout)) ...;
#pragma once
#include <string>

namespace engine {

class Clipboard {
public:
    // Returns false when the platform refused the text.
    using Writer = bool (*)(const std::string& text);

    static void SetWriter(Writer writer) { s_Writer = writer; }
    static bool available() { return s_Writer != nullptr; }
    // False when there is no clipboard or the text could not be placed on it.
    static bool SetText(const std::string& text) { return s_Writer && s_Writer(text); }

private:
    static inline Writer s_Writer = nullptr;
};

}  // namespace engine
