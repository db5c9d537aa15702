import QtQuick
import Horalune

// One row of the settings card: symbol, title and subtitle, and the row's control at the right.
Rectangle {
    id: row

    required property string symbol
    required property string title
    required property string subtitle
    default property alias control: controlSlot.data

    implicitHeight: Math.max(texts.implicitHeight, controlSlot.childrenRect.height) + 12
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.05)

    Item {
        id: symbolBox
        anchors.left: parent.left
        anchors.leftMargin: 8
        width: 24
        height: parent.height
        SymbolIcon {
            anchors.centerIn: parent
            symbol: row.symbol
            size: 14
            opacity: 0.6
        }
    }
    Column {
        id: texts
        anchors.left: symbolBox.right
        anchors.leftMargin: 12
        anchors.right: controlSlot.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        // The texts' alignment is set, so that a right-to-left layout mirrors it.
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: row.title
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.9)
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: row.subtitle
            font.pixelSize: 9
            color: Qt.rgba(1, 1, 1, 0.45)
            // Wider fonts than the design's wrap onto a second line; the row and the card grow.
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Item {
        id: controlSlot
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
