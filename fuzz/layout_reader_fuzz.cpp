// The three level texts of a table row: mode, star thresholds and layout, one a line in the input.
// A layout that reads must write back to a text that reads to the same placements.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "board/layout_reader.h"

namespace {

std::string_view NextLine(std::string_view& rest) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view mode = NextLine(rest);
    std::string_view stars = NextLine(rest);
    std::string_view layout = rest;

    LayoutResult<LevelLayout> level = LayoutReader::ReadLevel(mode, stars, layout);
    if (level.ok() == !level.error().empty()) __builtin_trap();  // exactly one of value and error
    if (level.ok()) {
        const auto& thresholds = level->starMoveCount;
        if (thresholds.size() < LayoutReader::MIN_STAR_THRESHOLDS) __builtin_trap();
        for (size_t i = 1; i < thresholds.size(); ++i)
            if (thresholds[i - 1] > thresholds[i]) __builtin_trap();
    }

    LayoutResult<FilledObjConfigList> objs = LayoutReader::ReadFilledObjs(layout);
    if (objs.ok()) {
        std::string text = LayoutString(*objs);
        LayoutResult<FilledObjConfigList> again = LayoutReader::ReadFilledObjs(text);
        if (!again.ok() || again->size() != objs->size()) __builtin_trap();
        if (LayoutString(*again) != text) __builtin_trap();
    }
    return 0;
}
