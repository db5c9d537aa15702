/*
 * Drives a blinking cursor with two timers: m_phase flips it and m_rest ends the blinking. restart
 * begins a fresh cycle with the cursor visible; going inactive, resting or a steady period all
 * lead to stop, which leaves it visible.
 */
#include "CursorBlink.h"

#include <QGuiApplication>
#include <QStyleHints>

CursorBlink::CursorBlink(QObject *parent)
    : QObject(parent)
    , m_period(QGuiApplication::styleHints()->cursorFlashTime())
{
    m_rest.setSingleShot(true);
    m_rest.setInterval(defaultRestAfter);
    connect(&m_phase, &QTimer::timeout, this, [this] { setShown(!m_shown); });
    connect(&m_rest, &QTimer::timeout, this, &CursorBlink::stop);
}

void CursorBlink::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (active)
        restart();
    else
        stop();
}

void CursorBlink::setPeriod(int period)
{
    m_period = period;
    if (isBlinking())
        restart();
}

void CursorBlink::restart()
{
    setShown(true);
    // A flash time below 2 ms means the desktop wants a steady cursor.
    if (!m_active || m_period < 2) {
        stop();
        return;
    }
    // Starting a running timer begins it anew, so each restart puts the rest off again. A period
    // of 1000 flips every 500 ms.
    m_phase.start(m_period / 2);
    m_rest.start();
}

void CursorBlink::stop()
{
    m_phase.stop();
    m_rest.stop();
    setShown(true);
}

void CursorBlink::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}
