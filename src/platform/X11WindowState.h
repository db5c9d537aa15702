#pragma once

class QWindow;

// Window manager requests about a shown window, in the EWMH form. Each does nothing off X11.

// Puts a window on every virtual desktop (_NET_WM_DESKTOP 0xFFFFFFFF and _NET_WM_STATE_STICKY), so that
// it follows the user from desktop to desktop. Called right after the window is shown: the window
// manager takes the request once it manages the window. Does nothing off X11.
void x11JoinAllDesktops(QWindow *window);

// Keeps a window that is no application window of its own (the panel, by default) out of the taskbar,
// the pager (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER) and KWin's window switcher: a tool window's type
// alone does not on every window manager. Called right after the window is shown.
void x11LeaveTaskbarAndPager(QWindow *window);

// Asks the window manager to activate a shown window as a request made directly by the user (EWMH source
// indication 2, as a pager or taskbar sends). For a panel the user opened through the shell's tray or a
// shortcut on a Wayland session: there the program's X11 time is stale, and GNOME's focus-stealing
// prevention turns an application's own request into a mere "demands attention".
void x11ActivateOnUsersBehalf(QWindow *window);
