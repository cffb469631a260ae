#pragma once

#include <algorithm>
#include <limits>

// When a save that failed is tried again: first a short while after the failure, then after twice the
// last wait each time, up to a longest wait, so a full disk is not hammered and a freed one is soon used.
class SaveRetry {
public:
    static constexpr double FIRST_SECONDS = 2.0;
    static constexpr double LONGEST_SECONDS = 30.0;

    // True when a retry is due at `now`. While nothing is failing the schedule starts over; the first
    // call that sees a failure plans the first retry.
    bool Due(bool failing, double now) {
        if (!failing) {
            m_Wait = FIRST_SECONDS;
            m_Next = -1;
            return false;
        }
        if (m_Next < 0) {
            m_Next = now + m_Wait;
            return false;
        }
        return now >= m_Next;
    }

    // Seconds before Due(failing, now) would change anything: 0 when a retry is to be planned, is due or
    // the schedule is to start over; INFINITY while nothing fails.
    double StillFor(bool failing, double now) const {
        if (!failing) return m_Next < 0 && m_Wait == FIRST_SECONDS ? std::numeric_limits<double>::infinity() : 0.0;
        return m_Next < 0 ? 0.0 : std::max(0.0, m_Next - now);
    }

    // The retry failed too: wait longer before the next.
    void Failed(double now) {
        m_Wait = std::min(m_Wait * 2, LONGEST_SECONDS);
        m_Next = now + m_Wait;
    }

private:
    double m_Wait = FIRST_SECONDS;
    double m_Next = -1;  // none planned
};
