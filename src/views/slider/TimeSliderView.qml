import QtQuick
import Horalune

// The slider that scrubs every city's time up to a day either way: the offset text and "Now" above
// the track, the ends of the range below it. The gesture's logic is the controller's. The track comes
// first in the keyboard's order, then "Now".
Item {
    id: slider

    required property TimezoneManager manager

    implicitHeight: ends.y + ends.height

    TimeSliderController {
        id: controller
        manager: slider.manager
    }

    Item {
        id: track
        objectName: "sliderTrack"
        y: above.height + 6
        width: parent.width
        height: 28
        // Right to left, time runs leftwards: the track is drawn mirrored, and the pointer's place with it.
        transform: Scale {
            origin.x: track.width / 2
            xScale: track.LayoutMirroring.enabled ? -1 : 1
        }

        // What accessibility clients read and adjust.
        readonly property real value: slider.manager.sliderOffset
        readonly property real minimumValue: -controller.maxOffset
        readonly property real maximumValue: controller.maxOffset
        readonly property real stepSize: 600
        Accessible.role: Accessible.Slider
        Accessible.name: qsTr("Time offset slider")
        Accessible.description: controller.offsetText
        Accessible.focusable: true
        Accessible.onIncreaseAction: controller.increment()
        Accessible.onDecreaseAction: controller.decrement()

        // From the keyboard: a step of 10 minutes with the arrows (mirrored right to left), an hour with
        // Page Up and Page Down, the ends with Home and End.
        activeFocusOnTab: true
        function moveTo(offset) {
            slider.manager.sliderOffset = Math.max(minimumValue, Math.min(maximumValue, offset));
        }
        Keys.onPressed: event => {
            const forward = LayoutMirroring.enabled ? Qt.Key_Left : Qt.Key_Right;
            const back = LayoutMirroring.enabled ? Qt.Key_Right : Qt.Key_Left;
            if (event.key === forward || event.key === Qt.Key_Up)
                controller.increment();
            else if (event.key === back || event.key === Qt.Key_Down)
                controller.decrement();
            else if (event.key === Qt.Key_PageUp)
                moveTo(value + 3600);
            else if (event.key === Qt.Key_PageDown)
                moveTo(value - 3600);
            else if (event.key === Qt.Key_Home)
                moveTo(minimumValue);
            else if (event.key === Qt.Key_End)
                moveTo(maximumValue);
            else
                return;
            event.accepted = true;
        }
        FocusRing {
            // Around the bar, not the thumb's whole reach.
            anchors.fill: undefined
            anchors.margins: 0
            x: -4
            y: 9 - 3 - 4
            width: parent.width + 8
            height: 6 + 8
            radius: 7
        }

        Rectangle {
            width: parent.width
            height: 6
            radius: 3
            y: 9 - height / 2
            color: Qt.rgba(1, 1, 1, 0.1)
        }
        Rectangle {
            x: parent.width / 2 - width / 2
            y: 9 - height / 2
            width: 2
            height: 14
            radius: 1
            color: Qt.rgba(1, 1, 1, 0.3)
        }
        Item {
            id: thumb
            x: controller.thumbPosition(track.width, slider.manager.sliderOffset) - width / 2
            y: 9 - height / 2
            width: 18
            height: 18
            Behavior on x {
                enabled: slider.manager.sliderOffsetAnimated
                NumberAnimation {
                    duration: 200
                    easing.type: Easing.OutQuad
                }
            }
            ShadowView {
                // The shadow, one point down.
                x: -margin
                y: 1 - margin
                width: 18 + 2 * margin
                height: 18 + 2 * margin
                radius: 2
                cornerRadius: 9
                color: Qt.rgba(0, 0, 0, 0.3)
            }
            Rectangle {
                width: 18
                height: 18
                radius: 9
                color: "white"
            }
        }
        MouseArea {
            anchors.fill: parent
            preventStealing: true
            onPressed: mouse => controller.handleDragChanged(mouse.x, width)
            onPositionChanged: mouse => controller.handleDragChanged(mouse.x, width)
            onReleased: controller.handleDragEnded()
            onCanceled: controller.handleDragEnded()
        }
    }

    Item {
        id: above
        width: parent.width
        height: Math.max(offsetText.implicitHeight, now.implicitHeight)

        Text {
            id: offsetText
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: controller.offsetText
            font.pixelSize: 10
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.5)
            Accessible.ignored: true
        }
        Pressable {
            id: now
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: nowLabel.implicitWidth
            implicitHeight: nowLabel.implicitHeight + 4
            opacity: controller.atNow ? 0.3 : 0.7
            enabled: !controller.atNow
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Now")
            onClicked: {
                // "Now" goes dim and out of reach: the keyboard stays with the slider.
                if (activeFocus)
                    track.forceActiveFocus();
                controller.resetToNow();
            }

            Row {
                id: nowLabel
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                SymbolIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "clock-arrow-circlepath"
                    size: 10
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Now")
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: "white"
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: now.clicked()
            }
        }
    }

    Item {
        id: ends
        y: track.y + track.height + 6
        width: parent.width
        height: startLabel.implicitHeight

        Text {
            id: startLabel
            anchors.left: parent.left
            text: controller.startLabel
            font.pixelSize: 9
            color: Qt.rgba(1, 1, 1, 0.35)
        }
        Text {
            anchors.right: parent.right
            text: controller.endLabel
            font.pixelSize: 9
            color: Qt.rgba(1, 1, 1, 0.35)
        }
    }
}
