import QtQuick
import Horalune

// The hotkey control of the settings: the stored combination (or "Record"), a click to record a new one
// from the next key press with Ctrl, Alt or Super, and a cross that clears it. As wide in both states,
// so that the row's texts do not wrap anew when recording starts.
Item {
    id: button

    required property TimezoneManager manager
    readonly property bool globalHotkeysAvailable: recorder.globalHotkeysAvailable
    readonly property string problem: recorder.problem

    implicitWidth: Math.max(pressBox.width, idle.implicitWidth)
    implicitHeight: Math.max(pressBox.height, idle.implicitHeight)

    HotkeyRecorder {
        id: recorder
        manager: button.manager
    }

    Rectangle {
        id: pressBox
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: recorder.recording
        width: pressKeys.implicitWidth + 16
        height: pressKeys.implicitHeight + 8
        radius: 4
        color: Qt.rgba(1, 0.584, 0, 0.15)

        Text {
            id: pressKeys
            anchors.centerIn: parent
            text: qsTr("Press keys…")
            font.pixelSize: 10
            font.weight: Font.Medium
            color: Qt.rgba(1, 0.584, 0, 0.9)
        }
        Item {
            // Takes the keyboard while recording; every key stops here.
            id: capture
            objectName: "hotkeyCapture"
            focus: recorder.recording
            Accessible.role: Accessible.EditableText
            Accessible.name: qsTr("Press keys…")
            onVisibleChanged: if (visible) Qt.callLater(capture.forceActiveFocus)
            Keys.onPressed: event => {
                recorder.handleKeyPress(event.key, event.nativeScanCode, event.modifiers);
                event.accepted = true;
            }
        }
    }

    // After recording from the keyboard, the focus is back on the combination.
    Connections {
        target: recorder
        function onRecordingChanged() {
            if (!recorder.recording && capture.activeFocus)
                Qt.callLater(shownButton.forceActiveFocus);
        }
    }

    Row {
        id: idle
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        visible: !recorder.recording

        Pressable {
            id: shownButton
            width: shown.implicitWidth + 16
            height: shown.implicitHeight + 8
            Accessible.role: Accessible.Button
            Accessible.name: shown.text
            onClicked: recorder.startRecording()

            Rectangle {
                anchors.fill: parent
                radius: 4
                color: Qt.rgba(1, 1, 1, 0.15)
            }

            Text {
                id: shown
                anchors.centerIn: parent
                text: recorder.displayText
                font.pixelSize: 10
                font.weight: Font.Medium
                font.family: recorder.hasHotkey ? "monospace" : Qt.application.font.family
                color: Qt.rgba(1, 1, 1, 0.9)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: parent.clicked()
            }
        }

        SymbolButton {
            visible: recorder.hasHotkey
            anchors.verticalCenter: parent.verticalCenter
            symbol: "xmark"
            size: 8
            symbolOpacity: 0.4
            accessibleName: qsTr("Clear hotkey")
            onClicked: button.manager.clearHotkey()
        }
    }
}
