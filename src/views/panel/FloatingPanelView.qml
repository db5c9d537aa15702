import QtQuick
import Horalune

// The panel's root: a 320-wide card with a dark translucent background, the header, a divider and the
// zone area. As high as its content, between 150 and 500.
FocusScope {
    id: root

    required property TimezoneManager manager
    property bool isHoveringClose: false

    readonly property real minimumHeight: 150
    readonly property real maximumHeight: 500
    readonly property real zoneAreaPadding: 2 + 10

    width: 320
    height: Math.max(minimumHeight, Math.min(maximumHeight, content.implicitHeight))
    focus: true

    Keys.onEscapePressed: PanelNotifier.postHidePanel()

    VisualEffectView {
        anchors.fill: parent
        radius: 12
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(0, 0, 0, root.manager.highContrast ? 0.45 : 0.15)
        Behavior on color {
            ColorAnimation {
                duration: 200
                easing.type: Easing.InOutQuad
            }
        }
    }
    Rectangle {
        // QML draws a border inside the rectangle, so the line lies wholly within the card.
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.08)
    }

    Column {
        id: content
        width: parent.width
        spacing: 0

        PanelHeaderView {
            id: header
            width: parent.width
            manager: root.manager
            isHoveringClose: root.isHoveringClose
            onCloseHoverChanged: hovering => root.isHoveringClose = hovering
        }
        Divider {
            width: parent.width
            lineOpacity: 0.1
        }
        Item {
            id: zoneArea
            width: parent.width
            implicitHeight: mainColumn.implicitHeight + root.zoneAreaPadding

            Column {
                id: mainColumn
                x: 12
                y: 2
                width: parent.width - 24
                spacing: 8

                TimezoneListView {
                    width: parent.width
                    manager: root.manager
                    // Rows beyond the panel's height scroll inside the list.
                    maximumHeight: root.maximumHeight - header.height - 1 - root.zoneAreaPadding
                }
            }
        }
    }
}
