import QtQuick
import Horalune

// The header: search capsule, contrast toggle, settings button and close control, with the drag
// handle behind them.
Item {
    id: header

    required property TimezoneManager manager
    required property bool isHoveringClose
    signal closeHoverChanged(bool hovering)

    implicitHeight: controls.implicitHeight + 16

    // Typing goes to the search again, after a city's name was typed.
    function focusSearch() {
        search.focusField();
    }
    // The settings button opened from the keyboard has the focus again when they close.
    property bool settingsOpenedFromKeyboard: false
    function focusAfterSettings() {
        if (settingsOpenedFromKeyboard)
            settings.forceActiveFocus();
        else
            focusSearch();
        settingsOpenedFromKeyboard = false;
    }

    WindowDragHandle {
        anchors.fill: parent
    }

    Row {
        id: controls
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 8

        SearchCapsule {
            id: search
            anchors.verticalCenter: parent.verticalCenter
            width: controls.width - contrast.width - settings.width - close.width - 3 * controls.spacing
            manager: header.manager
        }
        SymbolButton {
            id: contrast
            anchors.verticalCenter: parent.verticalCenter
            symbol: header.manager.highContrast ? "circle-righthalf-filled" : "circle-lefthalf-filled"
            size: 11
            symbolOpacity: header.manager.highContrast ? 0.8 : 0.5
            accessibleName: qsTr("Toggle contrast")
            onClicked: header.manager.toggleHighContrast()
        }
        SymbolButton {
            id: settings
            anchors.verticalCenter: parent.verticalCenter
            symbol: "gearshape"
            size: 11
            symbolOpacity: 0.5
            accessibleName: qsTr("Settings")
            onClicked: {
                header.settingsOpenedFromKeyboard = activeFocus;
                header.manager.showSettings = !header.manager.showSettings;
            }
        }
        SymbolButton {
            id: close
            anchors.verticalCenter: parent.verticalCenter
            symbol: "xmark"
            size: 10
            symbolOpacity: header.isHoveringClose ? 0.9 : 0.4
            accessibleName: qsTr("Close panel")
            onClicked: PanelNotifier.postHidePanel()
            onHoveredChanged: header.closeHoverChanged(hovered)
            Behavior on symbolOpacity {
                NumberAnimation {
                    duration: 150
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }
}
