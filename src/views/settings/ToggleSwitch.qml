import QtQuick
import Horalune

// An on/off switch: the user's flip is reported, the shown state is always the model's.
Pressable {
    id: toggle

    required property bool checked
    property string accessibleName
    signal toggled(bool on)

    implicitWidth: 30
    implicitHeight: 18
    Accessible.role: Accessible.CheckBox
    Accessible.name: accessibleName
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: toggled(!checked)
    focusRadius: height / 2 + 4
    onClicked: toggled(!checked)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: toggle.checked ? "#34c759" : Qt.rgba(1, 1, 1, 0.2)
        Behavior on color {
            ColorAnimation {
                duration: 150
            }
        }
    }
    Rectangle {
        // On is the knob at the end the text reads towards: the right, or the left right to left.
        x: toggle.checked !== toggle.LayoutMirroring.enabled ? toggle.width - width - 2 : 2
        y: 2
        width: toggle.height - 4
        height: width
        radius: width / 2
        color: "white"
        Behavior on x {
            NumberAnimation {
                duration: 150
                easing.type: Easing.InOutQuad
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: toggle.clicked()
    }
}
