#pragma once

#include <QMargins>
#include <Qt>

class QWindow;

// The panel as a layer-shell surface: the compositor keeps it on an output, anchored to edges with margins
// from them, in the top layer above the windows and out of every window list. Nothing here does anything in
// a build without LayerShellQt, where the panel is never one.
namespace LayerShellPanel {

struct Anchor
{
    // No edges: centred on the output.
    Qt::Edges edges;
    // From the anchored edges, in the output's logical pixels, inside the strips that bars reserve.
    QMargins margins;

    bool operator==(const Anchor &) const = default;
};

// Makes the window a layer-shell surface once it is shown; before its first show. In the overlay layer it
// stays above the top layer's surfaces whichever maps later (the press catcher).
enum class Layer { top, overlay };
void attach(QWindow *window, Layer layer);
// Where it goes the next time it is shown, or at once while it is.
void place(QWindow *window, const Anchor &anchor);
// Where it is anchored now, as place() last put it or the compositor keeps it.
Anchor anchor(QWindow *window);
// Asks for the keyboard, which a compositor gives a surface that wants it when it maps (sway gives one that
// only takes it on demand nothing before a click); once the panel has it, a click elsewhere takes it away.
void takeKeyboard(QWindow *window);
void keyboardTaken(QWindow *window);
// An ordinary window from its next show on ("Show App Normally"); while hidden.
void detach(QWindow *window);

} // namespace LayerShellPanel
