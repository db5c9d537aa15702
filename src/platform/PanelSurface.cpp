#include "PanelSurface.h"

#include "platform/DesktopSession.h"
#include "platform/GioLibrary.h"
#ifdef HORALUNE_LAYER_SHELL
#include "platform/WaylandGlobals.h"
#endif

#include <QDir>
#include <QLibraryInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

bool asksForWayland(const QString &platform)
{
    return platform.startsWith(u"wayland"_s);
}

// As the shell's own settings say, read before any bus connection is made.
bool gnomeShellExtensionEnabled(const char *uuid)
{
    if (!GioLibrary::load() || !gioSchemaHasKey("org.gnome.shell", "enabled-extensions")
        || !gioSchemaHasKey("org.gnome.shell", "disable-user-extensions"))
        return false;
    const GioLibrary &g = gio();
    GSettings *settings = (g.g_settings_new)("org.gnome.shell");
    gchar **enabled = (g.g_settings_get_strv)(settings, "enabled-extensions");
    bool found = false;
    for (gchar **entry = enabled; entry && *entry; ++entry)
        found = found || qstrcmp(*entry, uuid) == 0;
    found = found && !(g.g_settings_get_boolean)(settings, "disable-user-extensions");
    (g.g_strfreev)(enabled);
    (g.g_object_unref)(settings);
    return found;
}

} // namespace

PanelSurfaceChoice choosePanelSurface(const PanelSurfaceFacts &facts)
{
    const bool layerShell = facts.layerShellBuilt && facts.compositorOffersLayerShell;
    const PanelSurface native = layerShell ? PanelSurface::layerShell
        : facts.shellPlacesPanel           ? PanelSurface::shellPlacedWindow
                                           : PanelSurface::compositorWindow;
    if (!facts.askedPlatform.isEmpty()) {
        if (asksForWayland(facts.askedPlatform))
            return { native, {} };
        return { PanelSurface::placedWindow, {} };
    }
    if (!facts.waylandSession)
        return { PanelSurface::placedWindow, {} };
    if (native != PanelSurface::compositorWindow && facts.waylandPluginInstalled)
        return { native, "wayland" };
    if (facts.x11Display)
        return { PanelSurface::placedWindow, "xcb" };
    return { PanelSurface::compositorWindow, {} };
}

PanelSurfaceFacts currentPanelSurfaceFacts()
{
    PanelSurfaceFacts facts;
    facts.askedPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
    facts.waylandSession = DesktopSession::current().isWayland();
    facts.x11Display = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool mayUseWayland = facts.askedPlatform.isEmpty() ? facts.waylandSession : asksForWayland(facts.askedPlatform);
    if (!mayUseWayland)
        return facts;
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s);
    facts.waylandPluginInstalled = !platforms.entryList({ u"libqwayland*.so"_s }, QDir::Files).isEmpty();
#ifdef HORALUNE_LAYER_SHELL
    facts.layerShellBuilt = true;
    facts.compositorOffersLayerShell = waylandCompositorOffers("zwlr_layer_shell_v1");
#endif
    // The extension installed with the program is made for the shell of the release it was built on.
    if (HORALUNE_GNOME_SHELL >= 49 && DesktopSession::current().runs(u"GNOME"))
        facts.shellPlacesPanel = gnomeShellExtensionEnabled("horalune@horalune.app");
    return facts;
}

QString panelSurfaceName(PanelSurface surface)
{
    switch (surface) {
    case PanelSurface::placedWindow:
        return u"window"_s;
    case PanelSurface::layerShell:
        return u"layer-shell"_s;
    case PanelSurface::compositorWindow:
        return u"wayland-window"_s;
    case PanelSurface::shellPlacedWindow:
        return u"shell-placed-window"_s;
    }
    return {};
}
