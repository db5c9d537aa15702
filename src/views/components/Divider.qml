import QtQuick

// A one-point separator line in white at the given opacity.
Rectangle {
    property real lineOpacity: 0.1
    implicitHeight: 1
    color: Qt.rgba(1, 1, 1, lineOpacity)
}
