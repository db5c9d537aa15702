import QtQuick
import Horalune

// Moves the panel window with a press and drag: the only way to move it, since the panel is not
// movable by its background. Lies behind the header's controls, so it gets the presses in the gaps.
MouseArea {
    id: handle

    property point pressOffset
    property bool movingByHand: false

    onPressed: mouse => {
        const window = handle.Window.window;
        PanelNotifier.postMovedByHand();
        // A window manager moves the window itself; without one, follow the pointer here.
        movingByHand = !window.startSystemMove();
        pressOffset = Qt.point(mouse.x, mouse.y);
    }
    onPositionChanged: mouse => {
        if (!movingByHand)
            return;
        const window = handle.Window.window;
        const delta = mapToItem(null, mouse.x, mouse.y);
        const start = mapToItem(null, pressOffset.x, pressOffset.y);
        window.x += delta.x - start.x;
        window.y += delta.y - start.y;
    }
    onReleased: movingByHand = false
}
