import QtQuick

// The window that opens when the tray does not show the icon: why, five ways on, and the snapshot of
// the process at that moment. It holds no state: each button only asks.
Rectangle {
    id: view

    required property string reason
    required property string diagnosticSummary
    // Empty when there is no place for the log.
    required property string logPath
    // What the last action did: where a file went, or why it failed.
    property string status
    // GNOME, with Horalune's top-bar button installed but off.
    property bool topBarButtonOffered

    signal retryRequested
    signal showAppNormallyRequested
    signal revealDiagnosticsRequested
    signal copySnapshotRequested
    signal exportSupportFileRequested
    signal topBarButtonRequested

    implicitWidth: 460
    // Right to left (Arabic, Hebrew) the window is laid out mirrored.
    LayoutMirroring.enabled: Qt.application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true
    implicitHeight: Math.max(420, content.implicitHeight + 40)
    color: palette.window

    SystemPalette {
        id: palette
    }

    Column {
        id: content
        x: 20
        y: 20
        width: view.width - 40
        spacing: 16

        Column {
            width: parent.width
            spacing: 8
            Text {
                text: qsTr("Menu Bar Icon Missing")
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: palette.windowText
            }
            Text {
                width: parent.width
                text: view.reason
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                font.pixelSize: 13
                color: palette.placeholderText
            }
            Text {
                width: parent.width
                text: qsTr("Horalune is still running. If the desktop refuses to display the menu bar icon, you can retry creation or temporarily show the app as a normal windowed app for this launch.")
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: palette.placeholderText
            }
        }
        Row {
            spacing: 10
            TroubleshootingButton {
                title: qsTr("Retry Menu Bar Icon")
                prominent: true
                // The window opens with its first action ready for Return.
                focus: true
                onClicked: view.retryRequested()
            }
            TroubleshootingButton {
                title: qsTr("Show App Normally")
                onClicked: view.showAppNormallyRequested()
            }
        }
        TroubleshootingButton {
            visible: view.topBarButtonOffered
            title: qsTr("Use Horalune's top-bar button")
            onClicked: view.topBarButtonRequested()
        }
        Row {
            spacing: 10
            TroubleshootingButton {
                title: qsTr("Copy Snapshot")
                onClicked: view.copySnapshotRequested()
            }
            TroubleshootingButton {
                title: qsTr("Export Support File")
                onClicked: view.exportSupportFileRequested()
            }
        }
        Text {
            visible: view.status.length > 0
            width: parent.width
            text: view.status
            wrapMode: Text.WrapAnywhere
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font.pixelSize: 12
            color: palette.windowText
        }
        Column {
            visible: view.logPath.length > 0
            width: parent.width
            spacing: 6
            Text {
                text: qsTr("Diagnostics")
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: palette.windowText
            }
            TextEdit {
                width: parent.width
                text: view.logPath
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font.family: "monospace"
                font.pixelSize: 11
                color: palette.placeholderText
            }
            TroubleshootingButton {
                title: qsTr("Reveal Diagnostics Log")
                link: true
                onClicked: view.revealDiagnosticsRequested()
            }
        }
        Column {
            width: parent.width
            spacing: 8
            Text {
                text: qsTr("Startup Snapshot")
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: palette.windowText
            }
            Rectangle {
                width: parent.width
                height: Math.min(220, summary.implicitHeight + 20)
                radius: 8
                color: palette.base
                clip: true
                Flickable {
                    id: scroller
                    anchors.fill: parent
                    contentHeight: summary.implicitHeight + 20
                    boundsBehavior: Flickable.StopAtBounds
                    TextEdit {
                        id: summary
                        x: 10
                        y: 10
                        width: scroller.width - 20
                        text: view.diagnosticSummary
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        font.family: "monospace"
                        font.pixelSize: 11
                        color: palette.text
                        Accessible.role: Accessible.EditableText
                        Accessible.readOnly: true
                        Accessible.name: qsTr("Startup Snapshot")
                    }
                }
                // The scroll indicator: always shown while the text is longer than the area.
                Rectangle {
                    visible: scroller.contentHeight > scroller.height
                    anchors.right: parent.right
                    anchors.rightMargin: 2
                    y: scroller.visibleArea.yPosition * parent.height
                    width: 4
                    height: scroller.visibleArea.heightRatio * parent.height
                    radius: 2
                    color: palette.mid
                }
            }
        }
    }
}
