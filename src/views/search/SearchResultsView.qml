import QtQuick
import Horalune

// The first five matches of the search, floating over the zone list; a click adds that city.
Item {
    id: results

    required property TimezoneManager manager
    readonly property int count: rows.count

    implicitHeight: column.implicitHeight

    SearchResultsModel {
        id: matches
        manager: results.manager
    }

    Rectangle {
        // The shadow, four points down.
        y: 4
        width: parent.width
        height: parent.height
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.3)
    }
    VisualEffectView {
        anchors.fill: parent
        radius: 6
    }
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    Column {
        id: column
        width: parent.width

        Repeater {
            id: rows
            model: matches

            Item {
                id: row
                required property int index
                required property string city
                required property string country
                required property string flag
                required property string presentTime

                width: column.width
                height: label.implicitHeight + 12 + (divider.visible ? 1 : 0)
                Accessible.role: Accessible.Button
                Accessible.name: "Add " + city + ", " + country
                Accessible.onPressAction: Qt.callLater(matches.add, row.index)

                Row {
                    id: label
                    x: 8
                    y: 6
                    spacing: 6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.flag
                        font.pixelSize: 12
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.city
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.9)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.country
                        font.pixelSize: 9
                        color: Qt.rgba(1, 1, 1, 0.4)
                    }
                }
                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: label.verticalCenter
                    visible: row.presentTime.length > 0
                    text: row.presentTime
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    font.family: "monospace"
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
                MouseArea {
                    anchors.fill: parent
                    // The list is rebuilt by the addition; add once this click is over.
                    onClicked: Qt.callLater(matches.add, row.index)
                }
                Divider {
                    id: divider
                    visible: row.index < rows.count - 1
                    anchors.bottom: parent.bottom
                    width: parent.width
                    lineOpacity: 0.06
                }
            }
        }
    }
}
