import QtQuick
import Horalune

// Moves the panel window with a press and drag: the only way to move it, since the panel is not
// movable by its background. Lies behind the header's controls, so it gets the presses in the gaps.
MouseArea {
    id: handle

    property point pressPointer
    property point pressWindow
    property bool movingByHand: false

    function follow() {
        const window = handle.Window.window;
        const pointer = PointerPosition.current();
        window.x = pressWindow.x + pointer.x - pressPointer.x;
        window.y = pressWindow.y + pointer.y - pressPointer.y;
    }

    onPressed: {
        const window = handle.Window.window;
        PanelNotifier.postMovedByHand();
        // A window manager moves the window itself; without one, follow the pointer here.
        movingByHand = !window.startSystemMove();
        pressPointer = PointerPosition.current();
        pressWindow = Qt.point(window.x, window.y);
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
