import QtQuick
import Horalune

// A small labelled button at the right of a settings row.
Pressable {
    id: button

    required property string label

    implicitWidth: text.implicitWidth + 20
    implicitHeight: text.implicitHeight + 8
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.Button
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Qt.rgba(1, 1, 1, 0.15)
    }
    Text {
        id: text
        anchors.centerIn: parent
        text: button.label
        font.pixelSize: 10
        font.weight: Font.Medium
        color: Qt.rgba(1, 1, 1, 0.9)
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
