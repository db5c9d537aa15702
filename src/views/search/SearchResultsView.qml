import QtQuick
import Horalune

// The first five matches of the search and, under "More places", the gazetteer's places, floating over
// the zone list; a click adds that city. Up and Down in the search field choose a row.
Item {
    id: results

    required property TimezoneManager manager
    readonly property int count: rows.count
    // False while the last results leave.
    readonly property bool shown: matches.shown
    // The flexible space between a row's texts and its time is never narrower than this.
    readonly property real minimumGap: 8

    implicitHeight: column.implicitHeight

    SearchResultsModel {
        id: matches
        manager: results.manager
    }

    ShadowView {
        // The shadow, four points down.
        x: -margin
        y: 4 - margin
        width: parent.width + 2 * margin
        height: parent.height + 2 * margin
        radius: 8
        cornerRadius: 6
        color: Qt.rgba(0, 0, 0, 0.3)
    }
    VisualEffectView {
        anchors.fill: parent
        radius: 6
        // Over the rows, the slider and its texts: nothing behind may read through.
        color: Qt.rgba(0.11, 0.11, 0.12, 0.98)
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
                required property bool firstPlace
                required property bool selected

                width: column.width
                height: heading.height + label.implicitHeight + 12 + (divider.visible ? 1 : 0)
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Add %1, %2").arg(city).arg(country)
                Accessible.selected: selected
                Accessible.onPressAction: Qt.callLater(matches.add, row.index)

                Item {
                    id: heading
                    width: parent.width
                    height: row.firstPlace ? headingText.implicitHeight + 8 : 0
                    visible: row.firstPlace
                    Text {
                        id: headingText
                        x: 8
                        y: 5
                        text: qsTr("More places")
                        font.pixelSize: 9
                        font.weight: Font.DemiBold
                        color: Qt.rgba(1, 1, 1, 0.45)
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    // The places are GeoNames' (geonames.org), under CC BY 4.0, which asks for its name.
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.baseline: headingText.baseline
                        text: qsTr("GeoNames, CC BY 4.0")
                        font.pixelSize: 8
                        color: Qt.rgba(1, 1, 1, 0.3)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: qsTr("Places from GeoNames, geonames.org, under CC BY 4.0")
                    }
                    Divider {
                        anchors.top: parent.top
                        width: parent.width
                        lineOpacity: 0.06
                    }
                }
                Rectangle {
                    // The row chosen with Up and Down.
                    anchors.fill: choice
                    visible: row.selected
                    color: Qt.rgba(1, 1, 1, 0.1)
                }
                Item {
                    id: choice
                    y: heading.height
                    width: parent.width
                    height: label.implicitHeight + 12
                }

                Row {
                    id: label
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    y: heading.height + 6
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
                        id: countryText
                        anchors.verticalCenter: parent.verticalCenter
                        // A long country gives way to the time, keeping the smallest gap before it.
                        width: Math.max(0, Math.min(implicitWidth, row.width - 2 * label.x - label.usedWidth
                                                    - (timeText.visible ? timeText.width + results.minimumGap : 0)))
                        text: row.country
                        elide: Text.ElideRight
                        font.pixelSize: 9
                        color: Qt.rgba(1, 1, 1, 0.4)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    // Flag, city and the spacing up to the country.
                    readonly property real usedWidth: countryText.x
                }
                Text {
                    id: timeText
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: label.verticalCenter
                    visible: row.presentTime.length > 0
                    text: row.presentTime
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    font.family: "monospace"
                    color: Qt.rgba(1, 1, 1, 0.5)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: results.shown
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
