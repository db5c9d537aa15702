/*
 * Chooses what kind of window the panel becomes and which Qt platform plugin should show it. The
 * facts are collected first from the environment, Qt's plugin folder, the compositor and GNOME
 * Shell; a function without side effects then maps them to a choice. A fact that is not collected
 * keeps its default of false, which rules out the surface that depends on it. Collecting may block
 * on the session bus, while choosing reads nothing but its argument.
 */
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

// A prefix test, so "wayland-egl" and a list such as "wayland;xcb" count as Wayland, while
// "xcb;wayland" does not.
bool asksForWayland(const QString &platform)
{
    return platform.startsWith(u"wayland"_s);
}

// Whether GNOME Shell runs Horalune's button, in a version that places the panel: its object's description
// names the method. Asked of the running shell, not of its settings: an extension installed or updated since
// the login still runs its old code, or none, until the next one.
bool topBarButtonPlacesPanel()
{
    if (!GioLibrary::load())
        return false;
    const GioLibrary &g = gio();
    GError *error = nullptr;
    GDBusConnection *bus = (g.g_bus_get_sync)(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        (g.g_error_free)(error);
        return false;
    }
    // Blocks for at most 1000 ms. Without auto-start the question launches nothing: a name nobody
    // owns comes back as an error, which counts as no.
    GVariant *reply = (g.g_dbus_connection_call_sync)(bus, "app.horalune.Horalune.TopBarButton",
        "/app/horalune/Horalune/TopBarButton", "org.freedesktop.DBus.Introspectable", "Introspect", nullptr, nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 1000, nullptr, &error);
    bool places = false;
    if (reply) {
        GVariant *description = (g.g_variant_get_child_value)(reply, 0);
        // The reply is a tuple whose first child is the XML description; the type is checked
        // because g_variant_get_string accepts string types only.
        if ((g.g_variant_is_of_type)(description, G_VARIANT_TYPE_STRING))
            places = QByteArray((g.g_variant_get_string)(description, nullptr)).contains("<method name=\"PlacePanel\"");
        (g.g_variant_unref)(description);
        (g.g_variant_unref)(reply);
    } else {
        (g.g_error_free)(error);
    }
    (g.g_object_unref)(bus);
    return places;
}

} // namespace

PanelSurfaceChoice choosePanelSurface(const PanelSurfaceFacts &facts)
{
    const bool layerShell = facts.layerShellBuilt && facts.compositorOffersLayerShell;
    const PanelSurface native = layerShell ? PanelSurface::layerShell
        : facts.shellPlacesPanel           ? PanelSurface::shellPlacedWindow
                                           : PanelSurface::compositorWindow;
    // The returned platform stays empty in this branch, because QT_QPA_PLATFORM already holds the
    // user's value.
    if (!facts.askedPlatform.isEmpty()) {
        if (asksForWayland(facts.askedPlatform))
            return { native, {} };
        return { PanelSurface::placedWindow, {} };
    }
    if (!facts.waylandSession)
        return { PanelSurface::placedWindow, {} };
    // Without the plugin Qt could not load "wayland", so even a compositor with a layer shell
    // falls through to XWayland or to Qt's own choice.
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
    // Leaves before the plugin folder, the compositor and the shell are asked: on an X11 session,
    // or with "xcb" asked for, their answers could not change the choice.
    if (!mayUseWayland)
        return facts;
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s);
    // The pattern covers a single libqwayland.so as well as separate plugins such as
    // libqwayland-egl.so and libqwayland-generic.so.
    facts.waylandPluginInstalled = !platforms.entryList({ u"libqwayland*.so"_s }, QDir::Files).isEmpty();
#ifdef HORALUNE_LAYER_SHELL
    facts.layerShellBuilt = true;
    facts.compositorOffersLayerShell = waylandCompositorOffers("zwlr_layer_shell_v1");
#endif
    // The extension installed with the program is made for the shell of the release it was built on.
    if (HORALUNE_GNOME_SHELL >= 49 && DesktopSession::current().runs(u"GNOME"))
        facts.shellPlacesPanel = topBarButtonPlacesPanel();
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
