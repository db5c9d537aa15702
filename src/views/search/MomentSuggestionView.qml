import QtQuick
import Horalune

// The one line a moment typed into the search field offers ("Show 3:00 PM in Tokyo"); a click or Return
// moves the slider there. A moment out of range only says so.
Item {
    id: suggestion

    required property TimezoneManager manager
    readonly property string text: manager.scheduling.momentSuggestion
    readonly property bool actionable: manager.scheduling.momentShowable

    implicitHeight: label.implicitHeight + 12

    ShadowView {
        x: -margin
        y: 4 - margin
        width: parent.width + 2 * margin
        height: parent.height + 2 * margin
        radius: 8
        cornerRadius: 6
        color: Qt.rgba(0, 0, 0, 0.3)
    }
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(0.06, 0.06, 0.07, mouse.containsMouse && suggestion.actionable ? 0.92 : 0.98)
    }
    Text {
        id: label
        x: 8
        y: 6
        width: parent.width - 16
        horizontalAlignment: Text.AlignLeft
        text: suggestion.text
        elide: Text.ElideRight
        font.pixelSize: 11
        font.weight: Font.Medium
        color: Qt.rgba(1, 1, 1, suggestion.actionable ? 0.9 : 0.5)
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: suggestion.actionable
        onClicked: suggestion.manager.scheduling.showMoment()
    }
    Accessible.role: suggestion.actionable ? Accessible.Button : Accessible.StaticText
    Accessible.name: text
    Accessible.onPressAction: manager.scheduling.showMoment()
}
