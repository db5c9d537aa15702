import QtQuick

// The panel's background. Linux offers no blur of what lies behind a window, so a translucent dark
// fill stands in for it.
Rectangle {
    color: Qt.rgba(0.11, 0.11, 0.12, 0.88)
}
