import QtQuick

// A control that the pointer clicks and the keyboard reaches: Tab stops on it, Space and Return press
// it, and a focus ring shows while it has the keyboard focus.
Item {
    id: control

    property alias focusRadius: ring.radius
    // Off where the control shows its focus its own way.
    property bool showsFocusRing: true

    signal clicked

    activeFocusOnTab: enabled && visible
    Keys.onSpacePressed: if (enabled) clicked()
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
    Accessible.focusable: true
    Accessible.onPressAction: if (enabled) clicked()

    FocusRing {
        id: ring
        radius: 4
        visible: control.activeFocus && control.showsFocusRing
    }
}
