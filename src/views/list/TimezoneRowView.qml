import QtQuick
import Horalune

// One saved city: flag, name and offset, date when it differs, time, and the hour's coloured dot,
// which turns into a remove control under the pointer. A click on the time opens the time field.
Item {
    id: row

    required property TimezoneManager manager
    required property int index
    required property string zoneId
    required property string flag
    required property string cityName
    required property string offsetLabel
    required property string dayLabel
    required property string formattedTime
    required property color categoryColor
    required property string categoryText
    required property bool editing
    property bool showsDivider: false
    readonly property bool isHovering: hover.hovered

    signal removeRequested
    signal editRequested
    signal commitRequested

    readonly property real rowHeight: nameBlock.implicitHeight + 12

    implicitHeight: rowHeight + (showsDivider ? 1 : 0)
    Accessible.role: Accessible.ListItem
    Accessible.name: cityName + ", " + formattedTime + ", " + categoryText

    HoverHandler {
        id: hover
    }

    Text {
        id: flagText
        x: 2
        y: (row.rowHeight - height) / 2
        text: row.flag
        font.pixelSize: 12
        Accessible.ignored: true
    }
    Column {
        id: nameBlock
        anchors.left: flagText.right
        anchors.leftMargin: 6
        // The flexible gap before the date or the time is at least 4.
        anchors.right: (dayText.visible ? dayText.left : timeSlot.left)
        anchors.rightMargin: 6 + 4 + 6
        y: 6
        spacing: 1

        Text {
            width: parent.width
            text: row.cityName
            font.pixelSize: 11
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.9)
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
        }
        Text {
            text: row.offsetLabel
            font.pixelSize: 8
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.4)
            Accessible.ignored: true
        }
    }
    Text {
        id: dayText
        visible: row.dayLabel.length > 0
        anchors.right: timeSlot.left
        anchors.rightMargin: 6
        y: (row.rowHeight - height) / 2
        text: row.dayLabel
        font.pixelSize: 8
        font.weight: Font.Medium
        color: Qt.rgba(1, 1, 1, 0.4)
        Accessible.ignored: true
    }
    Item {
        id: timeSlot
        objectName: "timeSlot"
        anchors.right: statusSlot.left
        anchors.rightMargin: 6
        width: 72
        height: row.rowHeight

        Text {
            visible: !row.editing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.formattedTime
            font.pixelSize: 13
            font.weight: Font.Medium
            font.family: "monospace"
            color: Qt.rgba(1, 1, 1, 0.9)
            Accessible.ignored: true
        }
        MouseArea {
            // The whole slot takes the click, not only the digits.
            anchors.fill: parent
            enabled: !row.editing
            onClicked: row.editRequested()
        }
        Loader {
            anchors.fill: parent
            active: row.editing
            sourceComponent: TimeEditField {
                manager: row.manager
                onCommitRequested: row.commitRequested()
            }
        }
    }
    Item {
        id: statusSlot
        anchors.right: parent.right
        anchors.rightMargin: 2
        width: 16
        height: row.rowHeight

        Item {
            anchors.fill: parent
            opacity: row.isHovering ? 0 : 1
            Behavior on opacity {
                NumberAnimation {
                    duration: 100
                    easing.type: Easing.InOutQuad
                }
            }
            Accessible.role: Accessible.Indicator
            Accessible.name: row.categoryText

            ShadowView {
                // The glow around the dot.
                anchors.centerIn: parent
                width: 7 + 2 * margin
                height: 7 + 2 * margin
                radius: 4
                cornerRadius: 3.5
                color: Qt.rgba(row.categoryColor.r, row.categoryColor.g, row.categoryColor.b, 0.6)
            }
            Rectangle {
                anchors.centerIn: parent
                width: 7
                height: 7
                radius: 3.5
                color: row.categoryColor
            }
        }
        SymbolButton {
            anchors.centerIn: parent
            symbol: "xmark"
            size: 7
            symbolOpacity: 0.6
            opacity: row.isHovering ? 1 : 0
            enabled: row.isHovering
            accessibleName: "Remove " + row.cityName
            onClicked: row.removeRequested()
            Behavior on opacity {
                NumberAnimation {
                    duration: 100
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }

    Divider {
        visible: row.showsDivider
        x: 4
        y: row.rowHeight
        width: row.width - 8
        lineOpacity: 0.06
    }
}
