#pragma once

#include <QtGlobal>

// Tells a key's first press from the presses that X's autorepeat adds while it is held. With
// detectable autorepeat the server sends only more presses; without it, each repeat is a release and
// a press with the same timestamp.
class KeyRepeatFilter
{
public:
    // Whether the press is the first one of a physical press.
    bool acceptPress(quint32 time)
    {
        const bool repeat = m_held || (m_released && time == m_releaseTime);
        m_held = true;
        return !repeat;
    }

    void release(quint32 time)
    {
        m_held = false;
        m_released = true;
        m_releaseTime = time;
    }

private:
    bool m_held = false;
    bool m_released = false;
    quint32 m_releaseTime = 0;
};
