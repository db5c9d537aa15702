#pragma once

#include <QByteArray>
#include <QString>

// What the panel is on screen, chosen once at start from the session and what its compositor offers.
enum class PanelSurface {
    // A window the program places itself: on X11, and through XWayland on a Wayland session.
    placedWindow,
    // A layer-shell surface (wlr-layer-shell, through LayerShellQt): the compositor keeps it at an edge of
    // an output, above the windows and out of every window list, and gives it the keyboard on request.
    layerShell,
    // An ordinary Wayland window, which the compositor places (the user asked for Wayland where no layer
    // shell is offered).
    compositorWindow,
    // A Wayland window that Horalune's GNOME Shell extension places under its button, keeps above the
    // others and out of the shell's window lists (GNOME 49 and later).
    shellPlacedWindow,
};

struct PanelSurfaceFacts
{
    QString askedPlatform; // QT_QPA_PLATFORM as the user set it
    bool waylandSession = false;
    bool x11Display = false; // XWayland's DISPLAY
    bool layerShellBuilt = false; // built with LayerShellQt
    bool waylandPluginInstalled = false; // Qt's Wayland platform plugin
    bool compositorOffersLayerShell = false;
    // GNOME Shell running Horalune's button, able to place the panel, on a version that can keep a window out
    // of its lists.
    bool shellPlacesPanel = false;
};

struct PanelSurfaceChoice
{
    PanelSurface surface = PanelSurface::placedWindow;
    // The QT_QPA_PLATFORM to set before the application object is made; empty to leave Qt's own choice.
    QByteArray platform;

    bool operator==(const PanelSurfaceChoice &) const = default;
};

// A platform the user asked for wins; on a Wayland session the layer shell where the compositor offers it
// and the program can speak it, or GNOME Shell's placing through Horalune's extension, else XWayland where
// it runs, so that the panel can sit at the icon.
PanelSurfaceChoice choosePanelSurface(const PanelSurfaceFacts &facts);

// The session's facts; the compositor is asked (a round trip on a connection of its own, at most a second)
// only where its answer matters.
PanelSurfaceFacts currentPanelSurfaceFacts();

// For the start-up record: "window", "layer-shell", "wayland-window", "shell-placed-window".
QString panelSurfaceName(PanelSurface surface);
