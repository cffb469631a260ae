// Outside input (a share code, a table cell, a script line, a path) as it may appear inside a message:
// control bytes and line breaks written as escapes (\n, \r, \t, \e, \xHH), so one message stays one line
// and no terminal sequence reaches the player's terminal; a long text cut to QUOTED_BYTES with its whole
// size given. Every error and warning that quotes input goes through here. Lines that hand a whole text
// on (the editor's LevelConfig: and ShareCode: lines) do not.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace GameFrame {

inline constexpr size_t QUOTED_BYTES = 300;

// The length of the well-formed UTF-8 character at the start of `text`, or 0 when it is not one (a
// stray byte, a cut sequence, an over-long form, or one of the C1 controls U+0080..U+009F).
inline size_t Utf8CharLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t len = lead < 0x80                   ? 1
                 : lead >= 0xC2 && lead < 0xE0 ? 2
                 : lead >= 0xE0 && lead < 0xF0 ? 3
                 : lead >= 0xF0 && lead < 0xF5 ? 4
                                               : 0;
    if (len == 0 || len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 0;
    const auto second = static_cast<unsigned char>(len > 1 ? text[1] : 0);
    if (lead == 0xC2 && second < 0xA0) return 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)) return 0;
    if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) return 0;
    return len;
}

// The escaped text, at most `limit` bytes of escaped output followed by "... (N bytes)" when cut.
inline std::string Quoted(std::string_view text, size_t limit = QUOTED_BYTES) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() < limit ? text.size() : limit);
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string_view piece;
        char escaped[5] = {'\\', 0, 0, 0, 0};
        size_t used = 1;
        if (c == '\n') {
            escaped[1] = 'n';
        } else if (c == '\r') {
            escaped[1] = 'r';
        } else if (c == '\t') {
            escaped[1] = 't';
        } else if (c == 0x1b) {
            escaped[1] = 'e';
        } else if (c == '\\') {
            escaped[1] = '\\';
        } else if (c < 0x20 || c == 0x7f) {
            escaped[1] = 'x', escaped[2] = HEX[c >> 4], escaped[3] = HEX[c & 15];
        } else if (size_t len = Utf8CharLength(text.substr(i)); len > 0) {
            // A character of several bytes is kept or cut whole.
            piece = text.substr(i, len);
            used = len;
        } else {
            escaped[1] = 'x', escaped[2] = HEX[c >> 4], escaped[3] = HEX[c & 15];
        }
        if (piece.empty()) piece = escaped;
        if (out.size() + piece.size() > limit) break;
        out.append(piece);
        i += used;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace GameFrame
