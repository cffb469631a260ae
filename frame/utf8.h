// Text that must be UTF-8 (table files, what they put in the log): every byte sequence that is not
// well-formed UTF-8 (a stray byte, a cut-off or overlong sequence, a surrogate, a code point past
// U+10FFFF) becomes U+FFFD, so bad bytes never reach the rows or the log.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace GameFrame {

struct Utf8Check {
    std::string text;     // the input with every bad sequence replaced
    size_t badCount = 0;  // how many bad sequences there were
    size_t firstBad = 0;  // the byte offset of the first one
};

inline Utf8Check ValidUtf8(std::string_view in) {
    Utf8Check out;
    out.text.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool good = len > 0 && i + len <= in.size();
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; good && k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(in[i + k]);
            good = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (good) {
            const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            good = cp >= least[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (good) {
            out.text.append(in.substr(i, len));
            i += len;
            continue;
        }
        if (out.badCount++ == 0) out.firstBad = i;
        out.text += "\xEF\xBF\xBD";
        ++i;
        // The rest of a broken sequence goes with it.
        while (i < in.size() && (static_cast<unsigned char>(in[i]) & 0xC0) == 0x80) ++i;
    }
    return out;
}

}  // namespace GameFrame
