import QtQuick
import Horalune

// Moves the panel window with a press and drag: the only way to move it, since the panel is not
// movable by its background. Lies behind the header's controls, so it gets the presses in the gaps.
MouseArea {
    id: handle

    // Where in the window the press was: the window keeps that point under the pointer.
    property point grab
    property bool movingByHand: false

    function follow() {
        const window = handle.Window.window;
        const pointer = PointerPosition.current();
        window.x = pointer.x - grab.x;
        window.y = pointer.y - grab.y;
    }

    onPressed: mouse => {
        const window = handle.Window.window;
        PanelNotifier.postMovedByHand();
        // A window manager moves the window itself; without one, follow the pointer here. The press is
        // where it was when pressed (the window has not moved yet); where the pointer went since is asked
        // as each move is taken, so the last one puts the window where the pointer stopped.
        movingByHand = !window.startSystemMove();
        grab = mapToItem(null, mouse.x, mouse.y);
    }
    onPositionChanged: {
        if (movingByHand)
            follow();
    }
    onReleased: {
        if (movingByHand)
            follow();
        movingByHand = false;
    }
}
