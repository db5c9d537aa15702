import QtQuick
import Horalune

// A saved city's own name being typed: takes the focus with the name selected; Return keeps it (empty
// text restores the catalogue's name), Escape leaves it as it was.
TextInput {
    id: field

    required property string initialText
    signal committed(string name)
    signal cancelled

    objectName: "renameField"
    text: initialText
    font.pixelSize: 11
    font.weight: Font.Medium
    color: Qt.rgba(1, 1, 1, 0.9)
    selectionColor: Qt.rgba(1, 1, 1, 0.3)
    selectByMouse: true
    clip: true
    maximumLength: 64
    Accessible.role: Accessible.EditableText
    Accessible.name: qsTr("City name")

    CursorBlink {
        id: renameBlink
        active: field.cursorVisible
    }
    cursorDelegate: FieldCursor {
        blink: renameBlink
    }

    Component.onCompleted: {
        forceActiveFocus();
        selectAll();
    }
    Keys.onPressed: event => {
        renameBlink.restart();
        event.accepted = false;
    }
    Keys.onReturnPressed: committed(text)
    Keys.onEnterPressed: committed(text)
    Keys.onEscapePressed: cancelled()
}
