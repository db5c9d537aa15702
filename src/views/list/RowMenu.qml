import QtQuick
import Horalune

// A saved city's menu: copy the shown moment, or give the city a name of one's own. From the keyboard:
// Up and Down between the entries, Return or Space to choose, Escape to close.
Rectangle {
    id: menu

    readonly property alias hovered: menuHover.hovered

    signal copyTimesChosen
    signal renameChosen
    signal closed

    function focusFirst() {
        entryRepeater.itemAt(0).forceActiveFocus();
    }
    Keys.onEscapePressed: closed()

    // The row places the menu by this width.
    width: 110
    height: entries.implicitHeight + 8
    radius: 5
    color: Qt.rgba(0.16, 0.16, 0.17, 0.98)
    border.color: Qt.rgba(1, 1, 1, 0.18)
    Accessible.role: Accessible.PopupMenu
    Accessible.name: qsTr("City menu")

    ShadowView {
        // Lifted off the panel like the search results: the shadow, four points down.
        x: -margin
        y: 4 - margin
        z: -1
        width: parent.width + 2 * margin
        height: parent.height + 2 * margin
        radius: 8
        cornerRadius: menu.radius
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    HoverHandler {
        id: menuHover
    }
    Column {
        id: entries
        x: 4
        y: 4
        width: parent.width - 8
        Repeater {
            id: entryRepeater
            model: [
                { label: qsTr("Copy Times"), chosen: menu.copyTimesChosen },
                { label: qsTr("Rename…"), chosen: menu.renameChosen }
            ]
            Pressable {
                id: entry
                required property var modelData
                required property int index
                width: entries.width
                height: entryText.implicitHeight + 8
                showsFocusRing: false
                Accessible.role: Accessible.MenuItem
                Accessible.name: modelData.label
                onClicked: modelData.chosen()
                Keys.onUpPressed: entryRepeater.itemAt((index + entryRepeater.count - 1) % entryRepeater.count).forceActiveFocus()
                Keys.onDownPressed: entryRepeater.itemAt((index + 1) % entryRepeater.count).forceActiveFocus()
                Rectangle {
                    anchors.fill: parent
                    radius: 3
                    color: entryMouse.containsMouse || entry.activeFocus ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
                }
                Text {
                    id: entryText
                    anchors.left: parent.left
                    anchors.leftMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.modelData.label
                    font.pixelSize: 11
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
                MouseArea {
                    id: entryMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: entry.clicked()
                }
            }
        }
    }
}
