#pragma once

class QWindow;

// Puts a window on every virtual desktop (_NET_WM_DESKTOP 0xFFFFFFFF and _NET_WM_STATE_STICKY), so that
// it follows the user from desktop to desktop. Called right after the window is shown: the window
// manager takes the request once it manages the window. Does nothing off X11.
void x11JoinAllDesktops(QWindow *window);
