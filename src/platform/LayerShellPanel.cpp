/*
 * Gives a QWindow the layer-shell role through LayerShellQt, then places it, steers its keyboard
 * focus and takes the role away again. All state lives in the LayerShellQt::Window that belongs to
 * the QWindow, so each function looks it up anew and no copy is kept here. Without
 * HORALUNE_LAYER_SHELL the same functions have empty bodies, and callers need no condition of
 * their own.
 */
#include "LayerShellPanel.h"

#ifdef HORALUNE_LAYER_SHELL
#include <LayerShellQt/Window>
#endif
#include <QWindow>

namespace LayerShellPanel {

#ifdef HORALUNE_LAYER_SHELL

namespace {

LayerShellQt::Window::Anchors anchors(Qt::Edges edges)
{
    // Each edge maps to one anchor: TopEdge with RightEdge gives AnchorTop with AnchorRight, and
    // no edges give no anchors.
    LayerShellQt::Window::Anchors anchors;
    anchors.setFlag(LayerShellQt::Window::AnchorTop, edges.testFlag(Qt::TopEdge));
    anchors.setFlag(LayerShellQt::Window::AnchorBottom, edges.testFlag(Qt::BottomEdge));
    anchors.setFlag(LayerShellQt::Window::AnchorLeft, edges.testFlag(Qt::LeftEdge));
    anchors.setFlag(LayerShellQt::Window::AnchorRight, edges.testFlag(Qt::RightEdge));
    return anchors;
}

} // namespace

void attach(QWindow *window, Layer layer)
{
    LayerShellQt::Window *surface = LayerShellQt::Window::get(window);
    surface->setLayer(layer == Layer::overlay ? LayerShellQt::Window::LayerOverlay : LayerShellQt::Window::LayerTop);
    surface->setScope(QStringLiteral("horalune-panel"));
    // Kept clear of the bars' reserved strips, reserving none itself.
    surface->setExclusiveZone(0);
    // The resting mode: takeKeyboard() raises it to exclusive and keyboardTaken() comes back to
    // it.
    surface->setKeyboardInteractivity(LayerShellQt::Window::KeyboardInteractivityOnDemand);
}

void place(QWindow *window, const Anchor &anchor)
{
    LayerShellQt::Window *surface = LayerShellQt::Window::get(window);
    surface->setAnchors(anchors(anchor.edges));
    surface->setMargins(anchor.margins);
}

Anchor anchor(QWindow *window)
{
    // Read back from the surface, with the edge mapping of anchors() reversed.
    const LayerShellQt::Window *surface = LayerShellQt::Window::get(window);
    const LayerShellQt::Window::Anchors anchors = surface->anchors();
    Qt::Edges edges;
    edges.setFlag(Qt::TopEdge, anchors.testFlag(LayerShellQt::Window::AnchorTop));
    edges.setFlag(Qt::BottomEdge, anchors.testFlag(LayerShellQt::Window::AnchorBottom));
    edges.setFlag(Qt::LeftEdge, anchors.testFlag(LayerShellQt::Window::AnchorLeft));
    edges.setFlag(Qt::RightEdge, anchors.testFlag(LayerShellQt::Window::AnchorRight));
    return { edges, surface->margins() };
}

void takeKeyboard(QWindow *window)
{
    LayerShellQt::Window::get(window)->setKeyboardInteractivity(LayerShellQt::Window::KeyboardInteractivityExclusive);
}

void keyboardTaken(QWindow *window)
{
    // Left exclusive, the surface would keep the keyboard when the user clicks into another
    // window.
    LayerShellQt::Window::get(window)->setKeyboardInteractivity(LayerShellQt::Window::KeyboardInteractivityOnDemand);
}

void detach(QWindow *window)
{
    // The surface's role is given when the window's platform window is made: it is made again.
    delete LayerShellQt::Window::get(window);
    // Only the platform window goes; the QWindow object stays valid, and its next show creates a
    // new one without the layer-shell role.
    window->destroy();
}

#else

void attach(QWindow *, Layer) { }
void place(QWindow *, const Anchor &) { }
Anchor anchor(QWindow *) { return {}; }
void takeKeyboard(QWindow *) { }
void keyboardTaken(QWindow *) { }
void detach(QWindow *) { }

#endif

} // namespace LayerShellPanel
