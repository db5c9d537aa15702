import QtQuick

// A saved city's menu: copy the shown moment, or give the city a name of one's own.
Rectangle {
    id: menu

    readonly property alias hovered: menuHover.hovered

    signal copyTimesChosen
    signal renameChosen

    // The row places the menu by this width.
    width: 110
    height: entries.implicitHeight + 8
    radius: 5
    color: Qt.rgba(0.16, 0.16, 0.17, 0.98)
    border.color: Qt.rgba(1, 1, 1, 0.12)
    Accessible.role: Accessible.PopupMenu
    Accessible.name: "City menu"

    HoverHandler {
        id: menuHover
    }
    Column {
        id: entries
        x: 4
        y: 4
        width: parent.width - 8
        Repeater {
            model: [
                { label: "Copy Times", chosen: menu.copyTimesChosen },
                { label: "Rename…", chosen: menu.renameChosen }
            ]
            Rectangle {
                required property var modelData
                width: entries.width
                height: entryText.implicitHeight + 8
                radius: 3
                color: entryMouse.containsMouse ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
                Accessible.role: Accessible.MenuItem
                Accessible.name: modelData.label
                Accessible.onPressAction: modelData.chosen()
                Text {
                    id: entryText
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.modelData.label
                    font.pixelSize: 11
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
                MouseArea {
                    id: entryMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: parent.modelData.chosen()
                }
            }
        }
    }
}
