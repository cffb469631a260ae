/*
 * Keeps one rating a day in a list sorted by day, so that lookups can use a binary search and the
 * streak can be counted on top of them. A pass goes into its sorted place and the record is then
 * written through DailyDataMgr. Reading JSON restores the order, the single entry a day and the
 * size limit, since a stored list may break them.
 */
#include "save/daily_data.h"

#include <algorithm>
#include <cstddef>

#include "frame/log.h"
#include "save/daily_data_mgr.h"
#include "save/json_members.h"

namespace {

bool ByDay(const DayData& a, const DayData& b) { return a.day < b.day; }

}  // namespace

const DayData* DailyData::GetDayData(int day) const {
    auto it = std::lower_bound(dayDataList.begin(), dayDataList.end(), DayData(day, 0), ByDay);
    return it != dayDataList.end() && it->day == day ? &*it : nullptr;
}

bool DailyData::OnDayPassed(int day, int star) {
    day = std::clamp(day, 0, LAST_DAY);
    star = std::clamp(star, 0, MAX_STAR);
    auto it = std::lower_bound(dayDataList.begin(), dayDataList.end(), DayData(day, 0), ByDay);
    if (it != dayDataList.end() && it->day == day) {
        // The best pass of a day stands; replaying it can only raise it.
        it->star = std::max(it->star, star);
    } else {
        dayDataList.insert(it, DayData(day, star));
        // The oldest days sit at the front, so the excess goes from there; in a full list, a new
        // day older than all the others is itself dropped at once.
        if (dayDataList.size() > MAX_DAYS)
            dayDataList.erase(dayDataList.begin(), dayDataList.end() - static_cast<std::ptrdiff_t>(MAX_DAYS));
    }
    SetDataDirty();
    // This writes the record the manager's handler holds, so a pass recorded on a separate copy
    // would not reach the file.
    return DailyDataMgr::Instance()->Save();
}

int DailyData::Streak(int today) const {
    // With days 5, 6 and 7 passed, today 8 has no entry, so counting starts at 7 and gives 3;
    // today 9 starts at the missing 8 and gives 0.
    int day = GetDayData(today) ? today : today - 1;
    int streak = 0;
    while (GetDayData(day)) {
        ++streak;
        --day;
    }
    return streak;
}

void to_json(nlohmann::ordered_json& j, const DayData& d) {
    j = nlohmann::ordered_json::object();
    j["day"] = d.day;
    j["star"] = d.star;
}

void to_json(nlohmann::ordered_json& j, const DailyData& d) {
    j = nlohmann::ordered_json::object();
    j["dayDataList"] = d.dayDataList;
}

// A hand-edited or damaged list is brought into shape with a warning and marked for a rewrite: days
// out of range are dropped, ratings read into 0..3, a day listed twice keeps its best, the list sorted.
void from_json(const nlohmann::ordered_json& j, DailyData& d) {
    JsonMembers::RequireObject(j, "DailyData");
    bool moved = false;
    auto list = j.find("dayDataList");
    d.dayDataList.clear();
    if (list != j.end()) {
        if (!list->is_array()) throw std::invalid_argument("Expected a JSON array for dayDataList");
        for (const auto& item : *list) {
            JsonMembers::RequireObject(item, "DayData");
            DayData entry;
            // Keeping the clamped number would credit the rating to another day, such as day 0 for
            // a stored -5.
            if (JsonMembers::ReadClamped(item, "day", entry.day, 0, DailyData::LAST_DAY)) {
                GameFrame::Log::w("A stored day rating names the day " + item["day"].dump() + "; it is dropped");
                moved = true;
                continue;
            }
            if (JsonMembers::ReadClamped(item, "star", entry.star, 0, DailyData::MAX_STAR)) {
                GameFrame::Log::w("The stored rating " + item["star"].dump() + " of day " + std::to_string(entry.day) +
                                  " is out of range; read as " + std::to_string(entry.star));
                moved = true;
            }
            d.dayDataList.push_back(entry);
        }
    }
    bool reordered = !std::is_sorted(d.dayDataList.begin(), d.dayDataList.end(), ByDay);
    std::stable_sort(d.dayDataList.begin(), d.dayDataList.end(), ByDay);
    std::vector<DayData> merged;
    for (const DayData& entry : d.dayDataList) {
        // The sorted check above accepts equal neighbours, so a repeated day sets the flag here;
        // day 7 with 1 star and again with 3 becomes one entry with 3.
        if (!merged.empty() && merged.back().day == entry.day) {
            merged.back().star = std::max(merged.back().star, entry.star);
            reordered = true;
            continue;
        }
        merged.push_back(entry);
    }
    // Trimmed only after merging, so that duplicates do not push out older days.
    if (merged.size() > DailyData::MAX_DAYS) {
        merged.erase(merged.begin(), merged.end() - static_cast<std::ptrdiff_t>(DailyData::MAX_DAYS));
        reordered = true;
    }
    if (reordered) GameFrame::Log::w("The stored day ratings were put in order, one a day");
    moved |= reordered;
    d.dayDataList = std::move(merged);
    if (moved) d.SetDataDirty();
}
