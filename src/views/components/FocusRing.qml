import QtQuick

// The keyboard focus around a control: a light ring just outside it with a dark edge inside, which
// reads on the dark panel and on coloured controls alike. Shown while the control has the focus.
Rectangle {
    property real gap: 2

    anchors.fill: parent
    anchors.margins: -gap - 2
    z: 10
    color: "transparent"
    border.width: 2
    border.color: Qt.rgba(1, 1, 1, 0.9)
    visible: parent.activeFocus

    Rectangle {
        anchors.fill: parent
        anchors.margins: 2
        radius: Math.max(0, parent.radius - 2)
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.6)
    }
}
