import QtQuick
import Horalune

// The 48-hour bar: each hour from a day ago to a day ahead coloured by the worst category of the saved
// cities, with a marker at the slider's position, and the legend. Dragging on it moves the slider.
Column {
    id: bar

    required property TimezoneManager manager
    property int segmentCount: 48

    spacing: 3
    topPadding: 4
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Working hours overview")

    WorkingHoursBarModel {
        id: segments
        manager: bar.manager
        segmentCount: bar.segmentCount
    }

    Item {
        id: strip
        width: parent.width
        height: 6
        // Right to left, the hours run leftwards, as on the slider above.
        transform: Scale {
            origin.x: strip.width / 2
            xScale: strip.LayoutMirroring.enabled ? -1 : 1
        }

        HourStrip {
            anchors.fill: parent
            colors: segments.colors
        }
        Repeater {
            // A tick where a saved city's clocks change.
            model: segments.clockChanges
            Rectangle {
                required property real modelData
                z: 2
                x: Math.round(segments.markerPosition(strip.width, modelData))
                y: -2
                width: 1
                height: strip.height + 4
                color: Qt.rgba(1, 1, 1, 0.55)
                Accessible.role: Accessible.Indicator
                Accessible.name: qsTr("Clocks change")
            }
        }
        Rectangle {
            z: 2
            x: segments.markerPosition(strip.width, bar.manager.sliderOffset) - width / 2
            y: -1
            width: 2
            height: 8
            radius: 1
            color: "white"
        }
        MouseArea {
            z: 3
            anchors.fill: parent
            anchors.topMargin: -2
            anchors.bottomMargin: -2
            preventStealing: true
            onPressed: mouse => segments.dragTo(mouse.x, width)
            onPositionChanged: mouse => segments.dragTo(mouse.x, width)
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        Repeater {
            model: segments.legend()
            Row {
                required property var modelData
                spacing: 2
                StatusDot {
                    anchors.verticalCenter: parent.verticalCenter
                    diameter: 6
                    color: parent.modelData.color
                }
                Text {
                    text: parent.modelData.label
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.35)
                }
            }
        }
        Pressable {
            // Moves the slider to the next hour at which every city works (Alt+Right, Alt+Left back).
            objectName: "nextGoodHour"
            implicitWidth: goodHourText.implicitWidth
            implicitHeight: goodHourText.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Next good hour")
            onClicked: bar.manager.scheduling.showGoodHour(1)
            Text {
                id: goodHourText
                text: qsTr("Next good hour ›")
                font.pixelSize: 9
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, goodHourMouse.containsMouse ? 0.8 : 0.55)
            }
            MouseArea {
                id: goodHourMouse
                anchors.fill: parent
                anchors.margins: -3
                hoverEnabled: true
                onClicked: parent.clicked()
            }
        }
    }
}
