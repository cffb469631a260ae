/*
 * Turns the mode, star and layout texts of a level into typed values, or into an error that quotes
 * the bad part. Split cuts the texts into views, ParseInt32 reads the numbers, and exceptions from
 * the enum parser are caught and become failed results. ReadLevel runs the three readers in turn
 * and stops at the first failure. Whether the cells lie on a board is not asked here.
 */
#include "board/layout_reader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

#include "frame/quoted.h"
#include "frame/string_helper.h"

namespace {

// The parts are views into `text`, which must outlive them. Empty parts are kept: "a;;b" gives
// three, and an empty text gives one empty part, so callers may read part 0 without a test.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool ParseInt32(std::string_view text, int& out) {
    std::optional<int32_t> value = GameFrame::ParseNumber<int32_t>(text);
    if (value) out = *value;
    return value.has_value();
}

std::string Quote(std::string_view text) { return "'" + GameFrame::Quoted(text) + "'"; }

}  // namespace

LayoutResult<LevelMode> LayoutReader::ReadLevelMode(std::string_view text) {
    try {
        return LayoutResult<LevelMode>::Ok(GameFrame::StringHelper::ParseStringToEnum<LevelMode>(text));
    } catch (const std::exception&) {
        return LayoutResult<LevelMode>::Fail("Unknown level mode " + Quote(text));
    }
}

LayoutResult<std::vector<int>> LayoutReader::ReadStarMoveCount(std::string_view text) {
    std::vector<int> counts;
    for (std::string_view part : Split(text, '|')) {
        int value = 0;
        if (!ParseInt32(part, value))
            return LayoutResult<std::vector<int>>::Fail("Bad star move count " + Quote(part) + " in " + Quote(text));
        counts.push_back(value);
    }
    if (static_cast<int>(counts.size()) < MIN_STAR_THRESHOLDS)
        return LayoutResult<std::vector<int>>::Fail("Star move count " + Quote(text) + " needs " +
                                                    std::to_string(MIN_STAR_THRESHOLDS) + " numbers");
    // The rating tries the budgets from the front, so "20|12|15" has to become 12, 15, 20.
    std::sort(counts.begin(), counts.end());
    return LayoutResult<std::vector<int>>::Ok(std::move(counts));
}

LayoutResult<FilledObjConfigList> LayoutReader::ReadFilledObjs(std::string_view text) {
    using Result = LayoutResult<FilledObjConfigList>;
    FilledObjConfigList list;
    int index = 0;
    for (std::string_view entry : Split(text, ';')) {
        // The ';' that closes the last entry leaves an empty part behind it. Blank parts use up no
        // number: in "Player|3_1;;Door|0_4;" the door is entry 2.
        if (GameFrame::StringHelper::Trim(entry).empty()) continue;
        ++index;
        auto fail = [&](const std::string& why) {
            return Result::Fail("Bad layout entry " + std::to_string(index) + " " + Quote(entry) + ": " + why);
        };

        std::vector<std::string_view> fields = Split(entry, '|');
        FilledObjType type;
        try {
            type = GameFrame::StringHelper::ParseStringToEnum<FilledObjType>(fields[0]);
        } catch (const std::exception&) {
            return fail("unknown piece kind " + Quote(fields[0]));
        }
        // A kind without a '|' gives a single field, so this test must stand before fields[1] is
        // read. Fields after the second are ignored.
        if (fields.size() < 2) return fail("missing cell");

        std::vector<std::string_view> numberTexts = Split(fields[1], '_');
        const bool track = KindRow(type).trackEntry;
        // A track entry gives its cell, then both ends of the track: 1_0_1_0_1_3 stands at (1, 0)
        // on a track from (1, 0) to (1, 3).
        size_t needed = track ? 6 : 2;
        if (numberTexts.size() < needed)
            return fail("needs " + std::to_string(needed) + " numbers, has " + std::to_string(numberTexts.size()));
        int numbers[6] = {};
        for (size_t i = 0; i < needed; ++i)
            if (!ParseInt32(numberTexts[i], numbers[i])) return fail("bad number " + Quote(numberTexts[i]));

        // Track kinds need the derived config, because LayoutCheck finds the ends by casting to
        // it.
        if (track)
            list.push_back(std::make_shared<LimitedMovableBoardConfig>(type, numbers[0], numbers[1], numbers[2],
                                                                       numbers[3], numbers[4], numbers[5]));
        else
            list.push_back(std::make_shared<FilledObjConfig>(type, numbers[0], numbers[1]));
    }
    return Result::Ok(std::move(list));
}

LayoutResult<LevelLayout> LayoutReader::ReadLevel(std::string_view modeText, std::string_view starText,
                                                  std::string_view layoutText) {
    using Result = LayoutResult<LevelLayout>;
    auto mode = ReadLevelMode(modeText);
    if (!mode) return Result::Fail(mode.error());
    auto stars = ReadStarMoveCount(starText);
    if (!stars) return Result::Fail(stars.error());
    auto objs = ReadFilledObjs(layoutText);
    if (!objs) return Result::Fail(objs.error());

    LevelLayout layout;
    layout.mode = *mode;
    layout.starMoveCount = *stars;
    layout.filledObjs = std::move(objs.value());
    // Counts in the list just moved into `layout`, so mode and filledObjs must be set first.
    layout.maxCoinCount = CountCoins(layout.filledObjs, layout.mode);
    return Result::Ok(std::move(layout));
}

int LayoutReader::CountCoins(const FilledObjConfigList& list, LevelMode mode) {
    if (mode != LevelMode::Collect) return 0;
    return static_cast<int>(std::count_if(
        list.begin(), list.end(), [](const FilledObjConfigPtr& c) { return c && RoleOf(c->type) == PieceRole::Coin; }));
}
