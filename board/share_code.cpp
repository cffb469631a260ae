/*
 * Packs the three cells of a level into one line of link-safe letters and unpacks such a line into
 * a checked level. Encoding joins the cells with tabs, takes Base64 and swaps the letters a link
 * would not carry; decoding undoes this in reverse, then has the cells read as a level and checked
 * against the board and for playability. Decoding stops at its first failure with a message for
 * that step, so each later step can build on what the earlier ones settled.
 */
#include "board/share_code.h"

#include <cstdint>
#include <vector>

#include "board/layout_check.h"
#include "board/level_playability.h"
#include "frame/enum_names.h"
#include "frame/quoted.h"
#include "save/encrypt_util.h"

namespace {

// A cell must not hold a tab itself: Decode splits at every one and accepts exactly three parts.
constexpr char CELL_SEPARATOR = '\t';

// The result is a view into the caller's text and lives no longer than that text; one made of
// spaces alone comes back empty.
std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
            extra = 1, cp = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            extra = 2, cp = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            extra = 3, cp = lead & 0x07;
        else
            return false;
        // Refuses a sequence cut off by the end of the text before its missing bytes are read:
        // with two bytes left and two more expected after the lead, i + 2 equals the size.
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Indexed by the number of following bytes. C0 80 yields 0, below the 0x80 a two-byte form
        // must reach, and is refused; E2 82 AC yields 0x20AC and passes.
        static constexpr uint32_t LOWEST[] = {0, 0x80, 0x800, 0x10000};
        if (cp < LOWEST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

std::string ShareCode::EncodeLevel(const LevelLayout& level) {
    std::string stars;
    for (int n : level.starMoveCount) stars += (stars.empty() ? "" : "|") + std::to_string(n);
    return Encode(GameFrame::EnumToString(level.mode), stars, LayoutString(level.filledObjs));
}

std::string ShareCode::Encode(std::string_view mode, std::string_view stars, std::string_view layout) {
    std::string text;
    text.reserve(mode.size() + stars.size() + layout.size() + 2);
    text.append(mode).push_back(CELL_SEPARATOR);
    text.append(stars).push_back(CELL_SEPARATOR);
    text.append(layout);
    // The URL-safe alphabet without padding, so that a code travels in a link unchanged.
    std::string code = EncryptUtil::Base64(text);
    while (!code.empty() && code.back() == '=') code.pop_back();
    for (char& c : code) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return code;
}

LayoutResult<SharedLevel> ShareCode::Decode(std::string_view code) {
    using Result = LayoutResult<SharedLevel>;
    code = Trim(code);
    if (code.empty()) return Result::Fail("the share code is empty");
    if (code.size() > MAX_CODE_LENGTH)
        return Result::Fail("the share code is too long to be a level (" + std::to_string(code.size()) +
                            " characters)");
    // A copy, since the letters are changed in place. '+', '/' and '=' are refused too, so the
    // standard alphabet and padded codes do not pass.
    std::string standard(code);
    for (char& c : standard) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (!letter)
            return Result::Fail("the share code holds '" + GameFrame::Quoted(std::string_view(&c, 1)) +
                                "', which is not one of its letters (A-Z, a-z, 0-9, - and _)");
    }
    // Three bytes make four letters; a last group of one letter cannot come from any text.
    if (standard.size() % 4 == 1) return Result::Fail("the share code is cut short");
    // Six letters get two '=', seven get one; the outer remainder keeps a full group of four from
    // getting four more.
    standard.append((4 - standard.size() % 4) % 4, '=');
    std::string text;
    try {
        text = EncryptUtil::UnBase64(standard);
    } catch (const std::exception&) {
        return Result::Fail("the share code does not decode");
    }
    if (!IsUtf8(text)) return Result::Fail("the share code does not hold a text");

    // The cells are views into text, which must stay unchanged until they are copied into the
    // result.
    std::vector<std::string_view> cells;
    std::string_view rest = text;
    for (size_t at; (at = rest.find(CELL_SEPARATOR)) != std::string_view::npos;) {
        cells.push_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    // What follows the last tab counts as a part even when empty, so a text without tabs gives one
    // part and two tabs always give three.
    cells.push_back(rest);
    if (cells.size() != 3)
        return Result::Fail("the share code holds " + std::to_string(cells.size()) +
                            (cells.size() == 1 ? " part" : " parts") + "; a level has three: mode, stars and layout");

    auto level = LayoutReader::ReadLevel(cells[0], cells[1], cells[2]);
    if (!level) return Result::Fail("the shared level does not read: " + level.error());
    if (std::string why = LayoutCheck::CheckPlacements(level->filledObjs, BOARD_SIZE); !why.empty())
        return Result::Fail("the shared level does not fit the board: " + why);
    if (std::string why = LevelPlayability::Check(*level, BOARD_SIZE); !why.empty())
        return Result::Fail("the shared level cannot be played: " + why);
    return Result::Ok(SharedLevel{std::string(cells[0]), std::string(cells[1]), std::string(cells[2]), *level});
}
