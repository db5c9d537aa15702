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
    if (m_period == period)
        return;
    m_period = period;
    Q_EMIT periodChanged();
    if (isBlinking())
        restart();
}

void CursorBlink::setRestAfter(int milliseconds)
{
    if (m_rest.interval() == milliseconds)
        return;
    m_rest.setInterval(milliseconds);
    Q_EMIT restAfterChanged();
}

void CursorBlink::restart()
{
    setShown(true);
    // A flash time below 2 ms means the desktop wants a steady cursor.
    if (!m_active || m_period < 2) {
        stop();
        return;
    }
    const bool wasBlinking = isBlinking();
    m_phase.start(m_period / 2);
    m_rest.start();
    if (!wasBlinking)
        Q_EMIT blinkingChanged();
}

void CursorBlink::stop()
{
    const bool wasBlinking = isBlinking();
    m_phase.stop();
    m_rest.stop();
    setShown(true);
    if (wasBlinking)
        Q_EMIT blinkingChanged();
}

void CursorBlink::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}
