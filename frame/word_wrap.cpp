/*
 * Fills a row word by word and moves it to the output when the next word would overflow it; runs
 * of spaces collapse to one, and blank input gives an empty string.
 */
#include "frame/word_wrap.h"

namespace GameFrame {

namespace {
// Characters, not bytes: a continuation byte of UTF-8 starts no character.
size_t Characters(std::string_view text) {
    size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}
}  // namespace

std::string WrapWords(std::string_view line, size_t width) {
    std::string out, row;
    size_t rowChars = 0, start = 0;
    while (start <= line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        std::string_view word = line.substr(start, end - start);
        if (!word.empty()) {
            const size_t wordChars = Characters(word);
            // The 1 is the joining space: "ab cde" needs 2 + 1 + 3 = 6, so it breaks at width 5.
            if (!row.empty() && rowChars + 1 + wordChars > width) {
                out += (out.empty() ? "" : "\n") + row;
                row.clear();
                rowChars = 0;
            }
            if (!row.empty()) {
                row += ' ';
                ++rowChars;
            }
            row += word;
            rowChars += wordChars;
        }
        // After the last word this is size + 1, which ends the loop.
        start = end + 1;
    }
    if (!row.empty()) out += (out.empty() ? "" : "\n") + row;
    return out;
}

}  // namespace GameFrame
