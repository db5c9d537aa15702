import QtQuick
import Horalune

// A text field's cursor, drawn as the field draws its own, in the phases of the field's CursorBlink.
Rectangle {
    required property CursorBlink blink

    width: 1
    height: parent ? parent.cursorRectangle.height : 0
    color: parent ? parent.color : "white"
    visible: parent !== null && parent.cursorVisible && blink.shown
}
