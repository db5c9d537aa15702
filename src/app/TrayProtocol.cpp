/*
 * Turns the callback's answer about a host into a protocol, once at construction and again at
 * every tray change.
 */
#include "TrayProtocol.h"

TrayProtocol chooseTrayProtocol(bool statusNotifierHostRegistered)
{
    return statusNotifierHostRegistered ? TrayProtocol::statusNotifierItem : TrayProtocol::xembed;
}

TrayProtocolChooser::TrayProtocolChooser(std::function<bool()> statusNotifierHostRegistered, QObject *parent)
    : QObject(parent)
    , m_statusNotifierHostRegistered(std::move(statusNotifierHostRegistered))
    , m_current(chooseTrayProtocol(m_statusNotifierHostRegistered()))
{
}

void TrayProtocolChooser::trayChanged()
{
    const TrayProtocol chosen = chooseTrayProtocol(m_statusNotifierHostRegistered());
    if (chosen == m_current && chosen == TrayProtocol::xembed)
        return;
    // Stored before the signal, so that a slot reading current() gets the protocol it is told
    // about.
    m_current = chosen;
    Q_EMIT iconNeedsRecreating(chosen);
}
