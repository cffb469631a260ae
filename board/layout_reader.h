// Reads the three level texts of the level table: the mode ("Escape" / "Collect"), the star
// thresholds ("12|15|20") and the layout ("Player|3_1;Door|0_4;LimitedMovableBoard|1_0_1_0_1_3;").
// The level manager and the editor both read through here. A bad text never throws: the result
// carries an error that names the offending entry, and nothing of a half-read layout is kept.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/filled_obj_config.h"
#include "board/level_mode.h"

template <class T>
class LayoutResult {
public:
    static LayoutResult Ok(T value) {
        LayoutResult r;
        r.m_Value = std::move(value);
        return r;
    }
    static LayoutResult Fail(std::string error) {
        LayoutResult r;
        r.m_Error = std::move(error);
        return r;
    }

    bool ok() const { return m_Value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *m_Value; }
    T& value() { return *m_Value; }
    const T& operator*() const { return *m_Value; }
    const T* operator->() const { return &*m_Value; }
    // Empty when ok.
    const std::string& error() const { return m_Error; }

private:
    std::optional<T> m_Value;
    std::string m_Error;
};

// Everything one level row says about its play.
struct LevelLayout {
    LevelMode mode = LevelMode::Escape;
    // Ascending: the move budgets for three, two and one star.
    std::vector<int> starMoveCount;
    FilledObjConfigList filledObjs;
    // Coins to pick up in a Collect level; 0 in an Escape level.
    int maxCoinCount = 0;
};

class LayoutReader {
public:
    static constexpr int MIN_STAR_THRESHOLDS = 3;

    static LayoutResult<LevelMode> ReadLevelMode(std::string_view text);
    // Any number of thresholds are read, sorted ascending; fewer than three is an error because the
    // rating reads three.
    static LayoutResult<std::vector<int>> ReadStarMoveCount(std::string_view text);
    static LayoutResult<FilledObjConfigList> ReadFilledObjs(std::string_view text);
    static LayoutResult<LevelLayout> ReadLevel(std::string_view modeText, std::string_view starText,
                                               std::string_view layoutText);

    // Coin entries of the list when the mode is Collect, else 0.
    static int CountCoins(const FilledObjConfigList& list, LevelMode mode);
};
