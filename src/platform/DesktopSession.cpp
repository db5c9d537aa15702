/*
 * Splits the colon-separated desktop list and compares whole entries without regard to case, so
 * "ubuntu:GNOME" matches "gnome" but not "ubuntu:GNOME".
 */
#include "DesktopSession.h"

#include <algorithm>

DesktopSession::DesktopSession(const QString &currentDesktop, bool wayland)
    : m_desktops(currentDesktop.split(u':', Qt::SkipEmptyParts))
    , m_wayland(wayland)
{
}

const DesktopSession &DesktopSession::current()
{
    // Later changes to the environment go unnoticed, since this is built on the first call.
    static const DesktopSession session(
        qEnvironmentVariable("XDG_CURRENT_DESKTOP"), !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    return session;
}

bool DesktopSession::runs(QStringView desktop) const
{
    return std::any_of(m_desktops.cbegin(), m_desktops.cend(),
        [desktop](const QString &name) { return name.compare(desktop, Qt::CaseInsensitive) == 0; });
}
