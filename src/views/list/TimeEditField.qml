import QtQuick
import Horalune

// The time typed into a row: takes the focus when it appears, starts empty, right-aligned in the
// time's font. Return commits (a rejected text stays), Escape cancels, losing the focus does nothing.
TextInput {
    id: field

    required property TimezoneManager manager
    signal commitRequested

    objectName: "timeEditField"
    horizontalAlignment: TextInput.AlignRight
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: 13
    font.weight: Font.Medium
    font.family: "monospace"
    color: Qt.rgba(1, 1, 1, 0.9)
    selectionColor: Qt.rgba(1, 1, 1, 0.3)
    clip: true
    text: manager.editTimeText
    onTextEdited: manager.editTimeText = text
    Accessible.role: Accessible.EditableText
    Accessible.name: qsTr("Time")

    // The cursor blinks while the user types or clicks and rests after that.
    CursorBlink {
        id: timeBlink
        active: field.cursorVisible
    }
    cursorDelegate: FieldCursor {
        blink: timeBlink
    }
    PointHandler {
        onActiveChanged: if (active)
            timeBlink.restart()
    }

    Component.onCompleted: forceActiveFocus()
    Keys.onPressed: event => {
        timeBlink.restart();
        event.accepted = false;
    }
    Keys.onReturnPressed: commitRequested()
    Keys.onEnterPressed: commitRequested()
    Keys.onEscapePressed: manager.cancelTimeEdit()
}
