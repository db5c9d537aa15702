import QtQuick

// A push button of the troubleshooting window: bordered, or filled with the accent colour when
// prominent, or a plain link.
Rectangle {
    id: button

    required property string title
    property bool prominent: false
    property bool link: false

    signal clicked

    implicitWidth: label.implicitWidth + (link ? 0 : 24)
    implicitHeight: label.implicitHeight + (link ? 0 : 10)
    radius: 6
    color: link ? "transparent" : prominent ? palette.highlight : mouse.pressed ? palette.midlight : palette.button
    border.width: activeFocus ? 2 : link || prominent ? 0 : 1
    // The ring reads on the filled button too.
    border.color: activeFocus ? (prominent ? palette.highlightedText : palette.highlight) : palette.mid
    // Reachable with Tab and pressed with Space or Return, like any push button.
    activeFocusOnTab: true
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: clicked()

    SystemPalette {
        id: palette
    }
    Text {
        id: label
        anchors.centerIn: parent
        text: button.title
        font.pixelSize: 13
        font.underline: button.link && mouse.containsMouse
        color: button.link ? palette.highlight : button.prominent ? palette.highlightedText : palette.buttonText
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
