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

// The same for a shortcut service that reports a press for every key repeat and one release (KDE's
// shortcut service on X11, the desktop portal), or a release and a press for every repeat (KWin on
// Wayland), by the program's own clock in milliseconds.
class HeldPressFilter
{
public:
    bool acceptPress(qint64 now)
    {
        // Without a release for longer than the keyboard's repeat delay (660 ms by default in X, up to
        // about 2 s where users lengthen it), the press is a new one: a release may have been lost.
        // A press a few milliseconds after a release is a repeat: no finger lifts and presses that fast.
        const bool repeat = (m_held && now - m_lastPress < repeatGap)
            || (!m_held && m_released && now - m_releaseTime <= pairGap);
        m_held = true;
        m_lastPress = now;
        return !repeat;
    }

    void release(qint64 now)
    {
        m_held = false;
        m_released = true;
        m_releaseTime = now;
    }

private:
    static constexpr qint64 repeatGap = 2500;
    static constexpr qint64 pairGap = 20;
    bool m_held = false;
    bool m_released = false;
    qint64 m_lastPress = 0;
    qint64 m_releaseTime = 0;
};
