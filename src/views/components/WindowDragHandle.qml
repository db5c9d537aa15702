import QtQuick
import Horalune

// Moves the panel window with a press and drag: the only way to move it, since the panel is not
// movable by its background. Lies behind the header's controls, so it gets the presses in the gaps.
MouseArea {
    id: handle

    // Where in the window the press was: the window keeps that point under the pointer.
    property point grab
    property bool movingByHand: false
    // Where the handle itself follows the drag, no view around it takes the press over on the way.
    preventStealing: true

    function follow() {
        const window = handle.Window.window;
        const pointer = PointerPosition.current();
        window.x = pointer.x - grab.x;
        window.y = pointer.y - grab.y;
    }

    onPressed: mouse => {
        const window = handle.Window.window;
        PanelNotifier.postMovedByHand();
        grab = mapToItem(null, mouse.x, mouse.y);
        // Placed by the compositor, the panel moves once the drag ends, by how far the pointer went in
        // the panel's own pixels, the only ones the compositor tells it: moved on the way, the panel
        // would change the pixels that each later step is measured in before the compositor has shown
        // where it is.
        if (PanelNotifier.placedByCompositor)
            return;
        // A window manager moves the window itself; without one, follow the pointer here. The press is
        // where it was when pressed (the window has not moved yet); where the pointer went since is asked
        // as each move is taken, so the last one puts the window where the pointer stopped.
        movingByHand = !window.startSystemMove();
    }
    onPositionChanged: {
        if (movingByHand)
            follow();
    }
    onReleased: mouse => {
        if (PanelNotifier.placedByCompositor) {
            const at = mapToItem(null, mouse.x, mouse.y);
            PanelNotifier.postDraggedBy(Math.round(at.x - grab.x), Math.round(at.y - grab.y));
        } else if (movingByHand) {
            follow();
        }
        movingByHand = false;
    }
}
