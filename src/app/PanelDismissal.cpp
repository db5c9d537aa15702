#include "PanelDismissal.h"

void PanelDismissal::shown()
{
    m_activatedSinceShown = false;
    m_activeWindowSince.reset();
    m_fromMenu = false;
}

void PanelDismissal::menuClosed(qint64 now, const QRect &geometry)
{
    m_menuClosedGeometry = geometry;
    m_menuClosedAt = now;
}

PanelDismissal::Answer PanelDismissal::pressed(qint64 now, const Press &press)
{
    if (press.onOwnWindowOrIcon)
        return Answer::stay;
    // The monitor reads the presses on a connection of its own: the press that chose an entry of the
    // tray's menu may come in after the menu closed on its release (the update window then opening).
    if (m_menuClosedAt && now - *m_menuClosedAt <= menuAfterRelease
        && m_menuClosedGeometry.contains(press.position.toPoint()))
        return Answer::stay;
    // Where the icon's place is unknown (a StatusNotifierItem host), a right press may be on the icon,
    // whose host then shows the item's menu, and the panel stays as it was, as on an XEmbed tray: it
    // hides only when no menu follows the release.
    if (press.button == PointerPressMonitor::Button::secondary && !press.iconPlaceKnown && press.statusNotifierItem) {
        if (m_menuShownAt && now - *m_menuShownAt <= menuAfterRelease)
            return Answer::stay;
        return Answer::hideUnlessMenuFollows;
    }
    // Where the icon's place is unknown, a left press may be on the icon: its click, reported when the
    // button comes up, must not open the panel again.
    if (!press.iconPlaceKnown)
        m_outsideClick.pressed(now, true, press.position);
    return Answer::hide;
}

PanelDismissal::Answer PanelDismissal::activeChanged(qint64 now, bool active, bool seesEveryPress, bool focusInProgram)
{
    // On Wayland the press monitor sees presses on X11 windows only: a click on the desktop, the shell's
    // bar or a native Wayland window shows as the panel losing activation. Qt reports the focus lost on
    // hiding a moment later, perhaps after the panel was shown again: only a panel that had the focus
    // since it was shown can lose it to a click.
    if (active)
        m_activatedSinceShown = true;
    if (seesEveryPress || active || !m_activatedSinceShown || focusInProgram)
        return Answer::stay;
    m_outsideClick.pressed(now, false);
    return Answer::hide;
}

PanelDismissal::Answer PanelDismissal::activeWindowChanged(qint64 now, bool panel, bool ownWindow, bool none)
{
    // A click into a native Wayland window moves _NET_ACTIVE_WINDOW away from the panel (to none), though
    // the X11 focus may stay on it.
    if (panel) {
        m_activeWindowSince = now;
        return Answer::stay;
    }
    if (!m_activeWindowSince || ownWindow)
        return Answer::stay;
    // The shell takes the focus back from a panel opened from the icon's menu as the menu finishes
    // closing. No hand clicks elsewhere that soon after the panel took the focus.
    if (none && m_fromMenu && now - *m_activeWindowSince < shellFocusSettling)
        return Answer::reactivate;
    m_outsideClick.pressed(now, false);
    return Answer::hide;
}
