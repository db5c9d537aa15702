/*
 * Remembers a single press and forgets it at the next click report, so one press swallows at most
 * one report.
 */
#include "OutsideClick.h"

void OutsideClick::pressed(qint64 at, bool releaseFollows, std::optional<QPointF> where)
{
    m_pressedAt = at;
    m_where = where;
    m_releasedAt.reset();
    m_releaseFollows = releaseFollows;
}

void OutsideClick::released(qint64 at)
{
    if (m_pressedAt && !m_releasedAt)
        m_releasedAt = at;
}

bool OutsideClick::takeIfSameClick(qint64 at, const std::optional<QRectF> &on)
{
    if (!m_pressedAt)
        return false;
    if (on && m_where && !on->contains(*m_where)) {
        clear();
        return false;
    }
    bool same;
    // Released at 1000, a report at 1400 is still the same click, one at 1401 a new one.
    if (m_releasedAt)
        same = at - *m_releasedAt <= window;
    else
        same = m_releaseFollows || at - *m_pressedAt <= window; // still held: the host reports on release
    clear();
    return same;
}
