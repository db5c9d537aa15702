#include "PanelSurface.h"

#include "platform/DesktopSession.h"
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

} // namespace

PanelSurfaceChoice choosePanelSurface(const PanelSurfaceFacts &facts)
{
    const bool layerShell = facts.layerShellBuilt && facts.compositorOffersLayerShell;
    if (!facts.askedPlatform.isEmpty()) {
        if (asksForWayland(facts.askedPlatform))
            return { layerShell ? PanelSurface::layerShell : PanelSurface::compositorWindow, {} };
        return { PanelSurface::placedWindow, {} };
    }
    if (!facts.waylandSession)
        return { PanelSurface::placedWindow, {} };
    if (layerShell && facts.waylandPluginInstalled)
        return { PanelSurface::layerShell, "wayland" };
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
#ifdef HORALUNE_LAYER_SHELL
    facts.layerShellBuilt = true;
    const bool mayUseWayland = facts.askedPlatform.isEmpty() ? facts.waylandSession : asksForWayland(facts.askedPlatform);
    if (mayUseWayland) {
        const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms"_s);
        facts.waylandPluginInstalled = !platforms.entryList({ u"libqwayland*.so"_s }, QDir::Files).isEmpty();
        facts.compositorOffersLayerShell = waylandCompositorOffers("zwlr_layer_shell_v1");
    }
#endif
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
    }
    return {};
}
