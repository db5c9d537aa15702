#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The session the program runs in, as its environment names it: the desktops in XDG_CURRENT_DESKTOP
// ("ubuntu:GNOME", "KDE", "X-Cinnamon") and whether it is a Wayland session (WAYLAND_DISPLAY is set; the
// program itself runs through XWayland there unless QT_QPA_PLATFORM says otherwise). Read in one place.
class DesktopSession
{
public:
    // currentDesktop as XDG_CURRENT_DESKTOP holds it.
    explicit DesktopSession(const QString &currentDesktop, bool wayland = false);

    // The program's own session, read once.
    static const DesktopSession &current();

    // Whether the session runs that desktop, whatever its case: "GNOME" in "ubuntu:GNOME".
    bool runs(QStringView desktop) const;
    bool isWayland() const { return m_wayland; }

private:
    QStringList m_desktops;
    bool m_wayland = false;
};
