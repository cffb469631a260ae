/*
 * Owns the maker of one day at a time and runs its slices from the frame loop, or all at once in
 * MakeNow. The levels handed out point into that maker, so preparing another day ends them.
 */
#include "board/daily_mgr.h"

#include "board/share_code.h"
#include "frame/log.h"

void DailyMgr::Prepare(int day) {
    // A day that failed is kept too, so it is not tried again.
    if (m_Maker && m_Maker->day() == day) return;
    m_Maker = std::make_unique<DailyLevelMaker>(day);
}

void DailyMgr::Update() {
    if (!m_Maker || m_Maker->ready() || m_Maker->failed()) return;
    long spent = 0;
    bool more = true;
    // Tested before each slice, so the last may overrun: at 8999 spent, one more still runs.
    while (more && spent < FRAME_SHARE) {
        more = m_Maker->Advance();
        spent += m_Maker->lastCost();
    }
    if (!more && m_Maker->failed())
        GameFrame::Log::e("No level of the day for day " + std::to_string(m_Maker->day()) + " in " +
                          std::to_string(m_Maker->tries()) + " tries");
}

const DailyLevel* DailyMgr::MakeNow(int day) {
    Prepare(day);
    m_Maker->Finish();
    return m_Maker->level();
}

const DailyLevel* DailyMgr::LevelOf(int day) const {
    return m_Maker && m_Maker->day() == day ? m_Maker->level() : nullptr;
}

std::string DailyMgr::ShareCodeOf(const DailyLevel& level) {
    return ShareCode::Encode(level.modeText(), level.stars, level.layout);
}

std::string DailyMgr::DayTitle(int day, int today) {
    if (day == today) return "Today";
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    // Months count from 1, the table from 0; day 0 gives "1 Jan 1970".
    return std::to_string(static_cast<unsigned>(date.day())) + " " + MONTHS[static_cast<unsigned>(date.month()) - 1] +
           " " + std::to_string(static_cast<int>(date.year()));
}
