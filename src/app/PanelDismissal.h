#pragma once

#include "app/OutsideClick.h"
#include "platform/PointerPressMonitor.h"

#include <QPointF>
#include <QRect>
#include <optional>

// When the shown floating panel closes by itself: a press elsewhere, the focus or the desktop's active
// window moving away. Pure rules over what the desktop reported, on one monotonic clock in milliseconds;
// the caller asks the desktop, acts on the answers and runs the timers. Not consulted for an ordinary
// window ("Show App Normally"), which stays until it is closed.
class PanelDismissal
{
public:
    // How long after a right press's release, or at most after the press, a StatusNotifierItem host asks
    // for the item's menu when the press was on the icon (hosts ask within some 20 ms).
    static constexpr int menuAfterRelease = 250;
    static constexpr int menuAfterPress = 2000;
    // How long after the panel became the active window a move to none is the shell's doing.
    static constexpr qint64 shellFocusSettling = 500;

    enum class Answer {
        stay,
        hide,
        // A right press that may be on a StatusNotifierItem's icon: hide unless the host asks for the
        // item's menu within menuAfterPress, or menuAfterRelease once the button is up.
        hideUnlessMenuFollows,
        // The shell took the focus back from a panel opened from the icon's menu: ask for it again.
        reactivate,
    };

    struct Press
    {
        PointerPressMonitor::Button button = PointerPressMonitor::Button::primary;
        QPointF position;
        // On one of the program's visible windows, or on the tray icon where its place is known (the
        // icon toggles by itself).
        bool onOwnWindowOrIcon = false;
        // Where the X server holds the tray icon, its place is known; a StatusNotifierItem's is not.
        bool iconPlaceKnown = false;
        bool statusNotifierItem = false;
    };

    // The panel is about to show; from the tray's menu (marked after it was asked to show, shown or not).
    void shown();
    void shownFromMenu() { m_fromMenu = true; }
    void menuShowing(qint64 now) { m_menuShownAt = now; }
    // The program's drawing of the tray's menu closed, where it was.
    void menuClosed(qint64 now, const QRect &geometry);

    // A press anywhere on the display while the panel is shown.
    Answer pressed(qint64 now, const Press &press);
    // The panel's activation as Qt reports it. `seesEveryPress`: a press monitor reports every press on
    // the display (X11), so the focus moving away is no click of its own. `focusInProgram`: another of
    // the program's windows has the focus (the update window).
    Answer activeChanged(qint64 now, bool active, bool seesEveryPress, bool focusInProgram);
    // The window manager's active window changed: to the panel, another of the program's windows, or
    // another (or none, `none`).
    Answer activeWindowChanged(qint64 now, bool panel, bool ownWindow, bool none);

    // The press that hid the panel, for the tray's click report that follows it.
    OutsideClick &outsideClick() { return m_outsideClick; }

private:
    bool m_activatedSinceShown = false;
    std::optional<qint64> m_activeWindowSince;
    bool m_fromMenu = false;
    std::optional<qint64> m_menuShownAt;
    QRect m_menuClosedGeometry;
    std::optional<qint64> m_menuClosedAt;
    OutsideClick m_outsideClick;
};
