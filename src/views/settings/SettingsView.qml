import QtQuick
import Horalune

// The settings card: start at login, haptic feedback, the global hotkey and the update check, with
// the program's name and version at the foot. Every control writes straight into the model.
Item {
    id: settings

    required property TimezoneManager manager

    implicitWidth: 300
    implicitHeight: card.height + 20

    // The keyboard starts at the first switch when the card opens.
    function focusFirst() {
        launchAtLogin.forceActiveFocus();
    }

    ShadowView {
        // The card's shadow, eight points down.
        x: card.x - margin
        y: card.y + 8 - margin
        width: card.width + 2 * margin
        height: card.height + 2 * margin
        radius: 20
        cornerRadius: 20
        color: Qt.rgba(0, 0, 0, 0.3)
    }
    Item {
        id: card
        y: 10
        width: 300
        // 380 high, or more where the rows' texts wrap.
        height: Math.max(380, rowsColumn.y + rowsColumn.implicitHeight + 16 + footer.implicitHeight + 20)

        VisualEffectView {
            anchors.fill: parent
            radius: 20
        }
        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Qt.rgba(0, 0, 0, 0.4)
        }

        Column {
            id: rowsColumn
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 16

            Item {
                width: parent.width
                height: title.implicitHeight
                Text {
                    id: title
                    anchors.left: parent.left
                    text: qsTr("Settings")
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Qt.rgba(1, 1, 1, 0.9)
                }
                SymbolButton {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "xmark"
                    size: 11
                    symbolOpacity: 0.5
                    accessibleName: qsTr("Close settings")
                    onClicked: settings.manager.showSettings = false
                }
            }
            Divider {
                width: parent.width
                lineOpacity: 0.1
            }
            Column {
                width: parent.width
                spacing: 12

                SettingsRow {
                    width: parent.width
                    symbol: "power"
                    title: qsTr("Launch at Login")
                    subtitle: qsTr("Start Horalune when you log in")
                    ToggleSwitch {
                        id: launchAtLogin
                        checked: settings.manager.launchAtLogin
                        accessibleName: qsTr("Launch at Login")
                        onToggled: on => settings.manager.setLaunchAtLogin(on)
                    }
                }
                Text {
                    // Kept on, but refused by the desktop: said until an attempt works.
                    visible: text.length > 0
                    width: parent.width
                    leftPadding: 8
                    rightPadding: 8
                    horizontalAlignment: Text.AlignLeft
                    text: settings.manager.launchAtLoginError
                    wrapMode: Text.Wrap
                    font.pixelSize: 9
                    color: Qt.rgba(1, 0.75, 0.4, 0.85)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                SettingsRow {
                    width: parent.width
                    symbol: "waveform"
                    title: qsTr("Haptic Feedback")
                    subtitle: qsTr("Vibrate when adjusting the time slider")
                    ToggleSwitch {
                        checked: settings.manager.enableHapticFeedback
                        accessibleName: qsTr("Haptic Feedback")
                        onToggled: on => settings.manager.setHapticFeedback(on)
                    }
                }
                SettingsRow {
                    width: parent.width
                    symbol: "keyboard"
                    title: qsTr("Global Hotkey")
                    subtitle: qsTr("Toggle panel from anywhere")
                    HotkeyRecorderButton {
                        id: hotkeyButton
                        manager: settings.manager
                    }
                }
                Text {
                    // Why the combination does not work, or what to do while no key arrives.
                    visible: text.length > 0
                    width: parent.width
                    leftPadding: 8
                    rightPadding: 8
                    horizontalAlignment: Text.AlignLeft
                    text: hotkeyButton.problem
                    wrapMode: Text.Wrap
                    font.pixelSize: 9
                    color: Qt.rgba(1, 0.75, 0.4, 0.85)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    // Where nothing delivers global keys, the desktop's own shortcut settings can.
                    visible: !hotkeyButton.globalHotkeysAvailable
                    width: parent.width
                    leftPadding: 8
                    rightPadding: 8
                    horizontalAlignment: Text.AlignLeft
                    text: qsTr("This desktop offers Horalune no global hotkey: bind the command \u201Choralune --toggle\u201D to keys in its keyboard settings.")
                    wrapMode: Text.Wrap
                    font.pixelSize: 9
                    color: Qt.rgba(1, 1, 1, 0.45)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                SettingsRow {
                    width: parent.width
                    symbol: "arrow-triangle-2-circlepath"
                    title: qsTr("Check for Updates")
                    subtitle: qsTr("Download and install the latest version")
                    CardButton {
                        label: qsTr("Check")
                        Accessible.name: qsTr("Check")
                        onClicked: PanelNotifier.requestUpdateCheck()
                    }
                }
                SettingsRow {
                    // GNOME, with Horalune's top-bar button installed but off.
                    visible: PanelNotifier.topBarButtonOffered
                    width: parent.width
                    symbol: "clock-arrow-circlepath"
                    title: qsTr("Use Horalune's top-bar button")
                    subtitle: qsTr("One click on the top bar opens the panel")
                    CardButton {
                        label: qsTr("Turn On")
                        Accessible.name: qsTr("Use Horalune's top-bar button")
                        onClicked: PanelNotifier.requestTopBarButton()
                    }
                }
            }
        }

        Column {
            id: footer
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16 + 4
            spacing: 4
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Horalune"
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.5)
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Version %1").arg(BuildInfo.versionText)
                font.pixelSize: 10
                color: Qt.rgba(1, 1, 1, 0.35)
            }
        }
    }
}
