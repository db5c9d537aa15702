import QtQuick
import Horalune

// The search field of the header: a rounded capsule with a magnifying glass, the text field that
// writes the model's query on every keystroke, and a clear control.
Rectangle {
    id: capsule

    required property TimezoneManager manager
    readonly property bool hasQuery: manager.searchQuery.length > 0

    implicitHeight: Math.max(field.implicitHeight, 11) + 10

    function focusField() {
        field.forceActiveFocus();
    }
    radius: 6
    color: Qt.rgba(1, 1, 1, 0.08)

    SymbolIcon {
        id: glass
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        symbol: "magnifyingglass"
        size: 11
        opacity: 0.3
    }
    Text {
        anchors.fill: field
        verticalAlignment: Text.AlignVCenter
        // Where the empty field's caret is: on the right under a right-to-left keyboard or locale (the
        // field's alignment is mirrored already).
        horizontalAlignment: field.effectiveHorizontalAlignment
        LayoutMirroring.enabled: false
        text: qsTr("Add timezone...")
        font.pixelSize: 11
        color: "white"
        opacity: capsule.hasQuery ? 0 : 0.3
        Accessible.ignored: true
    }
    TextInput {
        id: field
        objectName: "searchField"
        // Typing goes to the search when the panel opens.
        focus: true
        anchors.left: glass.right
        anchors.leftMargin: 6
        anchors.right: clear.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        font.pixelSize: 11
        color: Qt.rgba(1, 1, 1, 0.9)
        selectionColor: Qt.rgba(1, 1, 1, 0.3)
        selectByMouse: true
        text: capsule.manager.searchQuery
        onTextEdited: capsule.manager.searchQuery = text
        onAccepted: capsule.manager.scheduling.acceptSearch()
        Accessible.role: Accessible.EditableText
        Accessible.name: qsTr("Search timezones")

        // The cursor blinks while the user types or clicks and rests after that.
        CursorBlink {
            id: searchBlink
            active: field.cursorVisible
        }
        cursorDelegate: FieldCursor {
            blink: searchBlink
        }
        Keys.onPressed: event => {
            searchBlink.restart();
            event.accepted = false;
            const alt = (event.modifiers & Qt.AltModifier) !== 0;
            if (alt && (event.key === Qt.Key_Right || event.key === Qt.Key_Left)) {
                capsule.manager.scheduling.showGoodHour(event.key === Qt.Key_Right ? 1 : -1);
                event.accepted = true;
            } else if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down) && event.modifiers === Qt.NoModifier
                       && (capsule.manager.searchResults.length > 0 || capsule.manager.placeResults.length > 0)) {
                // Through the results, from the catalogue's into the places and back.
                capsule.manager.moveSearchSelection(event.key === Qt.Key_Down ? 1 : -1);
                event.accepted = true;
            } else if (event.matches(StandardKey.Copy) && field.selectedText.length === 0) {
                // Nothing selected to copy: the shown moment is copied instead.
                capsule.manager.scheduling.copyTimes();
                event.accepted = true;
            }
        }
        PointHandler {
            onActiveChanged: if (active)
                searchBlink.restart()
        }
    }
    SymbolButton {
        id: clear
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        symbol: "xmark-circle-fill"
        size: 10
        symbolOpacity: capsule.hasQuery ? 0.4 : 0
        enabled: capsule.hasQuery
        accessibleName: qsTr("Clear search")
        onClicked: capsule.manager.searchQuery = ""
    }
}
